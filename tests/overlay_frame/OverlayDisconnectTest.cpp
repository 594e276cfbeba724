// The disconnect screen: a message box over the screen it found on top,
// taking every event, whose first press unwinds to the login page and stops
// the keep-alives and the chat.

#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateDisconnect.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixLogin.h"
#include "System/OrvixEvent.h"
#include "support/OverlayHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using orvix::OrvixState;
using testsupport::OverlayHarness;
using Ids = std::vector<int>;

constexpr int LOGIN = OrvixState::STATE_LOGIN;
constexpr int MENU = OrvixState::STATE_MENU;
constexpr int FRIENDS = OrvixState::STATE_FRIENDS;
constexpr int DISCONNECT = OrvixState::STATE_DISCONNECT;

// Reports keep-alive failures until the count reaches kFailuresBeforeDisconnect. The callers run a
// frame before they look for the disconnect screen on the stack, because the push happens in a
// frame and not in the failure call.
void LoseConnection(OrvixState& top)
{
    for (int i = 0; i < OrvixState::kFailuresBeforeDisconnect; ++i)
        top.OnRequestFailure(OrvixState::kKeepAliveRequest, 47);
}

orvix::_event Event(int type, int x, int y)
{
    // Starts zeroed, and bTouchBegan is left unset even for a press, so the disconnect screen has
    // to decide by type alone.
    orvix::_event event{};
    event.type = type;
    event.x = x;
    event.y = y;
    return event;
}

TEST(OverlayDisconnectTest, APressAnywhereUnwindsToTheLoginPageAndStopsTheService)
{
    OverlayHarness overlay;
    orvix::COrvix& orvix = overlay.Open();
    overlay.Push("menu", MENU);
    auto& friends = overlay.Push("friends", FRIENDS);
    ASSERT_TRUE(overlay.LogInChat("alice", "PassWord")) << overlay.ChatServer().log();
    // Set by hand, since no login runs through the page here; the check after the press would
    // prove nothing if the flag were false from the start.
    OrvixState::m_gl_login->m_loggedIn = true;
    LoseConnection(friends);
    overlay.Frame();
    ASSERT_EQ(overlay.State(), (Ids{ LOGIN, MENU, FRIENDS, DISCONNECT }));
    OrvixState* disconnect = orvix.GetCurState();
    EXPECT_TRUE(disconnect->IsProcess());
    // The harness's string pack answers string n with "Sn", so this is string 22 as the title and,
    // below, string 174 as the text.
    EXPECT_STREQ(disconnect->GetMessageBox()->GetTitle(), "S22");
    EXPECT_STREQ(disconnect->GetMessageBox()->GetText(), "S174");

    for (const int type : { orvix::_event::TOUCH_HELD, orvix::_event::TOUCH_ENDED, orvix::_event::TOUCH_NONE })
        EXPECT_TRUE(disconnect->HandleEvent(Event(type, 240, 160))) << "taken: " << type;
    EXPECT_EQ(overlay.State().size(), 4u) << "only a press acts";
    EXPECT_TRUE(OrvixState::m_gl_chat->IsLoggedIn());

    // Emptied here so that what follows holds only what the press itself causes.
    overlay.log.clear();
    EXPECT_TRUE(disconnect->HandleEvent(Event(orvix::_event::TOUCH_BEGAN, 470, 10))) << "far outside the box";
    EXPECT_EQ(overlay.State(), Ids{ LOGIN });
    // The unwinding tells the spy screens from the top down, each with a cancel and without a
    // switch. The login page and the disconnect screen are no spies and leave no lines.
    EXPECT_EQ(overlay.log, (testsupport::OverlayLog{ "friends cancel", "menu cancel" })) << "no screen switches";
    EXPECT_FALSE(OrvixState::m_gl_login->m_loggedIn) << "no more keep-alives";
    EXPECT_EQ(OrvixState::m_gl_chat->m_client, nullptr) << "the chat logged out";
    // The popped screens still exist after the press and are deleted by a following frame. The
    // test leaves open which of the two goes last.
    overlay.Frames(2);
    EXPECT_EQ(overlay.State(), Ids{ LOGIN });
    ASSERT_FALSE(overlay.log.empty());
    EXPECT_TRUE(overlay.log.back() == "menu deleted" || overlay.log.back() == "friends deleted");
}

TEST(OverlayDisconnectTest, ThePressThatUnwindsPressesNothingOnTheLoginPage)
{
    OverlayHarness overlay;
    overlay.Open();
    auto& menu = overlay.Push("menu", MENU);
    LoseConnection(menu);
    overlay.Frame();
    ASSERT_EQ(overlay.State(), (Ids{ LOGIN, MENU, DISCONNECT }));
    constexpr int kUserFieldX = 200, kUserFieldY = 110;
    overlay.Touch(kUserFieldX, kUserFieldY, true);
    // The finger stays down for ten frames, more than the six a click needs to show, and
    // kClickFrames + 2 frames follow the lift. Had the login page taken part of this touch as a
    // press of its own, a text entry would lie on the stack by then.
    overlay.Frames(10);
    overlay.Touch(kUserFieldX, kUserFieldY, false);
    overlay.Frames(OverlayHarness::kClickFrames + 2);
    EXPECT_EQ(overlay.State(), Ids{ LOGIN }) << "no text entry for the user name";
}

// The chat server drops her. The press on the disconnect page unwinds to the
// login page; a press on its back button made as that touch lifts, before a
// frame reads the lift, is the login page's own and ends the overlay.
TEST(OverlayDisconnectTest, AfterTheChatDropsTheFirstPressOnTheLoginPageCounts)
{
    OverlayHarness overlay;
    overlay.Open();
    overlay.Push("menu", MENU);
    ASSERT_TRUE(overlay.LogInChat("alice", "PassWord")) << overlay.ChatServer().log();
    // The loss comes through the chat connection here and not through failed requests. The test
    // does not count on a certain frame for it, so it runs frames until the stack shows the
    // screen.
    overlay.ChatServer().Stop();
    ASSERT_TRUE(overlay.FramesUntil([&] {
        return overlay.State() == Ids{ LOGIN, MENU, DISCONNECT };
    })) << ::testing::PrintToString(overlay.log);
    overlay.Touch(240, 160, true);
    overlay.Frames(2);
    ASSERT_EQ(overlay.State(), Ids{ LOGIN });
    constexpr int kBackX = 20, kBackY = 259;
    // No frame may run between these two touches. The lift belongs to the press that unwound, the
    // second touch to the login page; the two frames below hand them over one after the other.
    overlay.Touch(240, 160, false);
    overlay.Touch(kBackX, kBackY, true);
    overlay.Frames(2);
    overlay.Touch(kBackX, kBackY, false);
    EXPECT_TRUE(overlay.Frames(OverlayHarness::kClickFrames + 2)) << "the back button ends the overlay";
}

TEST(OverlayDisconnectTest, ALossOverTheTextEntryRemovesItAndShowsTheScreenBeneath)
{
    OverlayHarness::Options options;
    options.recordDrawing = true;
    OverlayHarness overlay(options);
    overlay.Open();
    auto& menu = overlay.Push("menu", MENU);
    auto& edit = overlay.Push("edit", OrvixState::STATE_EDIT);
    LoseConnection(edit);
    // Drops what was drawn earlier, so that the frame numbers below come from one frame alone.
    overlay.Recording().clear();
    overlay.Frame();
    // The text entry is gone from the stack and not just covered, so the screen painted once
    // beneath the box is the menu.
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU, DISCONNECT }));
    EXPECT_EQ(menu.paints, 1);
    // The menu's back and go buttons, then the box's shade and frame.
    EXPECT_EQ(overlay.FramesDrawn(), (std::vector<int>{ 8, 10, 0, 20 }));
}

TEST(OverlayDisconnectTest, WithoutALoginPageTheUnwindingEndsTheOverlay)
{
    OverlayHarness overlay;
    // Has to come before Open, which builds the first page. The spy carries the MENU id, so the
    // unwinding finds no LOGIN at which to stop and empties the stack.
    overlay.UseSpy(orvix::ScreenKind::Login, "first", MENU);
    overlay.Open();
    auto& friends = overlay.Push("friends", FRIENDS);
    LoseConnection(friends);
    overlay.Frame();
    ASSERT_EQ(overlay.State(), (Ids{ MENU, FRIENDS, DISCONNECT }));
    overlay.Touch(100, 100, true);
    overlay.Frame();
    EXPECT_TRUE(overlay.State().empty());
    EXPECT_TRUE(overlay.Frame());
}

} // namespace
