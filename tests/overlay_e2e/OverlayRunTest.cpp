// The social overlay as a player meets it, the program run as a child
// process on a freshly generated pack with --fixed-time: from the main menu
// into the overlay as the remembered alice, against a scripted player
// service with her canned account and a Prosody chat server where bob, in a
// thread of his own, joins the rooms he is invited to; her friends, a chat
// message to bob, and back to the menu, headless (leak checked) and in a
// window under a virtual X server. On the sample data's own "oconf.bar"
// (hosts under ".invalid") the login ends in the network-error box and the
// game goes on.

#include "DemoServers.h"
#include "OverlayArt.h"
#include "support/ProgramRun.h"
#include "support/DemoAccount.h"
#include "support/ScriptedPlayerService.h"
#include "support/XmppPeer.h"
#include "support/XmppTestServer.h"

#include <gloox/base64.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

using sample::LinesStarting;
using Lines = std::vector<std::string>;

const Lines kOverlayScreens = { "skate: overlay 4", "skate: overlay 3", "skate: overlay 2", "skate: overlay 6",
                                "skate: overlay 7", "skate: overlay 6", "skate: overlay 2", "skate: overlay 3" };
// The room the overlay makes for alice's first chat.
const std::string kRoom = "1-alice@" + std::string(testsupport::XmppTestServer::kRoomDomain);

using Clock = std::chrono::steady_clock;

using overlay_e2e::kBobPassword;
// Alice's password: no other text of a run could hold it by chance, and
// short enough for the remembered login's field.
const std::string kAlicePassword = "Ferret7Lumen2";
const std::string kAlicePresence = "presence " + testsupport::XmppPeer::Bare(testsupport::kDemoUser) + "/";

// Bob on the chat server, in a thread of his own from construction to
// destruction: he joins every room he is invited to, and notes when a
// session of alice's ends. The overlay invites him as soon as it asks for
// its room, which stays locked until the server has made it: a join refused
// as an unknown room is tried again a little later, as a person would.
class Bob
{
public:
    explicit Bob(int port) : m_thread([this, port] { live(port); }) { }
    ~Bob() { stop(); }
    Bob(const Bob&) = delete;
    Bob& operator=(const Bob&) = delete;

    // Ends his thread; nothing once ended.
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // What reached him, and when alice last left; read once he has stopped.
    const Lines& events() const { return m_events; }
    Clock::time_point aliceLeft() const { return m_aliceLeft; }

private:
    void live(int port)
    {
        testsupport::XmppPeer bob(testsupport::kDemoFriend, kBobPassword, "peer", port);
        size_t seen = 0;
        while (!m_stop) {
            bob.Poll();
            for (; seen < bob.events.size(); ++seen)
                heard(bob.events[seen]);
            if (!m_room.empty() && Clock::now() >= m_joinAt && m_joins < kJoins) {
                bob.JoinRoom(m_room, testsupport::kDemoFriend);
                ++m_joins;
                m_joinAt = Clock::time_point::max();
            }
        }
        m_events = bob.events;
    }
    void heard(const std::string& line)
    {
        if (line.rfind("invitation ", 0) == 0) {
            m_room = line.substr(11, line.find(' ', 11) - 11);
            m_joinAt = Clock::now();
        }
        if (line.rfind("room-error ", 0) == 0 &&
            line.find(" " + std::to_string(gloox::StanzaErrorItemNotFound)) != std::string::npos)
            m_joinAt = Clock::now() + std::chrono::milliseconds(100);
        // "presence alice@test.localhost/RESOURCE 5 0": a session of hers
        // ended (the roster's first word on her comes without a resource).
        const std::string gone = " " + std::to_string(gloox::Presence::Unavailable) + " ";
        if (line.rfind(kAlicePresence, 0) == 0 && line.compare(kAlicePresence.size(), 1, " ") != 0 &&
            line.find(gone) != std::string::npos)
            m_aliceLeft = Clock::now();
    }

    static constexpr int kJoins = 50;

    std::atomic<bool> m_stop{ false };
    Lines m_events;
    // The room he was invited to, when he tries to join it next and how
    // often he has.
    std::string m_room;
    Clock::time_point m_joinAt = Clock::time_point::max();
    int m_joins = 0;
    Clock::time_point m_aliceLeft = Clock::time_point::max();
    std::thread m_thread;
};

// The function ids of the requests, in order.
std::vector<int> FunctionIds(const std::vector<testsupport::ScriptedPlayerService::Request>& requests)
{
    std::vector<int> ids;
    for (const auto& request : requests)
        ids.push_back(request.fields.size() > 1 ? std::atoi(request.fields[1].c_str()) : -1);
    return ids;
}

// Whether the ids hold the wanted ones in their order, others between.
bool HoldInOrder(const std::vector<int>& ids, const std::vector<int>& wanted)
{
    auto at = ids.begin();
    for (int id : wanted) {
        at = std::find(at, ids.end(), id);
        if (at == ids.end())
            return false;
        ++at;
    }
    return true;
}

class OverlayRun : public e2e::ProgramRun
{
protected:
    void SetUp() override { overlay_e2e::CopyThePackWithAliceRemembered(folder, Pack(), kAlicePassword); }

    // The chat server with alice and bob, and the service with her account,
    // for the copy of the data.
    void startServers() { ASSERT_TRUE(overlay_e2e::StartTheServers(chat, service, folder, kAlicePassword)); }

    // The program on the script and the copy of the data, with the options.
    sample::Run run(const std::string& script, View view, const std::string& options = "")
    {
        return runIn(folder, script, "C", view, folder.file("data"), options);
    }
    sample::Run runOnTheServers(View view, const std::string& options = "")
    {
        return run(E2E_DIR "/overlay.script", view, overlay_e2e::ServerOptions(chat, service) + " " + options);
    }
    testsupport::XmppTestServer chat;
    testsupport::ScriptedPlayerService service;
};

TEST_F(OverlayRun, AliceLogsInChatsWithBobAndTheMenuComesBack)
{
    ASSERT_NO_FATAL_FAILURE(startServers());
    auto bob = std::make_unique<Bob>(chat.port());
    const sample::Run overlay = runOnTheServers(View::Headless);
    const Clock::time_point exited = Clock::now();
    bob->stop();
    const Lines& heard = bob->events();
    ASSERT_EQ(overlay.status, 0) << overlay.output;
    EXPECT_EQ(LinesStarting(overlay.output, "skate: overlay"), kOverlayScreens) << overlay.output;

    const std::vector<int> ids = FunctionIds(service.requests());
    EXPECT_TRUE(HoldInOrder(ids, { 15, 99, 73, 74, 86, 81, 88, 63, 61, 61, 17 })) << ::testing::PrintToString(ids);
    const auto heardLine = [&](const std::string& start) {
        return std::any_of(heard.begin(), heard.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    };
    EXPECT_TRUE(heardLine("invitation " + kRoom + " ")) << ::testing::PrintToString(heard);
    EXPECT_TRUE(heardLine("room-message 1-alice alice \\0\\hello bob")) << ::testing::PrintToString(heard);
    EXPECT_LT(bob->aliceLeft(), exited) << "her chat session ended with the overlay, not with the program";

    // Bob's row, the first: his online mark and the list's trophy glyph.
    const sample::Picture friends = picture("friends.png");
    EXPECT_TRUE(friends.Has(445, 83, kOnlineColour, 8));
    EXPECT_TRUE(friends.Has(330, 83, kGoldGlyphColour, 8));
    // The menu draws as before: the driver's GL state was handed back.
    const sample::Picture before = picture("before.png");
    const sample::Picture after = picture("after.png");
    ASSERT_EQ(after.width, before.width);
    // The play button, the shop's lock, the social button and the backdrop.
    const struct
    {
        int x, y;
    } places[] = { { 40, 55 }, { 455, 265 }, { 320, 55 }, { 5, 5 }, { 240, 160 }, { 475, 315 } };
    for (const auto& place : places)
        EXPECT_TRUE(after.Has(place.x, place.y, before.Rgb(place.x, place.y), 2));
}

// The forms alice's password could take in a log: as typed, in the login
// request the service got (the client's encoding), and as a plain login to
// the chat would carry it.
std::vector<std::string> PasswordForms(const testsupport::ScriptedPlayerService& service)
{
    std::vector<std::string> forms = service.encodedRequestsWith(kAlicePassword);
    forms.push_back(kAlicePassword);
    forms.push_back(gloox::Base64::encode64(std::string(1, '\0') + testsupport::kDemoUser + '\0' + kAlicePassword));
    return forms;
}

// At the most verbose level, a run that logs alice in to the service and
// the chat holds her password nowhere: not in its output (standard output
// and error), nor in any file it leaves but the login it remembers.
TEST_F(OverlayRun, NoLineOfAVerboseRunHoldsThePassword)
{
    ASSERT_NO_FATAL_FAILURE(startServers());
    auto bob = std::make_unique<Bob>(chat.port());
    const sample::Run overlay = runOnTheServers(View::Headless, "--verbose");
    bob->stop();
    ASSERT_EQ(overlay.status, 0) << overlay.output;
    // The traces were shown (the engine's among them; the overlay's service
    // client prints none), and she logged in to both: the service took her
    // login request and bob heard her line in their room.
    EXPECT_EQ(LinesStarting(overlay.err, "Using renderer: ").size(), 1u) << overlay.err;
    const Lines& heard = bob->events();
    EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](const std::string& l) {
        return l.rfind("room-message 1-alice alice", 0) == 0;
    })) << ::testing::PrintToString(heard);
    const std::vector<std::string> forms = PasswordForms(service);
    ASSERT_EQ(forms.size(), 3u) << "the service got no login request with her password";

    for (const std::string& form : forms)
        EXPECT_EQ(overlay.output.find(form), std::string::npos) << form << " in the output:\n" << overlay.output;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        if (!entry.is_regular_file() || entry.path() == folder.file("Documents/profile.sav"))
            continue;
        const std::string bytes = testsupport::ReadFileBytes(entry.path().string());
        for (const std::string& form : forms)
            EXPECT_EQ(bytes.find(form), std::string::npos) << form << " in " << entry.path();
    }
}

// In a window under a virtual X server.
TEST_F(OverlayRun, TheSameScriptRunsInAWindow)
{
    if (!canOpenAWindow())
        GTEST_SKIP() << "xvfb-run is not installed";
    ASSERT_NO_FATAL_FAILURE(startServers());
    const Bob bob(chat.port());
    const sample::Run window = runOnTheServers(View::Window);
    ASSERT_EQ(window.status, 0) << window.output;
    EXPECT_EQ(LinesStarting(window.output, "skate: overlay"), kOverlayScreens) << window.output;
}

// No server answers: the remembered login ends in the network-error box,
// back closes the overlay and the menu goes on (its play button still works).
TEST_F(OverlayRun, OnTheSampleHostsTheLoginEndsInTheNetworkErrorBox)
{
    const sample::Run offline = run(E2E_DIR "/offline.script", View::Headless);
    ASSERT_EQ(offline.status, 0) << offline.output;
    EXPECT_EQ(LinesStarting(offline.output, "skate: overlay"), Lines{ "skate: overlay 4" }) << offline.output;
    // The box's title bar over the login page's user field.
    EXPECT_TRUE(picture("box.png").Has(240, 105, kTitleBar, 8));
}

// In a window: the gamepad's Back (which Escape shares) closes the box,
// then the overlay; the menu comes back.
TEST_F(OverlayRun, BackOnAGamepadLeavesTheOverlay)
{
    if (!canOpenAWindow())
        GTEST_SKIP() << "xvfb-run is not installed";
    const sample::Run back = run(E2E_DIR "/back.script", View::Window);
    ASSERT_EQ(back.status, 0) << back.output;
    EXPECT_EQ(LinesStarting(back.output, "skate: overlay"), Lines{ "skate: overlay 4" }) << back.output;
}

} // namespace
