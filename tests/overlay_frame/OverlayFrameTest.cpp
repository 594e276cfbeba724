// The overlay's entry object: loading, the screen stack and its deferred
// deletions, the waiting pop-up and disconnect screens, and the frame.

#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/OVQView.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateDisconnect.h"
#include "Online/TavrixChat.h"
#include "System/COrvixASprite.h"
#include "System/COrvixFont.h"
#include "System/StringManager.h"
#include "packkit/OverlayPackWriter.h"
#include "platform/views/ActivityIndicator.h"
#include "support/OverlayHarness.h"
#include "support/OverlaySpyPopup.h"
#include "support/StreamCapture.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using orvix::OrvixState;
using testsupport::OverlayHarness;
using testsupport::OverlayLog;
using Ids = std::vector<int>;
using Names = std::vector<std::string>;

constexpr int LOGIN = OrvixState::STATE_LOGIN;
constexpr int MENU = OrvixState::STATE_MENU;
constexpr int CHAT = OrvixState::STATE_CHAT;
constexpr int FRIENDS = OrvixState::STATE_FRIENDS;
constexpr int DISCONNECT = OrvixState::STATE_DISCONNECT;

// The lines of the log that begin with the prefix, from index from on.
OverlayLog Lines(const OverlayLog& log, const std::string& prefix, size_t from = 0)
{
    OverlayLog lines;
    // A line shorter than the prefix does not match, since compare shortens the range to the
    // line's end. A start past the end gives an empty list.
    for (size_t i = from; i < log.size(); ++i)
        if (log[i].compare(0, prefix.size(), prefix) == 0)
            lines.push_back(log[i]);
    return lines;
}

TEST(OverlayLoadingTest, TheFirstFrameLoadsEverythingAndPushesTheLoginPage)
{
    OverlayHarness overlay;
    // Create only builds the object; fonts, sprites and texts load in the first Frame, which the
    // test therefore runs itself instead of calling Open.
    orvix::COrvix& orvix = overlay.Create();
    EXPECT_EQ(orvix::g_pOrvixInstance, &orvix);
    EXPECT_TRUE(orvix::OVQActivityIndicator().isSpinning()) << "shown until the first frame has loaded";
    EXPECT_EQ(orvix.GetGraphics(), nullptr) << "nothing loads before the first frame";

    EXPECT_FALSE(overlay.Frame());
    EXPECT_FALSE(orvix::OVQActivityIndicator().isSpinning());
    EXPECT_EQ(overlay.State(), Ids{ LOGIN });
    for (int font = 0; font < orvix::COrvix::kFontCount; ++font)
        EXPECT_GT(orvix.GetFont(font)->GetSprite()->GetFrameCount(), 0) << font;
    EXPECT_EQ(orvix.GetFont(0)->GetCharSpacing(), -2);
    EXPECT_EQ(orvix.GetFont(7)->GetCharSpacing(), -4);
    EXPECT_EQ(orvix.GetFont(11)->GetCharSpacing(), -3);
    // An index past the last font answers null. The loop above needs a sprite behind each index
    // below kFontCount, so raising that count past 14 breaks this line too.
    EXPECT_EQ(orvix.GetFont(14), nullptr);
    EXPECT_EQ(orvix.GetASprite(0)->GetFrameCount(), testsupport::OverlayPlaceholderPacks::kMenuFrames);
    EXPECT_EQ(orvix.GetASprite(1)->GetFrameCount(), testsupport::OverlayPlaceholderPacks::kFlagFrames);
    EXPECT_EQ(orvix.GetASprite(2), nullptr);
    EXPECT_NE(orvix.GetImageByName("font.gtx"), nullptr) << "the fonts share their atlas";
    EXPECT_STREQ(orvix::GetString(22, -1), "S22");
    // The back button's picture, which its frame places (at the origin here).
    EXPECT_EQ(overlay.MenuFrameAt(5, 5), 8);

    // Closing must clear the global instance pointer, or code that reaches the overlay through it
    // would use a deleted object.
    overlay.Close();
    EXPECT_EQ(orvix::g_pOrvixInstance, nullptr);
}

TEST(OverlayLoadingTest, AnEmptyBundleStartsWithUnknownTexts)
{
    OverlayHarness overlay(OverlayHarness::Options{ false, false, 0 });
    // The packs are read while the overlay opens, so the capture has to enclose Open to see the
    // refusals.
    const testsupport::Printed printed = testsupport::PrintedBy([&] { overlay.Open(); });
    for (const char* pack : { "ovq_font.pak", "ovq_res.pak", "ovq_str.pak" })
        EXPECT_NE(printed.err.find(std::string("pack ") + pack + " refused: it cannot be opened"), std::string::npos)
            << pack << ":\n"
            << printed.err;
    orvix::COrvix& orvix = overlay.overlay();
    EXPECT_EQ(overlay.State(), Ids{ LOGIN });
    // A text that cannot be looked up shows as "?", so the page builds its buttons without the
    // string pack.
    EXPECT_STREQ(orvix.GetCurState()->GetMenu()->GetItem(0)->GetTitle(), "?");
    EXPECT_EQ(orvix.GetASprite(0)->GetFrameCount(), 0);
    // Frame answers true once the overlay wants to end; three times false means it keeps running
    // without its packs.
    EXPECT_FALSE(overlay.Frames(3));
    // The back button keeps a zone without its picture, and leaves.
    overlay.Tap(14, 253);
    EXPECT_TRUE(overlay.Frame());
}

// A damaged "ovq_res.pak" is named with what is wrong, and each button
// still shows as a plain box where it takes touches: back leaves.
TEST(OverlayLoadingTest, ADamagedResourcePackIsNamedAndItsBackButtonStillLeaves)
{
    using R = testsupport::RecordingOverlayGraphics;
    // One pack serves both cases. Its first 20 bytes alone break off inside the record table; as a
    // whole the table can be read, and the fault shows only when the sprite in it is parsed.
    packkit::OverlayPackWriter junk;
    junk.add("menu.bsprite", std::string("junk"));
    junk.add("menu.gtx", std::string("junk"));
    const std::vector<uint8_t> bytes = junk.bytes();
    const struct
    {
        const char* what;
        std::string pack;
        std::string reason;
    } cases[] = {
        { "cut short", std::string(bytes.begin(), bytes.begin() + 20), "its record table does not fit the file" },
        { "with junk records", std::string(bytes.begin(), bytes.end()), "its sprite \"menu\" cannot be read" },
    };
    for (const auto& c : cases) {
        OverlayHarness overlay(OverlayHarness::Options{ true, true, 0 });
        // Replaces the harness's pack before Open, since the packs are read during loading.
        overlay.bundle.write("ovq_res.pak", c.pack);
        testsupport::OutputCapture output;
        overlay.Open();
        // Joins both streams, so the test does not depend on which of them carries the message.
        const std::string logged = output.out.take() + output.err.take();
        EXPECT_NE(logged.find("\"ovq_res.pak\" is damaged: " + c.reason +
                              "; the overlay shows without its pictures, its buttons as plain boxes"),
                  std::string::npos)
            << c.what << ":\n"
            << logged;
        // Leaves only the next frame's calls to search for the box.
        overlay.Recording().clear();
        EXPECT_FALSE(overlay.Frame());
        const auto& calls = overlay.Recording().calls;
        EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                                [](const R::Call& call) {
                                    return call.kind == R::RECT && call.x == 12 && call.y == 251 && call.w == 62 &&
                                        call.h == 44 && call.colour == 0xFF0000FF;
                                }))
            << c.what << ": the back button as a plain box";
        // The middle of the box found above: 12 + 62 / 2 = 43 and 251 + 44 / 2 = 273. What is
        // drawn and what takes the touch must be the same area.
        overlay.Tap(43, 273);
        EXPECT_TRUE(overlay.Frame()) << c.what << ": back ends the overlay";
    }
}

TEST(OverlayLoadingTest, AMissingPackEmptiesOnlyWhatItHolds)
{
    // Each round starts a new overlay with one pack removed. The comparisons below expect content
    // exactly when the missing pack is another one, so a loss that spreads to a second pack's
    // content fails as well.
    for (const std::string pack : { "ovq_font.pak", "ovq_res.pak", "ovq_str.pak" }) {
        OverlayHarness overlay;
        ASSERT_TRUE(std::filesystem::remove(overlay.bundle.file(pack))) << pack;
        const testsupport::Printed printed = testsupport::PrintedBy([&] { overlay.Open(); });
        EXPECT_NE(printed.err.find("pack " + pack + " refused: it cannot be opened"), std::string::npos)
            << pack << ":\n"
            << printed.err;
        orvix::COrvix& orvix = overlay.overlay();
        const orvix::COrvixASprite* glyphs = orvix.GetFont(0)->GetSprite();
        // A font without its pack may have no sprite or one without frames; both count as empty
        // here.
        EXPECT_EQ(glyphs && glyphs->GetFrameCount() > 0, pack != "ovq_font.pak") << pack;
        EXPECT_EQ(orvix.GetASprite(0)->GetFrameCount() > 0, pack != "ovq_res.pak") << pack;
        EXPECT_STREQ(orvix::GetString(22, -1), pack == "ovq_str.pak" ? "?" : "S22") << pack;
        EXPECT_FALSE(overlay.Frames(2)) << pack;
        EXPECT_EQ(overlay.State(), Ids{ LOGIN }) << pack;
    }
}

TEST(OverlayLoadingTest, ClosedBeforeItsFirstFrameTheIndicatorGoes)
{
    OverlayHarness overlay;
    // Starts the activity indicator, which the first frame would normally stop. With no frame run,
    // Close has to stop it.
    overlay.Create();
    overlay.Close();
    EXPECT_FALSE(orvix::OVQActivityIndicator().isSpinning());
}

// Opens the overlay before each test, so the login page already lies at the bottom of the stack
// and counts as one screen. The orvix pointer is only borrowed; the harness owns the object and
// must stay open while the pointer is used.
class OverlayStackTest : public ::testing::Test
{
protected:
    void SetUp() override { orvix = &overlay.Open(); }

    OverlayHarness overlay;
    orvix::COrvix* orvix = nullptr;
};

TEST_F(OverlayStackTest, TheTwentiethPushIsRefusedAndItsScreenDeleted)
{
    // The login page is the first screen, so these eighteen pushes bring the stack to nineteen,
    // the most it takes.
    for (int i = 2; i <= 19; ++i)
        overlay.Push("s" + std::to_string(i), MENU);
    ASSERT_EQ(overlay.State().size(), 19u);
    testsupport::OutputCapture printed;
    // The push takes ownership even when it refuses: the log shows the screen deleted. The caller
    // must neither delete nor use it afterwards.
    auto* refused = new testsupport::OverlaySpyScreen(orvix, "refused", MENU, overlay.log);
    EXPECT_EQ(orvix->PushOrvixState(refused), 0);
    EXPECT_EQ(printed.out.take(), "Too more game state! Push failed!\n");
    EXPECT_EQ(printed.err.take(), "");
    EXPECT_EQ(overlay.State().size(), 19u);
    EXPECT_EQ(Lines(overlay.log, "refused"), OverlayLog{ "refused deleted" });
    EXPECT_EQ(orvix::OrvixState::m_gl_chat->m_observer, orvix->GetCurState()) << "the top observes again";
}

TEST_F(OverlayStackTest, PopsOfAFrameAreDeletedTogetherAtTheNextAndTheNewTopHearsOfEach)
{
    overlay.Push("A", MENU);
    overlay.Push("B", FRIENDS);
    overlay.Push("C", CHAT);
    overlay.log.clear();
    // The argument decides whether the new top also hears a switch. Popping C with true gives B a
    // cancel and a switch; popping B with false gives A the cancel alone.
    EXPECT_EQ(orvix->PopOrvixState(true), 1);
    EXPECT_EQ(orvix->PopOrvixState(false), 1);
    // Screens that are not spies appear by their state number, so "state 4" is the login page.
    EXPECT_EQ(overlay.Screens(), (Names{ "state 4", "A" }));
    EXPECT_EQ(overlay.log, (OverlayLog{ "B cancel", "B switch", "A cancel" })) << "nothing deleted yet";
    EXPECT_EQ(orvix::OrvixState::m_gl_chat->m_observer, orvix->GetCurState());

    overlay.log.clear();
    // The next frame deletes both together, B before C, although C was popped first. Until then a
    // popped screen is still a valid object, so code running inside it can return.
    overlay.Frame();
    EXPECT_EQ(overlay.log, (OverlayLog{ "B deleted", "C deleted" }));
}

TEST_F(OverlayStackTest, APopOnAnEmptyStackIsRefused)
{
    // Takes the login page, the only screen there is, so the second pop finds nothing and answers
    // 0.
    EXPECT_EQ(orvix->PopOrvixState(false), 1);
    EXPECT_EQ(orvix->PopOrvixState(false), 0);
    EXPECT_EQ(orvix->GetCurState(), nullptr);
}

TEST_F(OverlayStackTest, AScreenPoppedAndReplacedInOneFrameIsStillDeleted)
{
    overlay.Push("A", MENU);
    overlay.log.clear();
    // The push that follows fills the place A has just left. A's deferred deletion must not depend
    // on that place, or A would leak.
    orvix->PopOrvixState(false);
    overlay.Push("B", FRIENDS);
    EXPECT_EQ(overlay.Screens(), (Names{ "state 4", "B" }));
    overlay.Frame();
    EXPECT_EQ(Lines(overlay.log, "A"), OverlayLog{ "A deleted" });
    // Refused with 0 like a push on a full stack, but this screen must not be deleted, since it is
    // still the top.
    EXPECT_EQ(orvix->PushOrvixState(orvix->GetCurState()), 0) << "a screen is on the stack once";
    EXPECT_EQ(overlay.Screens(), (Names{ "state 4", "B" }));
}

TEST_F(OverlayStackTest, AnEmptyStackEndsTheOverlayWithoutDrawing)
{
    auto& menu = overlay.Push("menu", MENU);
    overlay.Frame();
    EXPECT_EQ(menu.paints, 1);
    // Two pops, one for the menu and one for the login page, leave the stack empty.
    orvix->PopOrvixState(false);
    orvix->PopOrvixState(false);
    // Paints the screen blue by hand. If the ending frame cleared or drew anything there, the
    // pixel read back would no longer be blue.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(overlay.Frame());
    uint8_t pixel[4] = {};
    glReadPixels(160, 240, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(std::vector<int>(pixel, pixel + 4), (std::vector<int>{ 0, 0, 255, 255 }));
    EXPECT_TRUE(overlay.Frame()) << "the flag stays";
}

TEST_F(OverlayStackTest, OnlyTheTopScreenRunsAndIsDrawnEachFrame)
{
    auto& below = overlay.Push("below", MENU);
    auto& top = overlay.Push("top", FRIENDS);
    overlay.Frames(3);
    EXPECT_EQ(top.frames, 3);
    EXPECT_EQ(top.paints, 3);
    EXPECT_EQ(below.frames, 0);
    EXPECT_EQ(below.paints, 0);
    // Ends the overlay although three screens are still on the stack; the next frame reports it.
    orvix->TerminateGame();
    EXPECT_TRUE(overlay.Frame());
}

TEST_F(OverlayStackTest, TouchesReachTheTopScreenInOverlayCoordinates)
{
    // Both orientations must hand over the same coordinates. The second round pushes its spy over
    // the first one, which then hears nothing.
    for (const bool right : { false, true }) {
        orvix->SetOrientation(right ? 1 : 0);
        EXPECT_EQ(orvix::ovq_isLandscapeRight, right);
        auto& spy = overlay.Push(right ? "right" : "left", MENU);
        overlay.log.clear();
        overlay.Touch(100, 40, true);
        overlay.Frame();
        overlay.Touch(110, 45, true);
        overlay.Frame();
        overlay.Touch(110, 45, false);
        overlay.Frame();
        const std::string name = spy.name();
        // A held event carries the position of the sample before it. The finger is at 110, 45 in
        // the second frame, yet event 3 still says 100 40; the release then brings 110 45.
        EXPECT_EQ(overlay.log,
                  (OverlayLog{ name + " event 1 100 40", name + " event 3 100 40", name + " event 2 110 45" }));
    }
}

// Only the last sample before a frame counts, but a lift is never lost to
// the press after it: that frame hands over the lift, the next the press.
TEST_F(OverlayStackTest, ALiftAndAPressBeforeOneFrameComeAsTheReleaseThenThePress)
{
    overlay.Push("spy", MENU);
    overlay.log.clear();
    overlay.Touch(100, 40, true);
    overlay.Frame();
    overlay.Touch(100, 40, false);
    // No frame runs between the lift and this press. The three frames below then deliver the
    // release at 100, 40, the press at 200, 60 and a held event, in that order.
    overlay.Touch(200, 60, true);
    overlay.Frames(3);
    EXPECT_EQ(overlay.log,
              (OverlayLog{ "spy event 1 100 40", "spy event 2 100 40", "spy event 1 200 60", "spy event 3 200 60" }));
}

TEST_F(OverlayStackTest, GetChatStateFindsTheChatScreenAtAnyDepth)
{
    // With no chat screen on the stack the answer is null, which callers have to expect.
    overlay.Push("menu", MENU);
    EXPECT_EQ(orvix->GetChatState(), nullptr);
    auto& chat = overlay.Push("chat", CHAT);
    overlay.Push("friends", FRIENDS);
    overlay.Push("profile", OrvixState::STATE_PROFILE);
    // Two screens lie over the chat by now, so looking at the top alone would miss it.
    EXPECT_EQ(orvix->GetChatState(), &chat);
}

// Adds spy pop-ups to the open overlay. From SetUp on, an invitation builds an OverlaySpyPopup,
// which the cast in Invite relies on.
class OverlayPendingTest : public OverlayStackTest
{
protected:
    void SetUp() override
    {
        OverlayStackTest::SetUp();
        overlay.UseSpyPopup();
    }
    // Delivers an invitation to the given screen and returns the pop-up the overlay then holds as
    // pending, or null when there is none or it is no spy. The overlay owns the pop-up, so the
    // pointer is good only until it closes.
    testsupport::OverlaySpyPopup* Invite(OrvixState& at, const char* room)
    {
        at.OnChatRoomInvitation(room, "bob", "hi", "pw");
        return dynamic_cast<testsupport::OverlaySpyPopup*>(orvix->GetPendingInvitation());
    }
};

TEST_F(OverlayPendingTest, AnInvitationPopUpWaitsForAnIdleTopAndNeverCoversItself)
{
    // The last argument makes the screen busy, which holds the pop-up back until the flag is
    // cleared below.
    auto& menu = overlay.Push("menu", MENU, true);
    auto* popup = Invite(menu, "r1@conference");
    ASSERT_NE(popup, nullptr);
    overlay.Frames(2);
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU })) << "the menu is busy";

    menu.busy = false;
    overlay.log.clear();
    overlay.Frame();
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU, OrvixState::STATE_CHAT_INVITATION }));
    EXPECT_EQ(orvix::OrvixState::m_gl_chat->m_observer, popup) << "the pop-up observes the service";
    // The pop-up is the top screen now and receives the invitation itself. It adds the room to its
    // own list, so there is still one pop-up, with two invitations.
    Invite(*popup, "r2@conference");
    overlay.Frames(2);
    EXPECT_EQ(overlay.State().size(), 3u) << "not pushed over itself";
    EXPECT_EQ(popup->invitations(), (std::vector<std::string>{ "r1@conference bob hi", "r2@conference bob hi" }));

    overlay.Tap(200, 200); // the spy pop-up closes on a press
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU }));
    EXPECT_EQ(orvix->GetPendingInvitation(), nullptr) << "a deleted pop-up is forgotten";
}

TEST_F(OverlayPendingTest, AfterADeferredPopThePopUpLiesOverTheNewTop)
{
    overlay.Push("menu", MENU);
    auto& friends = overlay.Push("friends", FRIENDS, true);
    Invite(friends, "r@conference");
    // The busy friends page leaves before a frame runs. The pop-up is placed only in the frame,
    // over the menu, and must not be told of a screen that is about to be deleted.
    orvix->PopOrvixState(false);
    overlay.log.clear();
    overlay.Frames(2);
    EXPECT_EQ(Lines(overlay.log, "popup"), OverlayLog{ "popup over menu" }) << "told after the pop alone";
    EXPECT_EQ(overlay.Screens(), (Names{ "state 4", "menu", "state 10" }));
}

TEST_F(OverlayPendingTest, ADisconnectGoesOverABusyTopButNotOverAnotherAndDrawsTheTopItFinds)
{
    auto& menu = overlay.Push("menu", MENU, true);
    auto& friends = overlay.Push("friends", FRIENDS, true);
    // Built over the friends page, which is popped before the frame. The push has to point the
    // screen at the new top, the menu; otherwise it would paint a deleted screen beneath its box.
    auto* disconnect = new orvix::OrvixStateDisconnect(orvix, &friends);
    orvix->SetPendingDisconnect(disconnect);
    orvix->PopOrvixState(false); // the friends page leaves before the push
    overlay.Frame();
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU, DISCONNECT }));
    EXPECT_EQ(orvix->GetPendingDisconnect(), nullptr);
    EXPECT_EQ(disconnect->GetUnderlyingState(), &menu);
    EXPECT_EQ(menu.paints, 1) << "drawn beneath the message box";

    // While a disconnect screen is on top, the second one stays in the pending slot through both
    // frames, so the stack does not grow.
    auto* second = new orvix::OrvixStateDisconnect(orvix, &menu);
    orvix->SetPendingDisconnect(second);
    overlay.Frames(2);
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU, DISCONNECT }));
    EXPECT_EQ(orvix->GetPendingDisconnect(), second) << "waiting; the overlay deletes it at the end";
}

} // namespace
