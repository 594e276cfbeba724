// The screen base: its buttons, the shared components, the connection
// watchdog, room invitations and traffic, the spinner and avatars, the
// tables and the picture cache.

#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateDisconnect.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixChatRoom.h"
#include "Online/TavrixLogin.h"
#include "Online/TavrixMessage.h"
#include "Online/TavrixUser.h"
#include "Online/TavrixUserFriend.h"
#include "System/CGLImage.h"
#include "packkit/PngImageFile.h"
#include "support/CapturedLog.h"
#include "support/OverlayHarness.h"
#include "support/OverlaySpyPopup.h"
#include "support/SocketPump.h"
#include "support/XmppPeer.h"
#include "support/XmppTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvix::OrvixState;
using testsupport::OverlayHarness;
using testsupport::OverlayLog;
using testsupport::OverlaySpyScreen;
using Ids = std::vector<int>;
using Frames = std::vector<int>;

// Short names for the state numbers the tests use most. State() is compared with lists of them
// that run from the bottom of the screen stack to the top, so { LOGIN, MENU } means the menu lies
// over the login page.
constexpr int LOGIN = OrvixState::STATE_LOGIN;
constexpr int MENU = OrvixState::STATE_MENU;
constexpr int CHAT = OrvixState::STATE_CHAT;
constexpr int FRIENDS = OrvixState::STATE_FRIENDS;
constexpr int EDIT = OrvixState::STATE_EDIT;
constexpr int DISCONNECT = OrvixState::STATE_DISCONNECT;

// Matches a whole log line exactly. A line that merely begins with the text does not count.
bool Has(const OverlayLog& log, const std::string& line)
{
    return std::find(log.begin(), log.end(), line) != log.end();
}

// Options for the drawing tests, which read the recorded calls back through FramesDrawn() and
// Recording().
OverlayHarness::Options Recording()
{
    OverlayHarness::Options options;
    options.recordDrawing = true;
    return options;
}

// The items are read by index, back first and go second, so their order in the menu is part of
// what is checked.
TEST(OverlayScreenTest, EveryScreenHasABackAndAGoButton)
{
    OverlayHarness overlay;
    overlay.Open();
    auto& menu = overlay.Push("menu", MENU);
    const orvix::OrvixMenu* buttons = menu.GetMenu();
    ASSERT_EQ(buttons->GetItemCount(), 2);
    const orvix::OrvixMenuItem* back = buttons->GetItem(0);
    const orvix::OrvixMenuItem* go = buttons->GetItem(1);
    EXPECT_EQ(back->GetId(), OrvixState::ITEM_BACK);
    EXPECT_STREQ(back->GetTitle(), "S0");
    EXPECT_EQ(std::vector<int>({ back->GetRect().x, back->GetRect().y, back->GetRect().width }),
              std::vector<int>({ 12, 251, 16 }))
        << "sized by its frame";
    EXPECT_EQ(go->GetId(), OrvixState::ITEM_GO);
    EXPECT_STREQ(go->GetTitle(), "S3");
    EXPECT_EQ(go->GetRect().x, 406);
    // Disabling go hides the item but leaves it in the menu, so the pointer taken above can still
    // be asked.
    menu.EnableGo(false);
    EXPECT_FALSE(go->IsVisible());

    // One frame runs and the log is emptied before the tap, so the exact comparison below covers
    // the tap and nothing earlier.
    overlay.Frame();
    overlay.log.clear();
    // The point lies two pixels inside the button's left and top edges at 12, 251. The tap shows
    // up as two menu events, then the click, and the screen's deletion comes last.
    overlay.Tap(14, 253);
    overlay.Frame();
    EXPECT_EQ(overlay.log,
              (OverlayLog{ "menu event 1 14 253", "menu event 2 14 253", "menu click 0", "menu deleted" }));
    EXPECT_EQ(overlay.State(), Ids{ LOGIN }) << "back pops the screen";
}

// The shared components live as long as there is at least one screen. m_instanceCount follows the
// screens: one more after the push, zero once both are popped and a frame has run.
TEST(OverlayScreenTest, TheLastScreenTakesTheComponentsAndTheNextMakesNewOnes)
{
    OverlayHarness overlay;
    orvix::COrvix& orvix = overlay.Open();
    ASSERT_NE(OrvixState::m_gl_chat, nullptr) << "made with the login page";
    const int screens = OrvixState::m_instanceCount;
    overlay.Push("menu", MENU);
    EXPECT_EQ(OrvixState::m_instanceCount, screens + 1);
    orvix.PopOrvixState(false);
    orvix.PopOrvixState(false);
    // A frame with no screen left still returns true, so an empty stack is not an error for the
    // caller.
    EXPECT_TRUE(overlay.Frame());
    EXPECT_EQ(OrvixState::m_instanceCount, 0);
    EXPECT_EQ(OrvixState::m_gl_login, nullptr);
    EXPECT_EQ(OrvixState::m_gl_chat, nullptr);

    // The push finds no components and has to make them again. The chat must also observe the new
    // screen, since the one it reported to before is gone.
    overlay.Push("again", MENU);
    EXPECT_NE(OrvixState::m_gl_login, nullptr);
    EXPECT_NE(OrvixState::m_gl_message, nullptr);
    EXPECT_NE(OrvixState::m_gl_user, nullptr);
    EXPECT_NE(OrvixState::m_gl_userFriend, nullptr);
    EXPECT_EQ(OrvixState::m_gl_chat->m_observer, orvix.GetCurState());
}

// Sends one request through each of three components and waits until the menu, not the login page
// below it, has logged all three answers. The replies are scripted before anything is sent.
TEST(OverlayScreenTest, EveryComponentAnswersTheScreenOnTop)
{
    OverlayHarness overlay;
    overlay.Open();
    overlay.Push("menu", MENU);
    overlay.service.answer(74, "f|74|r|s|0");
    overlay.service.answer(103, "f|103|r|s|0");
    overlay.service.answer(73, "f|73|r|s|3");
    OrvixState::m_gl_message->SetUID("42");
    OrvixState::m_gl_user->SetUID("42");
    OrvixState::m_gl_userFriend->SetUID("42");
    OrvixState::m_gl_message->SendGetMessageCount(-1, 0);
    OrvixState::m_gl_user->sendGetAvatarList();
    OrvixState::m_gl_userFriend->sendGetUserFriendsCount();
    // Compares only the start of a line, because the answer's own text follows the id. With rfind,
    // a start position of 0 lets the match succeed at the beginning of the line or not at all.
    const auto answered = [&](const std::string& id) {
        return std::any_of(overlay.log.begin(), overlay.log.end(),
                           [&](const std::string& line) { return line.rfind("menu success " + id, 0) == 0; });
    };
    // The three answers may arrive in any order. The wait ends when each has been seen once.
    EXPECT_TRUE(overlay.FramesUntil([&] { return answered("74") && answered("103") && answered("73"); }))
        << ::testing::PrintToString(overlay.log);
}

// One spy on top of the login page, fed failures and answers directly.
struct WatchdogCase
{
    const char* name;
    // The state number the spy on top reports. The watchdog's reaction depends on it: login counts
    // nothing, and a disconnect page counts but schedules nothing.
    int topState;
    // Besides 0, the codes NET and TIMEOUT pick another callback instead of being passed on, and
    // an id of -1 stands for a dropped chat.
    std::vector<std::pair<int, int>> calls; // (id, code); code 0: a success
    // The value of m_iKeepFailedCount after the last call, read before any frame runs.
    int expectedCount;
    bool disconnect;
};

// A failed request 16 counts whatever its code, and so do a network error and a failure with code
// -2. A time-out counts only for request 16. An answer to 16 starts over: failure, failure,
// answer, failure runs 1, 2, 0, 1. A dropped chat goes straight to 3. The count stops at 3, so a
// fourth failure leaves it there.
TEST(OverlayWatchdogTest, TheThirdKeepAliveOrNetworkFailureSchedulesOneDisconnect)
{
    // Markers for the loop below, not codes handed to the screen. They must differ from the real
    // failure codes in the table, which include -2.
    constexpr int NET = -1000, TIMEOUT = -1001; // OnNetworkError, OnRequestTimeout
    const WatchdogCase cases[] = {
        { "three keep-alive failures", MENU, { { 16, 47 }, { 16, 41 }, { 16, 1 } }, 3, true },
        { "a fourth does nothing more", MENU, { { 16, 47 }, { 16, 47 }, { 16, 47 }, { 16, 47 } }, 3, true },
        { "network errors", MENU, { { 0, NET }, { 75, -2 }, { 0, NET } }, 3, true },
        { "time-outs of the keep-alive", MENU, { { 16, TIMEOUT }, { 16, TIMEOUT }, { 16, TIMEOUT } }, 3, true },
        { "time-outs of other requests", MENU, { { 61, TIMEOUT }, { 61, TIMEOUT }, { 61, TIMEOUT } }, 0, false },
        { "other failures", MENU, { { 15, 47 }, { 81, 41 }, { 61, 47 } }, 0, false },
        { "a keep-alive answer resets", MENU, { { 16, 47 }, { 16, 47 }, { 16, 0 }, { 16, 47 } }, 1, false },
        { "never on the login page", LOGIN, { { 16, 47 }, { 16, 47 }, { 16, 47 } }, 0, false },
        { "the chat dropped", FRIENDS, { { -1, 0 } }, 3, true },
        { "none over a disconnect page", DISCONNECT, { { 16, 47 }, { 16, 47 }, { 16, 47 } }, 3, false },
        { "one while one waits",
          MENU,
          { { 16, 47 }, { 16, 47 }, { 16, 47 }, { 16, 0 }, { 16, 47 }, { 16, 47 }, { 16, 47 } },
          3,
          true },
    };
    for (const WatchdogCase& c : cases) {
        OrvixState::m_iKeepFailedCount = 0; // one case after another in one process
        // Each case gets its own overlay, destroyed at the end of the round, so a disconnect left
        // waiting by one case cannot show up in the next.
        OverlayHarness overlay;
        overlay.Open();
        auto& top = overlay.Push("top", c.topState);
        for (const auto& [id, code] : c.calls) {
            // The id has to be tested before the code: the dropped chat is written { -1, 0 }, and
            // its 0 would otherwise be taken for a successful answer.
            if (id == -1)
                top.OnChatDisconnect(3);
            else if (code == NET)
                top.OnNetworkError();
            else if (code == TIMEOUT)
                top.OnRequestTimeout(id);
            else if (code == 0)
                top.OnRequestSuccess(id, "", 0);
            else
                top.OnRequestFailure(id, code);
        }
        EXPECT_EQ(OrvixState::m_iKeepFailedCount, c.expectedCount) << c.name;
        // Looked up before the frame, while the disconnect screen is only scheduled and not yet on
        // the stack.
        orvix::OrvixStateDisconnect* pending = overlay.overlay().GetPendingDisconnect();
        EXPECT_EQ(pending != nullptr, c.disconnect) << c.name;
        if (!pending)
            continue;
        // The disconnect screen has to know the very screen that was on top when the count ran
        // out, so the address is compared and not just the state.
        EXPECT_EQ(pending->GetUnderlyingState(), &top) << c.name;
        EXPECT_STREQ(pending->GetMessageBox()->GetText(), "S174") << c.name;
        // The frame moves the waiting screen onto the stack. Comparing the whole stack also shows
        // that exactly one was added, even in the case that reaches three failures twice.
        overlay.Frame();
        Ids expected{ LOGIN, c.topState, DISCONNECT };
        EXPECT_EQ(overlay.State(), expected) << c.name;
    }
}

// The same path as above, but with the failures coming from the service: the login component sends
// its own keep-alives, each is answered with code 47, and the menu receives them through the
// normal callback.
TEST(OverlayWatchdogTest, KeepAlivesThatFailOnTheServiceEndInTheDisconnectScreen)
{
    OverlayHarness overlay;
    overlay.Open();
    overlay.Push("menu", MENU);
    overlay.service.answer(16, "f|16|r|e|47|");
    // A user id and the logged-in flag are set by hand in place of a real login, so that the
    // component starts its keep-alives.
    OrvixState::m_gl_login->SetUID("42");
    OrvixState::m_gl_login->m_loggedIn = true;
    // Waits for one failure at a time and then moves the clock just past the interval, so the next
    // keep-alive falls due without real waiting. The first needs no such push.
    for (int failure = 1; failure <= 3; ++failure) {
        ASSERT_TRUE(overlay.FramesUntil([&] { return OrvixState::m_iKeepFailedCount == failure; })) << failure;
        overlay.clock.advance(orvix::TavrixLogin::kKeepAliveIntervalMs + 1);
    }
    overlay.Frame();
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU, DISCONNECT }));
    // The clock was moved on after the third failure too, yet the menu has logged exactly three.
    EXPECT_EQ(std::count(overlay.log.begin(), overlay.log.end(), "menu failure 16 47"), 3);
}

// A second client signs in as the same user, which makes the server end the first session. The
// screen is told reason 1, and the text is S242 instead of the S174 that failed keep-alives give.
TEST(OverlayWatchdogTest, ALoginElsewhereDropsTheChatWithItsOwnTextThenTheUsualOne)
{
    OverlayHarness overlay;
    overlay.Open();
    overlay.Push("menu", MENU);
    ASSERT_TRUE(overlay.LogInChat("alice", "PassWord")) << overlay.ChatServer().log();
    testsupport::XmppPeer elsewhere("alice", "PassWord", "TavrixChat", overlay.ChatServer().port());
    // The second client has no part in the overlay's frames, so it is polled inside the condition.
    // Without that its login would never progress. Three screens on the stack mean the disconnect
    // screen has been shown.
    ASSERT_TRUE(overlay.FramesUntil([&] {
        elsewhere.Poll();
        return overlay.State().size() == 3;
    })) << ::testing::PrintToString(overlay.log);
    EXPECT_TRUE(Has(overlay.log, "menu chat disconnect 1")) << ::testing::PrintToString(overlay.log);
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU, DISCONNECT }));
    EXPECT_STREQ(overlay.overlay().GetCurState()->GetMessageBox()->GetText(), "S242");
    EXPECT_FALSE(OrvixState::m_bLoginFromOtherPlace) << "read by the disconnect screen";

    // The middle of the 480 by 320 screen. Confirming takes away both the disconnect screen and
    // the menu below it, leaving the login page.
    overlay.Tap(240, 160);
    EXPECT_EQ(overlay.State(), Ids{ LOGIN });
    auto& menu = overlay.Push("menu again", MENU);
    // The answer puts the failure count back to zero, whatever the drop left in it, so the three
    // failures that follow count from 1 to 3 and schedule a new disconnect.
    menu.OnRequestSuccess(16, "", 0);
    for (int i = 0; i < 3; ++i)
        menu.OnRequestFailure(16, 47);
    overlay.Frame();
    // The usual text returns because the flag for a login elsewhere was cleared when it was read.
    // Had it stayed set, this page would blame the other login again.
    EXPECT_STREQ(overlay.overlay().GetCurState()->GetMessageBox()->GetText(), "S174");
}

// Starts each test with an open overlay that shows the login page and has a spy registered as the
// invitation pop-up.
class OverlayInvitationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvix = &overlay.Open();
        overlay.UseSpyPopup();
    }
    // Gives the pop-up that is waiting to be shown, or null when none waits or it is not the spy.
    // Once a frame has put it on the stack it is no longer the pending one.
    testsupport::OverlaySpyPopup* Popup()
    {
        return dynamic_cast<testsupport::OverlaySpyPopup*>(orvix->GetPendingInvitation());
    }

    OverlayHarness overlay;
    // Points into the overlay above, which owns it, and is set in SetUp.
    orvix::COrvix* orvix = nullptr;
};

// The text entry leaves the stack at once but is deleted only in the next frame, so the pop-up is
// made while that screen still exists. It is first told it lies over the text entry and, after the
// deletion, over the menu, so it is not left with a pointer to a deleted screen.
TEST_F(OverlayInvitationTest, AnInvitationOverTheTextEntryPopsItFirst)
{
    auto& menu = overlay.Push("menu", MENU);
    auto& edit = overlay.Push("edit", EDIT);
    overlay.log.clear();
    edit.OnChatRoomInvitation("r@conference", "bob", "join us", "secret");
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU }));
    EXPECT_EQ(OrvixState::m_gl_chat->m_observer, &menu) << "not the text entry, which goes";
    overlay.Frame();
    EXPECT_EQ(overlay.log,
              (OverlayLog{ "edit invitation r@conference bob join us", "menu cancel", "popup over edit",
                           "popup invitation r@conference bob join us", "edit deleted", "popup over menu" }));
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU, OrvixState::STATE_CHAT_INVITATION }));
}

// The log stays empty as well, so not even the pop-up's own line about the screen below it was
// written.
TEST_F(OverlayInvitationTest, AnInvitationOverTheLoginPageIsDropped)
{
    orvix->GetCurState()->OnChatRoomInvitation("r@conference", "bob", "hi", "");
    EXPECT_EQ(orvix->GetPendingInvitation(), nullptr);
    EXPECT_TRUE(overlay.log.empty());
}

// No frame runs between the two calls, so the first pop-up is still waiting when the second
// invitation arrives. It is handed that one too, in order of arrival. The second call also passes
// a null password, which must be accepted.
TEST_F(OverlayInvitationTest, TwoInvitationsInAFrameMakeOnePopUp)
{
    auto& menu = overlay.Push("menu", MENU);
    menu.OnChatRoomInvitation("a@conference", "bob", "1", "");
    testsupport::OverlaySpyPopup* popup = Popup();
    menu.OnChatRoomInvitation("b@conference", "carol", "2", nullptr);
    EXPECT_EQ(Popup(), popup);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->invitations(), (std::vector<std::string>{ "a@conference bob 1", "b@conference carol 2" }));
    EXPECT_EQ(popup->below(), &menu);
    EXPECT_EQ(OrvixState::m_gl_chat->m_observer, &menu) << "the menu observes until the pop-up shows";
}

TEST_F(OverlayInvitationTest, WithoutAPopUpScreenInvitationsAreDropped)
{
    auto& menu = overlay.Push("menu", MENU);
    // Takes away the maker of the pop-up, so there is nothing to create when an invitation comes.
    orvix::ScreenFactory::Set(orvix::ScreenKind::ChatInvitation, nullptr);
    testsupport::CaptureLog();
    menu.OnChatRoomInvitation("a@conference", "bob", "1", "");
    menu.OnChatRoomInvitation("b@conference", "bob", "2", "");
    const std::string out = testsupport::CapturedLog();
    // Each log entry ends in a newline, so a single newline for two invitations means the second
    // was dropped silently.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << "logged once: " << out;
    EXPECT_EQ(orvix->GetPendingInvitation(), nullptr);

    // Now a screen can be made, but it is of the wrong type. It has to be reported and deleted
    // again, and the chat must go on observing the menu and not the deleted screen.
    overlay.UseSpy(orvix::ScreenKind::ChatInvitation, "not a pop-up", FRIENDS);
    const testsupport::Printed printed =
        testsupport::PrintedBy([&] { menu.OnChatRoomInvitation("c@conference", "bob", "3", ""); });
    EXPECT_NE(
        printed.err.find("the chat invitation screen is no invitation pop-up (state " + std::to_string(FRIENDS) + ")"),
        std::string::npos)
        << printed.err;
    EXPECT_EQ(orvix->GetPendingInvitation(), nullptr);
    EXPECT_TRUE(Has(overlay.log, "not a pop-up deleted"));
    EXPECT_EQ(OrvixState::m_gl_chat->m_observer, &menu);
}

// The chat screen lies two below the top. The top screen gets each call first and the chat screen
// second, while the friends screen between them gets nothing, as the exact log shows.
TEST_F(OverlayInvitationTest, RoomTrafficReachesTheChatScreenWhereverItLies)
{
    overlay.Push("chat", CHAT);
    overlay.Push("friends", FRIENDS);
    auto& profile = overlay.Push("profile", OrvixState::STATE_PROFILE);
    profile.OnChatRoomMessage("r@conference", "bob", "hi");
    profile.OnChatRoomPresence("r@conference", "bob", 5);
    EXPECT_EQ(overlay.log,
              (OverlayLog{ "profile room message r@conference bob hi", "chat room message r@conference bob hi",
                           "profile room presence r@conference bob 5", "chat room presence r@conference bob 5" }));
}

// The top screen still sees the message itself. It just has nobody to pass it on to.
TEST_F(OverlayInvitationTest, WithoutAChatScreenRoomTrafficIsDropped)
{
    auto& menu = overlay.Push("menu", MENU);
    menu.OnChatRoomMessage("r@conference", "bob", "hi");
    EXPECT_EQ(overlay.log, OverlayLog{ "menu room message r@conference bob hi" });
}

// Runs a real room on the test server with a second user in it. The chat screen must hear the room
// although two other screens cover it, and closing the last screen must end the session on the
// server too.
TEST(OverlayChatTest, RoomsTalkToTheChatScreenAndTheLastScreenLogsTheChatOut)
{
    OverlayHarness overlay;
    orvix::COrvix& orvix = overlay.Open();
    overlay.Push("chat", CHAT);
    overlay.Push("friends", FRIENDS);
    overlay.Push("menu", MENU);
    ASSERT_TRUE(overlay.LogInChat("alice", "PassWord")) << overlay.ChatServer().log();
    std::unique_ptr<orvix::TavrixChatRoom> room(OrvixState::m_gl_chat->CreateChatRoom("Lobby", "alice"));
    ASSERT_NE(room, nullptr);
    testsupport::XmppPeer bob("bob", "bobpw", "peer", overlay.ChatServer().port());
    // Runs overlay frames and polls bob before each check, so both ends of the conversation
    // advance together.
    const auto pump = [&](const std::function<bool()>& done) {
        return overlay.FramesUntil([&] {
            bob.Poll();
            return done();
        });
    };
    ASSERT_TRUE(pump([&] { return bob.connected(); }));
    bob.JoinRoom("lobby@conference.test.localhost", "bob");
    // Bob waits until he sees alice in the room before he speaks, otherwise his message could be
    // sent before she is there to receive it. The room made as "Lobby" is addressed in lower case.
    ASSERT_TRUE(pump([&] { return bob.Received("room-presence lobby alice 0"); }))
        << ::testing::PrintToString(bob.events);
    bob.SayInRoom("hello");
    ASSERT_TRUE(pump([&] { return Has(overlay.log, "chat room message lobby@conference.test.localhost bob hello"); }))
        << ::testing::PrintToString(overlay.log);

    // Pops every screen, the login page included. The frame after it lets the last one go and take
    // the chat component with it.
    while (orvix.GetCurState())
        orvix.PopOrvixState(false);
    EXPECT_TRUE(overlay.Frame());
    EXPECT_EQ(OrvixState::m_gl_chat, nullptr);
    // The overlay has no screens left, so only bob's connection is polled here. The condition is
    // the reverse of the earlier ones: pumping goes on while the leaving presence has not arrived.
    EXPECT_TRUE(
        testsupport::PumpWhile([&] { return !bob.Received("room-presence lobby alice 5"); }, [&] { bob.Poll(); }))
        << "the server saw the chat go: " << ::testing::PrintToString(bob.events);
}

TEST(OverlayDrawingTest, TheSpinnerTurnsWithTheFrameCount)
{
    OverlayHarness overlay(Recording());
    overlay.Open();
    auto& menu = overlay.Push("menu", MENU);
    // Fixed by hand, because the pictures chosen depend on it and the frames already run would
    // otherwise shift them.
    OrvixState::m_frameCount = 11;
    overlay.Recording().clear();
    menu.PaintLoading();
    EXPECT_EQ(overlay.FramesDrawn(), (Frames{ 195, 207, 196, 197 }));
    std::vector<uint32_t> colours;
    for (const auto& call : overlay.Recording().Regions())
        colours.push_back(call.colour);
    // The colour part F08008 is the same in all four calls. Only the top byte, the opacity, rises
    // from 0x88 to 0xFF, so the last picture drawn is the strongest.
    EXPECT_EQ(colours, (std::vector<uint32_t>{ 0x88F08008, 0x99F08008, 0xCCF08008, 0xFFF08008 }));
    // The tint must be switched off again, or it would carry over into whatever is drawn next.
    EXPECT_FALSE(overlay.overlay().GetGraphics()->m_bUseColor);
}

// A null image means the picture is still loading and draws the placeholder. An image object
// without a picture means there is none and draws the default. A real picture is scaled to the
// requested size.
TEST(OverlayDrawingTest, AnAvatarIsAPlaceholderADefaultOrThePictureScaled)
{
    OverlayHarness overlay(Recording());
    overlay.Open();
    auto& menu = overlay.Push("menu", MENU);
    orvix::CGLImage empty;
    std::vector<uint8_t> red;
    // Four bytes for each of the 64 by 64 pixels, all opaque red.
    for (int i = 0; i < 64 * 64; ++i)
        red.insert(red.end(), { 255, 0, 0, 255 });
    const std::vector<uint8_t> png = packkit::PngImageFile::encode(64, 64, red);
    orvix::CGLImage picture(reinterpret_cast<const char*>(png.data()), int(png.size()));
    OrvixState::m_frameCount = 10;

    overlay.Recording().clear();
    menu.PaintAvatar(nullptr, 30, 40, 0, 0);
    menu.PaintAvatar(&empty, 30, 40, 0, 0);
    menu.PaintAvatar(nullptr, 30, 40, 0, 64);
    menu.PaintAvatar(nullptr, 30, 40, 64, 0);
    EXPECT_EQ(overlay.FramesDrawn(), (Frames{ 234, 224, 234, 234 })) << "loading, the default picture, loading";
    EXPECT_TRUE(overlay.Recording().Of(testsupport::RecordingOverlayGraphics::SCALE).empty());

    overlay.Recording().clear();
    menu.PaintAvatar(&picture, 30, 40, 32, 48);
    const auto& calls = overlay.Recording().calls;
    // Stops the test here if the number of calls is wrong, since the lines below index into them.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, testsupport::RecordingOverlayGraphics::SCALE);
    // The requested size divided by the picture's: 32 / 64 is 0.5 and 48 / 64 is 0.75. The picture
    // itself is then drawn at its full 64 by 64, and the scale is undone afterwards so later
    // drawing is not shrunk.
    EXPECT_EQ(std::vector<float>({ calls[0].scaleX, calls[0].scaleY }), std::vector<float>({ 0.5f, 0.75f }));
    EXPECT_EQ(std::vector<int>({ calls[0].x, calls[0].y }), std::vector<int>({ 30, 40 }));
    EXPECT_EQ(calls[1].image, &picture);
    EXPECT_EQ(std::vector<int>({ calls[1].w, calls[1].h, calls[1].transform, calls[1].x, calls[1].y }),
              std::vector<int>({ 64, 64, 1, 30, 40 }));
    EXPECT_EQ(calls[2].kind, testsupport::RecordingOverlayGraphics::UNSCALE);
}

TEST(OverlayDrawingTest, TheEntryObjectClearsShowsButtonsAndPlacesImages)
{
    using R = testsupport::RecordingOverlayGraphics;
    OverlayHarness overlay(Recording());
    orvix::COrvix& orvix = overlay.Open();
    const std::vector<uint8_t> png = packkit::PngImageFile::encode(4, 2, std::vector<uint8_t>(4 * 2 * 4, 255));
    orvix::CGLImage picture(reinterpret_cast<const char*>(png.data()), int(png.size()));
    // The source is 4 by 2, so the side is read from the loaded picture instead of being assumed.
    const int side = picture.GetWidth(); // pictures are square textures
    ASSERT_EQ(picture.GetHeight(), side);
    overlay.Recording().clear();
    // Colour 0 has no opacity of its own. The rectangle expected from ClearScreen is still opaque,
    // with 0xFF in the top byte.
    orvix.GetGraphics()->m_color = 0;
    orvix.ClearScreen();
    orvix.DrawButton({ 5, 6, 70, 30 });
    orvix.DrawImage(&picture, 100, 100, 3); // centred
    std::vector<std::vector<int>> calls;
    // Keeps only the top and the lowest byte of the colour, enough to tell opaque black from
    // opaque white.
    for (const R::Call& call : overlay.Recording().calls)
        calls.push_back({ call.kind, call.x, call.y, call.w, call.h, int(call.colour >> 24), int(call.colour & 0xFF) });
    // The clear sets the clip to the whole screen before it fills it. The picture's corner is the
    // given point minus half its side: a side of 4 would put it at 98, 98.
    EXPECT_EQ(calls,
              (std::vector<std::vector<int>>{ { R::CLIP, 0, 0, 480, 320, 0, 0 },
                                              { R::RECT, 0, 0, 480, 320, 0xFF, 0 },
                                              { R::RECT, 5, 6, 70, 30, 0xFF, 0xFF },
                                              { R::REGION, 100 - side / 2, 100 - side / 2, side, side, 0xFF, 0xFF } }));
}

// Country indexes run from 1 to 83, and a number just outside either end gives an empty string,
// not null. An unknown code, or null, becomes index 1, so callers cannot tell it from "US".
TEST(OverlayTablesTest, CountriesErrorsAndInput)
{
    OverlayHarness overlay;
    overlay.Open();
    EXPECT_STREQ(OrvixState::IndexToCountry(1), "US");
    EXPECT_STREQ(OrvixState::IndexToCountry(24), "DE");
    EXPECT_STREQ(OrvixState::IndexToCountry(83), "VE");
    EXPECT_STREQ(OrvixState::IndexToCountry(0), "");
    EXPECT_STREQ(OrvixState::IndexToCountry(84), "");
    // Goes there and back for every index, which also proves that no two entries share a code.
    for (int i = 1; i <= 83; ++i)
        EXPECT_EQ(OrvixState::CountryToIndex(OrvixState::IndexToCountry(i)), i);
    EXPECT_EQ(OrvixState::CountryToIndex("XX"), 1);
    EXPECT_EQ(OrvixState::CountryToIndex("de"), 1) << "codes compare exactly";
    EXPECT_EQ(OrvixState::CountryToIndex(nullptr), 1);

    // 42 and -2 have no text of their own here and share S136.
    const std::pair<int, const char*> errors[] = { { 41, "S137" },   { 55, "S18" },    { 70, "S207" }, { 97, "S17" },
                                                   { 1000, "S149" }, { 1004, "S140" }, { 42, "S136" }, { -2, "S136" } };
    for (const auto& [code, text] : errors)
        EXPECT_STREQ(OrvixState::GetErrorString(code), text) << code;

    // Letters, digits and the underscore pass, and so does an empty string, so a caller that needs
    // some text has to check for that itself. The accented letter fails because its UTF-8 bytes
    // lie outside ASCII.
    for (const char* good : { "", "abc_XYZ_09" })
        EXPECT_TRUE(OrvixState::CheckInput(good)) << good;
    for (const char* bad : { "a b", "a-b", "caf\xC3\xA9", "a.b" })
        EXPECT_FALSE(OrvixState::CheckInput(bad)) << bad;
    // Addresses may also hold the hyphen, the at sign and the dot, which CheckInput does not all
    // allow, but still no space.
    EXPECT_TRUE(OrvixState::CheckEmail("a-b@c.d"));
    EXPECT_FALSE(OrvixState::CheckEmail("a b@c.d"));
}

TEST(OverlayPictureCacheTest, PicturesAreKeptUnderLowerCasedNamesInTheDocumentsFolder)
{
    OverlayHarness overlay;
    overlay.Open();
    const std::vector<uint8_t> png = packkit::PngImageFile::encode(2, 2, std::vector<uint8_t>(16, 255));
    const char* bytes = reinterpret_cast<const char*>(png.data());
    // Saving lower-cases the name and adds .png, so "Ann-S1" becomes ann-s1.png. Loading does the
    // same, which is why another spelling finds the file. The loaded image belongs to the caller.
    EXPECT_TRUE(OrvixState::SavePicToLocal("Ann-S1", bytes, int(png.size())));
    EXPECT_EQ(overlay.documents.read("ann-s1.png").size(), png.size());
    std::unique_ptr<orvix::CGLImage> loaded(OrvixState::LoadPicFromLocal("ANN-s1"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->IsNull());
    EXPECT_NE(loaded->GetTexture(), 0u);

    // A picture that is not on disk gives null, while a missing or refused name gives an image
    // without a picture. PaintAvatar tells the two apart: the first shows as loading, the second
    // as the default picture.
    EXPECT_EQ(std::unique_ptr<orvix::CGLImage>(OrvixState::LoadPicFromLocal("missing")), nullptr);
    for (const char* name : { static_cast<const char*>(nullptr), "" })
        EXPECT_TRUE(std::unique_ptr<orvix::CGLImage>(OrvixState::LoadPicFromLocal(name))->IsNull()) << "no picture";
    std::unique_ptr<orvix::CGLImage> outside;
    const testsupport::Printed printed =
        testsupport::PrintedBy([&] { outside.reset(OrvixState::LoadPicFromLocal("../x")); });
    EXPECT_TRUE(outside->IsNull()) << "no picture";
    EXPECT_NE(printed.err.find("the file name \"../x\" is refused"), std::string::npos) << printed.err;
    EXPECT_FALSE(OrvixState::SavePicToLocal(nullptr, bytes, int(png.size())));
    EXPECT_FALSE(OrvixState::SavePicToLocal("b", nullptr, 4));
    EXPECT_FALSE(OrvixState::SavePicToLocal("b", bytes, 0));

    // Plain files get the same lower-casing of their names, so the two spellings here meet in one
    // file.
    EXPECT_TRUE(OrvixState::SaveFileToLocal("gcTime_Bob", "12", 2));
    char* data = nullptr;
    int length = 0;
    ASSERT_TRUE(OrvixState::LoadFileFromLocal("GCTIME_BOB", data, length));
    // The string is built from the returned length, so nothing depends on a terminator after the
    // data. The buffer is the caller's to free with delete[].
    EXPECT_EQ(std::string(data, size_t(length)), "12");
    delete[] data;
}

// Each name goes through saving a file, saving a picture and loading a file, and all three must
// refuse it. A backslash, a newline and a leading dot are refused as well as a slash.
TEST(OverlayPictureCacheTest, NamesThatLeaveTheFolderAreRefused)
{
    OverlayHarness overlay;
    overlay.Open();
    // As many characters as kLocalNameSize is already one too many, even before an extension is
    // added.
    const std::string tooLong(OrvixState::kLocalNameSize, 'x');
    for (const char* name : { "../x", "a/b", ".x", "a\\b", "a\nb", "/etc/passwd", tooLong.c_str() }) {
        // The starting values are the opposite of the expected results, so a call that did nothing
        // would be noticed. A refused load must leave data and length as they were.
        bool saved = true, pictureSaved = true, loaded = true;
        char* data = nullptr;
        int length = -1;
        const testsupport::Printed printed = testsupport::PrintedBy([&] {
            saved = OrvixState::SaveFileToLocal(name, "x", 1);
            pictureSaved = OrvixState::SavePicToLocal(name, "x", 1);
            loaded = OrvixState::LoadFileFromLocal(name, data, length);
        });
        EXPECT_FALSE(saved) << name;
        EXPECT_FALSE(pictureSaved) << name;
        EXPECT_FALSE(loaded) << name;
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(length, -1);
        // Each refusal names what it refused.
        const std::string named = "ERROR: overlay: the file name \"" + std::string(name).substr(0, 20);
        size_t refusals = 0;
        // Counts the matches, moving one character on after each. Three calls must give three
        // messages.
        for (size_t at = printed.err.find(named); at != std::string::npos; at = printed.err.find(named, at + 1))
            ++refusals;
        EXPECT_EQ(refusals, 3u) << name << ":\n" << printed.err;
    }
    // Nothing may have been written under any name, neither in the folder nor, for "../x", beside
    // it.
    EXPECT_TRUE(std::filesystem::is_empty(overlay.documents.path()));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(overlay.documents.path()).parent_path() / "x"));
}

} // namespace
