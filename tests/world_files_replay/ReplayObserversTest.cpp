/*
 * Drives the configuration observer and the replay observer against a loopback HTTP server and
 * checks which requests go out and which state or error comes back. A test sets the server's
 * answer first, starts an action with Init, Login or Send, and then steps the observer with update
 * until the outcome shows. The replay observer asks on its first update whether uploads are
 * available, so that question is request 1 in the tests that start it. The user id of a login
 * answer travels on into the upload request. Refusals are provoked with a missing file, a
 * shrinking file and a full disk.
 */
#include "Core/Application.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/World/VLReplayObserver.h"
#include "Game/World/VLServerConfigObserver.h"
#include "IO/DataStream/FileStream.h"
#include "online/TavrixClock.h"
#include "online/TavrixSereverConfig.h"
#include "support/FakeReplayable.h"
#include "support/FileSizeLimit.h"
#include "support/QuietView.h"
#include "support/TavrixRequestDecoder.h"
#include "support/TavrixServiceFixture.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

// The login fields of the main view.
class LoginView : public testsupport::QuietView
{
public:
    // The login test finds this name again as field 7 of the request.
    void GetYouTubeUser(char* buf, int size) override { std::snprintf(buf, size, "%s", "ab"); }
    void GetYouTubePassword(char* buf, int size) override { std::snprintf(buf, size, "%s", "pw"); }
};

// A replay file that loses half its bytes between the size query and the
// read. The C library may hold the old bytes in its buffer, so the read
// returns what the shrunk file still has.
class ShrinkingFile : public FileStream
{
public:
    explicit ShrinkingFile(std::string path) : m_path(std::move(path)) { }
    int Read(void* dst, int n) override
    {
        // Cuts the file by its path while the stream is open, to half of what the caller asks for:
        // a read of 1000 bytes leaves 500 in the file and asks the base class for 500. A failed
        // cut returns 0, so the caller gets a short read in that case too.
        if (truncate(m_path.c_str(), n / 2) != 0)
            return 0;
        return FileStream::Read(dst, n / 2);
    }

private:
    // Kept because truncate works on a path and not on the open stream.
    std::string m_path;
};

// Hands out a ShrinkingFile wherever the manager opens a file, so an observer built on this
// manager meets the short read without being changed itself.
class ShrinkingReplayManager : public ReplayManager
{
protected:
    std::unique_ptr<Stream> OpenFile(const std::string& path, bool truncate) override
    {
        auto file = std::make_unique<ShrinkingFile>(path);
        // Here `truncate` is the parameter, not the C function that ShrinkingFile::Read calls. It
        // adds MODE_CREATE to the read and write modes. A file that does not open gives null
        // instead of an unusable stream.
        if (!file->Open(path.c_str(), Stream::MODE_READ | Stream::MODE_WRITE | (truncate ? Stream::MODE_CREATE : 0)))
            return nullptr;
        return file;
    }
};

// What `call` logs on standard error while no file may grow. A capture into
// a temporary file would be refused as well, so the log goes through a pipe
// (a line or two, far below a pipe's buffer).
std::string LoggedOnAFullDisk(const std::function<void()>& call)
{
    int ends[2];
    if (pipe(ends) != 0)
        return std::string("no pipe: ") + std::strerror(errno);
    // Text still buffered belongs to the real standard error; flushing it first keeps it out of
    // the captured log.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(ends[1], STDERR_FILENO);
    // From here on descriptor 2 holds the pipe's write end in this process, so putting standard
    // error back also closes the pipe for writing.
    close(ends[1]);
    {
        testsupport::FileSizeLimit full(0);
        call();
    }
    // Pushes the log into the pipe while standard error still points there; after the switch back
    // it would go to the real one.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string text;
    char buffer[256];
    // The read returns 0 once the pipe is drained, because no write end is open any more; with one
    // left open it would block here. An error, -1, ends the loop as well.
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(got));
    close(ends[0]);
    return text;
}

// A wall clock source with a fixed moment. It is built from local time, so a title formatted in
// local time reads the same in whatever time zone the test runs.
std::time_t FifthOfMarch2010()
{
    std::tm local = {};
    // tm_year counts from 1900 and tm_mon from 0, so 110 and 2 stand for March 2010.
    local.tm_year = 110;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 9;
    local.tm_min = 7;
    local.tm_sec = 3;
    // Lets mktime work out whether daylight saving time applies, so the hour stays 9.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Answers are keys and values in turn, split by bars. In these tests `r|s` is taken as a success
// and `r|e` as a refusal.
const char kConfigurationAnswer[] = "f|1|r|s|PentaroURL|http://127.0.0.1/pn/pentaro.php|type|2|PNPHPVerNo|3";

class ReplayObserversTest : public TavrixServiceFixture
{
protected:
    void SetUp() override
    {
        TavrixServiceFixture::SetUp();
        Application::GetInstance().SetView(&view);
    }
    // The application and the clock outlive the test, while the view is a member of it. Both are
    // reset here so that neither keeps a pointer into a finished test.
    void TearDown() override
    {
        Application::GetInstance().SetView(nullptr);
        TavrixClock::SetWallSource(nullptr);
        TavrixServiceFixture::TearDown();
    }

    // Steps the observer once a millisecond while `busy` holds (at most 5 s).
    bool run(IUpdatable& observer, const std::function<bool()>& busy)
    {
        // The limit is measured on the steady clock, so moving the fixture's `clock` or the wall
        // source does not stretch or shorten it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The condition is checked before the first step, so a condition that is already false
        // returns true without an update.
        while (busy()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            observer.update(1000.0 / 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // A replay observer past its availability question.
    void startReplayObserver()
    {
        loadServiceConfiguration();
        // The answer has to be in place before the first update, which sends the question.
        server.setBody("f|104|r|s|1");
        uploads.Init();
        uploads.update(0);
        ASSERT_TRUE(run(uploads, [&] { return server.requestCount() < 1; }));
        // Either outcome ends this wait. The request count alone shows that the question arrived,
        // not that its answer was handled.
        ASSERT_TRUE(run(uploads, [&] { return uploads.GetProgress() != 0 || uploads.GetError() != 0; }));
        uploads.update(0);
    }

    // Logs in and waits for the answer.
    void login(const std::string& answer)
    {
        server.setBody(answer);
        // Counting from here lets a test log in several times. Waiting for the new request first
        // keeps an earlier outcome from being taken for the new one, provided Login clears the old
        // error and done flag.
        const size_t before = server.requestCount();
        uploads.Login();
        ASSERT_TRUE(run(uploads, [&] { return server.requestCount() == before; }));
        ASSERT_TRUE(run(uploads, [&] { return !uploads.IsDone() && uploads.GetError() == 0; }));
    }

    // Needs at least one received request. Keys are at even and values at odd positions; position
    // 5 holds the user id.
    Fields lastRequest() const { return testsupport::tavrixRequestFields(server.requests().back()); }

    LoginView view;
    ReplayManager replays;
    // Declared after `replays`, whose address it takes, so the manager is built before the
    // observer and destroyed after it.
    VLReplayObserver uploads{ &replays };
};

TEST_F(ReplayObserversTest, TheConfigurationObserverAsksOnceAndThenSetsUpTheReplayObserver)
{
    server.setBody(kConfigurationAnswer);
    VLServerConfigObserver config;
    EXPECT_EQ(config.GetState(), VLServerConfigObserver::STATE_NOT_ASKED);
    // Without Init an update does nothing. After Init the first update sends the request, and a
    // success initialises the observer that Init was given.
    config.update(0);
    EXPECT_EQ(config.GetState(), VLServerConfigObserver::STATE_NOT_ASKED);
    config.Init(&uploads);
    config.update(0);
    EXPECT_EQ(config.GetState(), VLServerConfigObserver::STATE_SENT);
    ASSERT_TRUE(run(config, [&] { return config.GetState() == VLServerConfigObserver::STATE_SENT; }));
    EXPECT_EQ(config.GetState(), VLServerConfigObserver::STATE_DONE);
    EXPECT_TRUE(uploads.IsInitialised());
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_TRUE(traced("VLServerConfigObserver::OnRequestSuccess function id=1"));
}

TEST_F(ReplayObserversTest, AConfigurationInItsCacheFileNeedsNoRequest)
{
    // Written before the first update, which then reaches STATE_DONE in a single step and still
    // initialises the replay observer.
    documents.write(TavrixSereverConfig::kCacheFileName, cacheText());
    VLServerConfigObserver config;
    config.Init(&uploads);
    config.update(0);
    EXPECT_EQ(config.GetState(), VLServerConfigObserver::STATE_DONE);
    EXPECT_TRUE(uploads.IsInitialised());
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ReplayObserversTest, AFailedOrTimedOutConfigurationEndsTheSequenceAndUploadsAreNotPossible)
{
    server.setBody("f|1|r|e|5");
    VLServerConfigObserver failed;
    failed.Init(&uploads);
    // No update has run yet, so the wait has to cover both STATE_NOT_ASKED and STATE_SENT. It
    // relies on the end states having higher values than these two.
    ASSERT_TRUE(run(failed, [&] { return failed.GetState() <= VLServerConfigObserver::STATE_SENT; }));
    EXPECT_EQ(failed.GetState(), VLServerConfigObserver::STATE_FAILED);

    server.setResponse("", testsupport::LoopbackHttpServer::Mode::Hold);
    VLServerConfigObserver late;
    late.Init(&uploads);
    late.update(0);
    // The request must be out before the clock moves, otherwise there would be nothing to time
    // out. Moving the clock 1 ms past the limit replaces a real wait.
    ASSERT_TRUE(run(late, [&] { return server.requestCount() < 2; }));
    clock.advance(TavrixWebComponent::kRequestTimeoutMs + 1);
    ASSERT_TRUE(run(late, [&] { return late.GetState() == VLServerConfigObserver::STATE_SENT; }));
    EXPECT_EQ(late.GetState(), VLServerConfigObserver::STATE_TIMED_OUT);

    // Both end states are final: further updates neither ask again nor initialise the replay
    // observer, so the count stays at 2.
    for (int i = 0; i < 10; ++i) {
        failed.update(0);
        late.update(0);
    }
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_FALSE(uploads.IsInitialised());
    uploads.Login();
    EXPECT_EQ(uploads.GetError(), VLReplayObserver::ERROR_NOT_POSSIBLE);
    uploads.Send();
    EXPECT_EQ(uploads.GetError(), VLReplayObserver::ERROR_NOT_POSSIBLE);
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(ReplayObserversTest, TheFirstUpdateAsksOnceWhetherUploadsAreAvailable)
{
    startReplayObserver();
    for (int i = 0; i < 5; ++i)
        uploads.update(0);
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(lastRequest(), (Fields{ "f", "104", "i", "7", "u", "0" }));
}

TEST_F(ReplayObserversTest, LoginSendsTheAccountAndATitleOfTheLocalTimeAndTakesTheUserId)
{
    startReplayObserver();
    // Set before the login, because the title takes the time at which the request is made.
    TavrixClock::SetWallSource(FifthOfMarch2010);
    login("f|105|r|s|vid|abc123|u|9");
    EXPECT_TRUE(uploads.IsDone());
    EXPECT_EQ(uploads.GetError(), 0);
    const Fields fields = lastRequest();
    // Nine keys with their values. The user id is still 0 here, since the answer that brings 9
    // comes later.
    ASSERT_EQ(fields.size(), 18u);
    EXPECT_EQ(fields[5], "0");
    EXPECT_EQ(fields[7], "ab");
    EXPECT_EQ(fields[11], "Grindova 2010-03-05 09:07:03");
    EXPECT_EQ(fields[13], "Grindova");

    // The replay goes out under the answer's user id.
    ASSERT_TRUE(replays.Init(nullptr));
    // A short recording gives Send a replay to upload: the participant is registered, one update
    // runs while recording, and the stop ends it.
    testsupport::FakeReplayable participant(100, false);
    replays.Register(&participant);
    replays.SwitchState(ReplayManager::STATE_RECORDING);
    replays.update(0.1);
    replays.SwitchState(ReplayManager::STATE_STOPPED);
    server.setBody("f|106|r|s|1");
    uploads.Send();
    ASSERT_TRUE(run(uploads, [&] { return !uploads.IsDone() && uploads.GetError() == 0; }));
    EXPECT_EQ(uploads.GetError(), 0);
    EXPECT_EQ(uploads.GetProgress(), 100);
    // The availability question, the login and the upload.
    ASSERT_EQ(server.requestCount(), 3u);
    EXPECT_EQ(lastRequest().at(5), "9");
    // The participant is a local that dies before `replays`, so it has to be taken out first.
    replays.Unregister(&participant);
}

TEST_F(ReplayObserversTest, VideoInformationAnswersAreWalkedToTheirEndWithTokensCut)
{
    startReplayObserver();
    // The order matters: the long value comes last because its user id is checked in the upload
    // after the loop. The long key is sixteen letters u and must not pass for the key `u`, even
    // after being cut.
    const struct
    {
        const char* name;
        std::string answer;
        int error;
    } cases[] = {
        { "no user id", "f|105|r|s|vid|abc123|x|1", VLReplayObserver::ERROR_FAILURE },
        { "a key without value", "f|105|r|s|vid|abc123|u", VLReplayObserver::ERROR_FAILURE },
        { "a long key is not u", "f|105|r|s|" + std::string(15, 'u') + "u|1", VLReplayObserver::ERROR_FAILURE },
        { "refused", "f|105|r|e|3", VLReplayObserver::ERROR_FAILURE },
        { "a long value is cut", "f|105|r|s|vid|abc|u|" + std::string(300, '9'), VLReplayObserver::ERROR_NONE },
    };
    for (const auto& c : cases) {
        login(c.answer);
        EXPECT_EQ(uploads.GetError(), c.error) << c.name;
        EXPECT_EQ(uploads.IsDone(), c.error == 0) << c.name;
    }
    // The cut user id goes with the next request.
    server.setBody("f|106|r|s|1");
    ASSERT_TRUE(replays.Init(nullptr));
    documents.write(ReplayManager::REPLAY_FILE_NAME, "replay");
    uploads.Send();
    ASSERT_TRUE(run(uploads, [&] { return !uploads.IsDone() && uploads.GetError() == 0; }));
    // Of the 300 digits 127 are kept.
    EXPECT_EQ(lastRequest().at(5), std::string(127, '9'));
}

TEST_F(ReplayObserversTest, AReplayFileThatIsMissingOrShrinksBeforeTheReadIsNotSent)
{
    startReplayObserver();
    // No replay was recorded or written so far, so there is no file to open.
    uploads.Send();
    EXPECT_EQ(uploads.GetError(), VLReplayObserver::ERROR_NOT_POSSIBLE);

    ShrinkingReplayManager shrinking;
    ASSERT_TRUE(shrinking.Init(nullptr));
    // The size query sees 1000 bytes, but a read of 1000 returns at most 500. The observer must
    // report this instead of sending half a replay.
    documents.write(ReplayManager::REPLAY_FILE_NAME, std::string(1000, 'r'));
    VLReplayObserver observer(&shrinking);
    observer.Init();
    observer.Send();
    EXPECT_EQ(observer.GetError(), VLReplayObserver::ERROR_NOT_POSSIBLE);
    EXPECT_FALSE(observer.IsDone());
    EXPECT_EQ(server.requestCount(), 1u);

    // An observer without a manager may be initialised and asked to send; it reports the error and
    // makes no request.
    VLReplayObserver without(nullptr);
    without.Init();
    without.Send();
    EXPECT_EQ(without.GetError(), VLReplayObserver::ERROR_NOT_POSSIBLE);

    // A full disk took none of the header: the file holds no replay to send.
    ASSERT_TRUE(replays.Init(nullptr));
    EXPECT_EQ(LoggedOnAFullDisk([&] { replays.UpdatePlaybackDuration(0, 0); }),
              "ERROR: could not save \"replay.sav\": File too large; the replay is not kept whole\n");
    ASSERT_FALSE(replays.IsKeptWhole());
    // With a readable file of 1000 bytes back in place, the refusal can only come from the manager
    // no longer being kept whole.
    documents.write(ReplayManager::REPLAY_FILE_NAME, std::string(1000, 'r'));
    uploads.Send();
    EXPECT_EQ(uploads.GetError(), VLReplayObserver::ERROR_NOT_POSSIBLE);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(ReplayObserversTest, TimeOutsAndCancelsAreReported)
{
    startReplayObserver();
    // The server takes the request and does not answer, so the observer stays waiting until the
    // clock passes the limit.
    server.setResponse("", testsupport::LoopbackHttpServer::Mode::Hold);
    uploads.Login();
    ASSERT_TRUE(run(uploads, [&] { return server.requestCount() < 2; }));
    clock.advance(TavrixWebComponent::kRequestTimeoutMs + 1);
    ASSERT_TRUE(run(uploads, [&] { return uploads.GetError() == 0; }));
    EXPECT_EQ(uploads.GetError(), VLReplayObserver::ERROR_TIMEOUT);

    uploads.Login();
    ASSERT_TRUE(run(uploads, [&] { return server.requestCount() < 3; }));
    // The request is still unanswered at this point. A cancel leaves neither an error nor a
    // result, and later updates must not bring one up.
    uploads.Cancel();
    for (int i = 0; i < 10; ++i)
        uploads.update(0);
    EXPECT_EQ(uploads.GetError(), 0);
    EXPECT_FALSE(uploads.IsDone());

    // A connection closed without an answer counts as a network error, distinct from the timeout
    // above.
    server.setResponse("", testsupport::LoopbackHttpServer::Mode::CloseAtOnce);
    uploads.Login();
    ASSERT_TRUE(run(uploads, [&] { return uploads.GetError() == 0; }));
    EXPECT_EQ(uploads.GetError(), VLReplayObserver::ERROR_NETWORK);
}

} // namespace
