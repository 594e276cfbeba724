// The chat-invitation pop-up over the logged-in overlay: the newest
// invitation asked first, refusals and acceptances on the chat server, the
// hand-over to a fresh pop-up, the eight-room notice and game invitations.
#include "support/ChatFixture.h"

#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/COrvixMessageBox.h"

#include <functional>

namespace chattest {
namespace {

using Popup = OrvixStateChatInvitation;

constexpr logintest::Point kRefuse{ 138, 245 };
constexpr logintest::Point kAccept{ 345, 245 };

class InvitationTest : public ChatTest
{
protected:
    // An invitation as the chat layer hands it to the top screen.
    void Invite(const std::string& room, const std::string& invitor = "bob")
    {
        // The invitation goes to whichever screen is on top, so the same helper reaches the menu,
        // the pop-up or the chat depending on the moment.
        overlay.overlay().GetCurState()->OnChatRoomInvitation(Room(room).c_str(), invitor.c_str(), "come", "");
    }
    Popup* Top() { return dynamic_cast<Popup*>(overlay.overlay().GetCurState()); }
    Popup* Pending() { return dynamic_cast<Popup*>(overlay.overlay().GetPendingInvitation()); }
    std::string Shown()
    {
        // Gives the room being asked about and how many invitations wait, as in b-room 2; the top
        // index counts from zero, so one is added.
        Popup* popup = Top();
        const Popup::InvitorInfo* info = popup ? popup->GetInvitation(popup->GetTop()) : nullptr;
        return info ? info->room + " " + std::to_string(popup->GetTop() + 1) : "(none)";
    }
    OrvixStateChat* OpenChatScreen() { return dynamic_cast<OrvixStateChat*>(overlay.overlay().GetChatState()); }
    // Bob's real invitation to his room.
    void BobInvites(const std::string& room)
    {
        bob->JoinRoom(Room(room), "bob");
        // Bob invites once the server has confirmed the room's configuration; inviting earlier
        // would race with the room's creation.
        ASSERT_TRUE(Until([&] { return bob->Received("room-config " + room + " 1"); }))
            << ::testing::PrintToString(bob->events);
        bob->Invite("alice@test.localhost", "come");
    }
};

TEST_F(InvitationTest, TheNewestIsAskedARefusalReachesTheInvitorAndAnAcceptanceOpensTheChat)
{
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_NO_FATAL_FAILURE(ConnectBob());
    Invite("a-room");
    Invite("b-room");
    ASSERT_NO_FATAL_FAILURE(BobInvites("c-room"));
    // The third invitation travels through the chat server and so arrives some frames later; the
    // two before it were handed over directly.
    ASSERT_TRUE(Until([&] { return Shown() == Room("c-room") + " 3"; })) << Shown();
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU, POPUP }));

    overlay.Tap(kRefuse.x, kRefuse.y);
    EXPECT_EQ(Shown(), Room("b-room") + " 2");
    EXPECT_TRUE(Until([&] {
        return std::any_of(bob->events.begin(), bob->events.end(),
                           [](const std::string& line) { return line.rfind("room-decline c-room alice", 0) == 0; });
    })) << ::testing::PrintToString(bob->events);

    // Kept because this pop-up survives the acceptance beneath the chat and is checked again once
    // it has left the top.
    Popup* first = Top();
    overlay.Tap(kAccept.x, kAccept.y);
    // Accepting b-room while a-room still waits opens the chat and moves a-room into a new pop-up
    // above it, leaving the first one empty with a top of -1.
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU, POPUP, CHAT, POPUP }));
    EXPECT_EQ(Shown(), Room("a-room") + " 1");
    EXPECT_EQ(first->GetTop(), -1);
    EXPECT_EQ(Pending(), first) << "invitations from now on wait below the chat";
    ASSERT_NE(OpenChatScreen(), nullptr);
    EXPECT_STREQ(OpenChatScreen()->GetCurRoom()->GetName(), "b-room");

    // The fresh pop-up goes; the pending one stays named.
    overlay.Tap(kRefuse.x, kRefuse.y);
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU, POPUP, CHAT }));
    overlay.Frames(2);
    EXPECT_EQ(Pending(), first);
    // The chat is on top now and passes the invitation down to the pending pop-up, whose top goes
    // from -1 to 0.
    Invite("d-room");
    EXPECT_EQ(first->GetTop(), 0);
    // It is asked when the chat closes, over the screen beneath it.
    OpenChatScreen()->OnMenuItemClicked(OrvixStateChat::ITEM_EXIT);
    OpenChatScreen()->OnMenuItemClicked(OrvixStateChat::ITEM_YES);
    overlay.Frames(2);
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU, POPUP }));
    EXPECT_EQ(Shown(), Room("d-room") + " 1");
    EXPECT_EQ(first->GetLastState(), overlay.overlay().GetStateAt(2));
    // Refusing the last invitation empties the pop-up, and after the next frame it is off the
    // stack of screens.
    overlay.Tap(kRefuse.x, kRefuse.y);
    overlay.Frame();
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU }));
}

TEST_F(InvitationTest, AnAcceptanceJoinsTheOpenChatOrRefusesWithEightRooms)
{
    ASSERT_NO_FATAL_FAILURE(OpenChat());
    // A room the chat has: nothing joined.
    Invite("1-alice");
    overlay.Frame();
    ASSERT_EQ(Shown(), Room("1-alice") + " 1");
    overlay.Tap(kAccept.x, kAccept.y);
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU, CHAT }));
    EXPECT_EQ(chat->GetRoomCount(), 1);

    Invite("x-room");
    overlay.Frame();
    overlay.Tap(kAccept.x, kAccept.y);
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU, CHAT }));
    EXPECT_EQ(chat->GetRoomCount(), 2);
    EXPECT_EQ(CurrentRoom(), "x-room");

    for (int i = 0; i < 6; ++i)
        chat->OnMenuItemClicked(OrvixStateChat::ITEM_NEW_ROOM);
    ASSERT_EQ(chat->GetRoomCount(), 8);
    Invite("y-room");
    Invite("z-room");
    overlay.Frame();
    overlay.Tap(kAccept.x, kAccept.y);
    ASSERT_TRUE(Top() && Top()->IsNoticeShown());
    EXPECT_STREQ(Top()->GetMessageBox()->GetText(), "S206");
    EXPECT_EQ(chat->GetRoomCount(), 8);
    overlay.Tap(kAccept.x, kAccept.y); // any press moves on
    // Dismissing the notice also drops z-room, so y-room is asked next. It ends the same way
    // through the two taps below, one to accept and one to dismiss its notice.
    EXPECT_EQ(Shown(), Room("y-room") + " 1");
    overlay.Tap(kAccept.x, kAccept.y);
    overlay.Tap(kAccept.x, kAccept.y);
    overlay.Frame();
    EXPECT_EQ(overlay.State(), (Ids{ LOGIN, MENU, CHAT }));
}

// Accepted, a game invitation logs out under the spinner, swallows touches
// and, whatever the answer, hands the invitor to the host and ends.
TEST_F(InvitationTest, AGameInvitationLogsOutAndEndsTheOverlayWhateverTheAnswer)
{
    // The logout's success, its failure and the failure of a different request must all end the
    // overlay; 17 is the logout and 70 the photo request.
    const struct
    {
        const char* name;
        std::function<void(Popup&)> answer;
    } cases[] = {
        { "logged out", [](Popup& p) { p.OnRequestSuccess(17, "", 0); } },
        { "refused", [](Popup& p) { p.OnRequestFailure(17, 3); } },
        { "another failure", [](Popup& p) { p.OnRequestFailure(70, 41); } },
    };
    // The trace is not cleared between the cases, so the expected count grows by one with each.
    size_t handed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Holds back the service's logout answer, so the spinner stays up until the test hands in
        // an answer itself.
        overlay.service.stall(17, "f|17|r|s|");
        ASSERT_NO_FATAL_FAILURE(LogIn());
        Invite("-gameinv-42", "bob@test.localhost");
        overlay.Frame();
        overlay.Tap(kAccept.x, kAccept.y);
        ASSERT_TRUE(Top() && Top()->IsLoggingOut());
        EXPECT_TRUE(overlay.FramesUntil([&] { return Asked(17); }));
        overlay.Tap(kRefuse.x, kRefuse.y);
        EXPECT_TRUE(Top()->IsLoggingOut()) << "touches are swallowed";
        Invite("late-room", "carol"); // the accepted invitor still goes to the host
        overlay.Recording().clear();
        // Frame returns false while the overlay goes on and true once it has ended.
        EXPECT_FALSE(overlay.Frame());
        EXPECT_FALSE(DrawnAt(195).empty()) << "the spinner";
        c.answer(*Top());
        EXPECT_TRUE(overlay.Frame());
        // The host gets bob, without the domain, although carol's invitation came in later.
        EXPECT_EQ(trace.count("[OrvixStateChatInvitation] autoStartGame(2, bob)\n"), ++handed);
    }
}

TEST_F(InvitationTest, AFiftyFirstInvitationIsDropped)
{
    ASSERT_NO_FATAL_FAILURE(LogIn());
    {
        Popup popup(&overlay.overlay(), overlay.overlay().GetCurState());
        // Fills the indexes 0 to 49, so r49 is on top and the next push returns false without
        // moving it.
        for (int i = 0; i < Popup::kMaxInvitations; ++i)
            ASSERT_TRUE(popup.PushInvitation(("r" + std::to_string(i)).c_str(), "bob", "come"));
        EXPECT_FALSE(popup.PushInvitation("late", "bob", "come"));
        EXPECT_EQ(popup.GetTop(), Popup::kMaxInvitations - 1);
        EXPECT_EQ(popup.GetInvitation(popup.GetTop())->room, "r49");
        popup.PopInvitation();
        EXPECT_EQ(popup.GetInvitation(popup.GetTop())->room, "r48");
    }
    // The temporary pop-up is gone by here, so the screen on top registers itself again for the
    // online calls.
    overlay.overlay().GetCurState()->RegisterOnlineObject();
}

TEST_F(InvitationTest, TheInvitorsPhotoIsAskedOnceAndTheDefaultShownOnFailure)
{
    overlay.service.answer(70, "f|70|r|e|3");
    ASSERT_NO_FATAL_FAILURE(LogIn());
    Invite("a-room");
    // Each frame draws afresh: wait for the failure's answer to show.
    overlay.Recording().clear();
    bool shown = false;
    EXPECT_TRUE(overlay.FramesUntil([&] {
        // Once set it stays set, because the recording is cleared on each poll and one frame with
        // the picture is enough.
        shown = shown || !DrawnAt(224).empty();
        overlay.Recording().clear();
        return shown;
    })) << "the default picture";
    // Ten more frames give a repeated request time to appear; the failed one must not be sent
    // again.
    overlay.Frames(10);
    EXPECT_EQ(Requests(), Ids{ 70 });
}

} // namespace
} // namespace chattest
