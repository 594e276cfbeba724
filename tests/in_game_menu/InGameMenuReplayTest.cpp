// The in-game menu's replay view over the application's real replay
// manager (one fake participant) and its real upload observer against a
// loopback player service: playback between the marks, the marker the
// movie shows, and the walk from playback through the login to the upload.
#include "Game/World/VLReplayObserver.h"
#include "InGameMenuFixture.h"
#include "support/SocketPump.h"
#include "support/TavrixLoopbackService.h"
#include "support/TavrixRequestDecoder.h"
#include "scene/CEmptySceneNode.h"

#include <cstdlib>
#include <map>

namespace igm {
namespace {

using testsupport::LoopbackHttpServer;

class InGameMenuReplayTest : public InGameMenuTest
{
protected:
    // The menu side comes up before the service and is also torn down before it, so the server is
    // still there while its client goes away.
    void SetUp() override
    {
        InGameMenuTest::SetUp();
        service.start();
    }
    void TearDown() override
    {
        InGameMenuTest::TearDown();
        service.stop();
    }

    // The service answers each request by its function number ("104",
    // "105"); any other request (the video's form) gets the answer listed
    // under "".
    void serve(const std::map<std::string, LoopbackHttpServer::Script>& answers)
    {
        // The answers are captured by value because the responder is called long after serve() has
        // returned. Calling serve() again replaces the whole set, which lets a test change the
        // service's mind halfway.
        service.server.setResponder([answers](const std::string& request) {
            const std::vector<std::string> fields = testsupport::tavrixRequestFields(request);
            auto found = answers.find(fields.size() > 1 ? fields[1] : "");
            if (found == answers.end())
                found = answers.find("");
            // With neither the number nor "" listed, the request gets an empty script.
            return found != answers.end() ? found->second : LoopbackHttpServer::Script();
        });
    }
    static LoopbackHttpServer::Script answer(const std::string& body)
    {
        return LoopbackHttpServer::contentLength(body);
    }
    // The last n lines the view logged.
    std::vector<std::string> lastViewCalls(size_t n) const
    {
        // Clamped to the log's size, so a short log comes back whole instead of the iterator
        // running off its front.
        return std::vector<std::string>(view.log.end() - std::min(n, view.log.size()), view.log.end());
    }

    // The observer past its availability question.
    void connect()
    {
        // The configuration has to be loaded before Init, which sends the first request. That
        // request counts in requestCount() for the rest of the test.
        service.loadConfiguration(m_folder.path() + "Documents/");
        m_app.m_replayObserver->Init();
        ASSERT_TRUE(waitFor([&] { return service.server.requestCount() == 1; }));
    }

    // Frames, a millisecond apart, until done (at most 5 s).
    bool waitFor(const std::function<bool()>& done)
    {
        // Each round runs a frame, which is what moves the menu and the upload forward; waiting
        // without frames would get nowhere. The result is false when the time runs out.
        return testsupport::PumpWhile([&] { return !done(); }, [&] { advance(1); });
    }

    // The replay view open on a replay of `seconds`.
    OpenInGameMenu& openReplay(double seconds)
    {
        // Recorded first, since entering the view plays whatever the manager holds at that moment.
        record(seconds);
        OpenInGameMenu& menu = open();
        menu.OnFSCommand("replay", "enter");
        advance(1);
        return menu;
    }

    // Steps the playback `seconds` (the play state's world does it in play).
    void play(OpenInGameMenu& menu, double seconds)
    {
        // The menu is updated after each one-second step, so it can notice a mark soon after the
        // playback crosses it. A fraction of a second is rounded up to a whole step.
        for (double t = 0.0; t < seconds; t += 1.0) {
            m_app.m_replayManager->update(1.0);
            menu.Update();
        }
    }

    // The numbers "moveMarker" was called with.
    std::vector<int> markers(OpenInGameMenu& menu)
    {
        // takeCalls empties the movie's whole log, not just the lines it returns, so a second call
        // sees new markers only, and other calls have to be read before this one.
        std::vector<int> numbers;
        for (const std::string& line : takeCalls(menu, "moveMarker("))
            numbers.push_back(std::atoi(line.c_str() + std::string("moveMarker(").size()));
        return numbers;
    }

    // 1 plays forward, -1 backward, and 0 stands still; the manager's state remains STATE_PLAYING
    // even at 0.
    float speed() const { return m_app.m_replayManager->GetSpeed(); }

    testsupport::TavrixLoopbackService service;
};

TEST_F(InGameMenuReplayTest, LoginErrorsMapToTheMoviesCodes)
{
    const struct
    {
        // Only 0 and 2 have codes of their own. Any other value tried here, the negative one
        // included, falls to 2.
        int error, code;
    } cases[] = { { 0, 0 }, { 1, 2 }, { 2, 1 }, { 3, 2 }, { 4, 2 }, { 7, 2 }, { -1, 2 } };
    for (const auto& c : cases)
        EXPECT_EQ(InGameMenu::LoginErrorCode(c.error), c.code) << c.error;
}

// The skater animates while the view plays, and the world shows the first
// frame at once.
TEST_F(InGameMenuReplayTest, EnteringPlaysFromTheStartOnThePlaybackClip)
{
    engine::scene::ISceneNode* node = new engine::scene::CEmptySceneNode(-1);
    // Paused beforehand, so that the checks show the view releasing the node on entering and
    // pausing it again on leaving.
    node->SetOption(engine::scene::EOPF_PAUSED, true);
    skater.m_node = node;
    OpenInGameMenu& menu = openReplay(100.0);
    EXPECT_FALSE(node->hasOption(engine::scene::EOPF_PAUSED));
    // Exactly one step of the world: enough to show the first frame, although the playback stands
    // still at speed 0.
    EXPECT_EQ(skater.m_steps, (std::vector<std::string>{ "world update" }));
    EXPECT_EQ(menu.GetReplayState(), InGameMenu::REPLAY_PLAYBACK);
    EXPECT_EQ(m_app.m_replayManager->GetState(), ReplayManager::STATE_PLAYING);
    // The recording is made in steps of 0.1 s, and rounding in their sum can add one more, hence
    // the tolerance.
    EXPECT_NEAR(m_app.m_replayManager->GetDuration(), 100.0, 0.2);
    EXPECT_EQ(speed(), 0.0f) << "standing at the first frame";
    EXPECT_EQ(view.log, (std::vector<std::string>{ "init login" }));
    // The menu's list clip moves to the replay's own clip while the view is open and returns to
    // the root on "exit".
    EXPECT_EQ(menu.m_listClip.get_ptr(), menu.m_menu->m_movie->Find("_root.mc_youtube"));
    EXPECT_TRUE(has(takeCalls(menu), "resetBtns()"));
    menu.OnFSCommand("replay", "exit");
    EXPECT_EQ(menu.GetReplayState(), InGameMenu::REPLAY_NONE);
    ASSERT_FALSE(view.log.empty());
    EXPECT_EQ(view.log.back(), "uninit login");
    EXPECT_EQ(menu.m_listClip.get_ptr(), menu.m_menu->m_movie->root_clip);
    EXPECT_TRUE(node->hasOption(engine::scene::EOPF_PAUSED));
    // The skater's pointer is cleared before the test gives up its own reference, so it isn't left
    // pointing at a deleted node.
    skater.m_node = nullptr;
    node->drop();
}

// Opened from the menu's own button, the replay shows the game as it was,
// undimmed and without the shop's carousels, and its marker runs along the
// track with the playback.
TEST_F(InGameMenuReplayTest, TheReplayShowsTheGameUndimmedWithItsMarkerRunningAlong)
{
    record(100.0);
    OpenInGameMenu& menu = open();
    VLRenderFX& movie = *menu.m_menu->m_movie;
    menu.CallFlashFunction("openIGM");
    advance(1);
    EXPECT_TRUE(movie.Find("mc_backdrop")->get_visible()) << "the pause menu's screens darken the game";
    float x = 0, y = 0;
    ASSERT_TRUE(movie.GetScreenCentre("btn_replay", x, y));
    tap(int(x), int(y));
    advance(1);
    ASSERT_EQ(menu.GetReplayState(), InGameMenu::REPLAY_PLAYBACK);
    EXPECT_FALSE(movie.Find("mc_backdrop")->get_visible());
    for (const char* carousel : { "mc_dummy_3d_decks", "mc_dummy_3d_trucks", "mc_dummy_3d_wheels" })
        EXPECT_FALSE(movie.Find(carousel)->get_visible()) << "the shop's board parts stay in the shop";
    ASSERT_NE(movie.Find("mc_replay_marker"), nullptr);
    // The matrix holds the position in twips, 20 to a pixel.
    const auto markerX = [&] { return movie.Find("mc_replay_marker")->get_matrix().m_[0][2] / 20.0f; };
    const float start = markerX();
    menu.OnFSCommand("replay", "play");
    play(menu, 50.0);
    // The track is 464 pixels long, so 50 of 100 s should move the marker by 232. The tolerance is
    // one hundredth of the track, the marker's step, and half a pixel for rounding.
    EXPECT_NEAR(markerX() - start, 464.0f / 2, 464.0f / 100 + 0.5f) << "half the track for half the replay";
}

TEST_F(InGameMenuReplayTest, PlayAndReversePauseAtTheMarks)
{
    OpenInGameMenu& menu = openReplay(100.0);
    menu.OnFSCommand("replay", "reverse");
    EXPECT_EQ(speed(), 0.0f) << "at the start mark";
    menu.OnFSCommand("replay", "play");
    EXPECT_EQ(speed(), 1.0f);
    // Marks are given in percent of the replay. "forward" then jumps to this mark, where "play"
    // has nowhere to go and the speed stays 0, while "reverse" is allowed.
    menu.OnFSCommand("setReplayEnd", "50");
    menu.OnFSCommand("replay", "forward");
    advance(1);
    menu.OnFSCommand("replay", "play");
    EXPECT_EQ(speed(), 0.0f) << "at the end mark";
    menu.OnFSCommand("replay", "reverse");
    EXPECT_EQ(speed(), -1.0f);
    menu.OnFSCommand("replay", "rewind");
    advance(1);
    EXPECT_EQ(speed(), 0.0f);
    // The marker is the percentage plus one, so the start is 1 and the end 101.
    EXPECT_EQ(markers(menu).back(), 1);
}

TEST_F(InGameMenuReplayTest, PlaybackPastTheEndStopsAtTheEndMark)
{
    OpenInGameMenu& menu = openReplay(100.0);
    takeCalls(menu);
    menu.OnFSCommand("replay", "play");
    // Thirty seconds more than the replay has; the marker must neither pass 101 nor start over.
    play(menu, 130.0);
    const std::vector<int> shown = markers(menu);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(*std::max_element(shown.begin(), shown.end()), 101);
    EXPECT_EQ(shown.back(), 101);
    EXPECT_EQ(speed(), 0.0f);
    EXPECT_NEAR(m_app.m_replayManager->GetCurTime(), 100.0, 0.2);
}

TEST_F(InGameMenuReplayTest, AShortPartOrAnEmptyReplayIsRefused)
{
    OpenInGameMenu& menu = openReplay(100.0);
    menu.OnFSCommand("setReplayBegin", "20");
    // From 20 to 22 percent of 100 s leaves 2 s, too short to upload. The view stays in playback
    // with the error set, so the marks can still be moved.
    menu.OnFSCommand("setReplayEnd", "22");
    menu.OnFSCommand("replay", "youtube");
    EXPECT_EQ(number(menu, "youtube_err"), 1);
    EXPECT_EQ(menu.GetReplayState(), InGameMenu::REPLAY_PLAYBACK);

    // Opened before anything was recorded: every position is 0.
    m_app.m_replayManager->SwitchState(ReplayManager::STATE_STOPPED);
    ASSERT_TRUE(m_app.m_replayManager->Init(nullptr));
    OpenInGameMenu* opened = nullptr;
    // The menu is opened inside the capture because the message about the header is printed on the
    // way; the pointer carries it out of the lambda.
    const std::string logged = testsupport::PrintedBy([&] {
                                   opened = &open();
                                   opened->OnFSCommand("replay", "enter");
                                   advance(3);
                                   opened->OnFSCommand("replay", "youtube");
                               }).err;
    OpenInGameMenu& empty = *opened;
    EXPECT_NE(logged.find("Documents/replay.sav\" has no whole header"), std::string::npos) << logged;
    EXPECT_EQ(number(empty, "youtube_err"), 1);
    EXPECT_EQ(empty.GetReplayState(), InGameMenu::REPLAY_PLAYBACK);
    // With a duration of 0 the position has to come out as 0, shown as marker 1, in every frame.
    for (int marker : markers(empty))
        EXPECT_EQ(marker, 1);
}

// 0 -> 1 -> 2 -> 3 -> 4 -> 0, the service accepting the login and the video.
TEST_F(InGameMenuReplayTest, TheUploadWalksFromPlaybackThroughTheLoginToTheEnd)
{
    // "104" answers the availability question, "105" the login, and the entry under "" the video
    // itself. After "r", an "s" accepts and an "e" with a number refuses.
    serve({ { "104", answer("f|104|r|s|1") },
            { "105", answer("f|105|r|s|vid|abc123|u|9") },
            { "", answer("f|106|r|s|1") } });
    connect();
    OpenInGameMenu& menu = openReplay(100.0);
    menu.OnFSCommand("setReplayBegin", "10");
    menu.OnFSCommand("replay", "youtube");
    EXPECT_EQ(number(menu, "youtube_err"), 0);
    EXPECT_EQ(menu.GetReplayState(), InGameMenu::REPLAY_LOGIN_FORM);
    // 10 percent of 100 s is 10 s, or 100 steps of the recorder's 0.1 s. The end mark was not
    // touched, so the part runs to the end.
    EXPECT_EQ(m_app.m_replayManager->GetHeader().m_windowStart, 100);
    // Dismissing the alert shows the login fields again, which accounts for the second "login
    // fields 1" in the view's log below.
    menu.OnFSCommand("alert", "ok");
    menu.OnFSCommand("replay", "login");
    EXPECT_EQ(menu.GetReplayState(), InGameMenu::REPLAY_LOGGING_IN);
    // Waits for the state to be left, not for the next one to be reached, so a refused login ends
    // the wait at once and the check below names the state it led to.
    ASSERT_TRUE(waitFor([&] { return menu.GetReplayState() != InGameMenu::REPLAY_LOGGING_IN; }));
    EXPECT_EQ(menu.GetReplayState(), InGameMenu::REPLAY_UPLOADING);
    ASSERT_TRUE(waitFor([&] { return menu.GetReplayState() != InGameMenu::REPLAY_UPLOADING; }));
    EXPECT_EQ(menu.GetReplayState(), InGameMenu::REPLAY_NONE);
    // The fields go with the login; the spinner turns while it and the
    // upload run.
    EXPECT_EQ(view.log,
              (std::vector<std::string>{ "init login", "login fields 1", "login fields 1", "activity 1", "activity 0",
                                         "login fields 0", "activity 1", "uninit login", "activity 0" }));
    // Taken once and kept, because taking the calls forgets them and two checks need them.
    const std::vector<std::string> lines = takeCalls(menu);
    EXPECT_TRUE(has(lines, "transfer_end()"));
    EXPECT_TRUE(has(lines, "moveProgress(100)"));
    // The availability question, the login and the video, one request each.
    EXPECT_EQ(service.server.requestCount(), 3u);
}

TEST_F(InGameMenuReplayTest, ARefusedLoginReturnsToTheFormAndAFailedUploadClosesTheView)
{
    serve({ { "104", answer("f|104|r|s|1") }, { "105", answer("f|105|r|e|5") } });
    connect();
    OpenInGameMenu& menu = openReplay(100.0);
    menu.OnFSCommand("replay", "youtube");
    menu.OnFSCommand("replay", "login");
    ASSERT_TRUE(waitFor([&] { return menu.GetReplayState() != InGameMenu::REPLAY_LOGGING_IN; }));
    EXPECT_EQ(menu.GetReplayState(), InGameMenu::REPLAY_LOGIN_FORM);
    EXPECT_EQ(number(menu, "youtube_err"), 1);
    // On a refusal the fields are hidden and the spinner stops, though the menu is back at the
    // form.
    EXPECT_EQ(lastViewCalls(2), (std::vector<std::string>{ "login fields 0", "activity 0" }));

    // The question answered in connect() isn't asked again, so "104" can be left out. This time
    // the login passes and the video is refused.
    serve({ { "105", answer("f|105|r|s|vid|abc123|u|9") }, { "", answer("f|106|r|e|3") } });
    menu.OnFSCommand("replay", "login");
    ASSERT_TRUE(waitFor([&] { return menu.GetReplayState() == InGameMenu::REPLAY_NONE; }));
    // A failed transfer passes true, where the successful one calls "transfer_end()" with no
    // argument.
    EXPECT_TRUE(has(takeCalls(menu), "transfer_end(true)"));
    EXPECT_EQ(lastViewCalls(2), (std::vector<std::string>{ "uninit login", "activity 0" }));
}

TEST_F(InGameMenuReplayTest, CancellingTheUploadGoesBackToPlayback)
{
    // The server keeps the video's request open without answering, so the upload can't finish
    // before the test cancels it.
    const LoopbackHttpServer::Script hold = { { LoopbackHttpServer::Step::Hold, "", 0 } };
    serve({ { "104", answer("f|104|r|s|1") }, { "105", answer("f|105|r|s|vid|abc123|u|9") }, { "", hold } });
    connect();
    OpenInGameMenu& menu = openReplay(100.0);
    menu.OnFSCommand("replay", "youtube");
    menu.OnFSCommand("replay", "login");
    ASSERT_TRUE(waitFor([&] { return menu.GetReplayState() == InGameMenu::REPLAY_UPLOADING; }));
    advance(2);
    menu.OnFSCommand("replay", "upload_cancel");
    // Cancelling leads back to playback, unlike a finished or failed upload, which closes the
    // view. The manager is playing again, so the same replay can be watched or sent once more.
    EXPECT_EQ(menu.GetReplayState(), InGameMenu::REPLAY_PLAYBACK);
    EXPECT_EQ(m_app.m_replayManager->GetState(), ReplayManager::STATE_PLAYING);
    EXPECT_EQ(view.log.back(), "activity 0");
}

} // namespace
} // namespace igm
