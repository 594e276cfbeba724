// Rooms hold the chat's client: they may be left and destroyed before or
// after the logout, after a lost connection, after the chat itself, and from
// inside their own callbacks, in any order (the sanitizers watch).
#include "ChatRoomServerTest.h"

#include "Online/TavrixChatRoomList.h"

#include <functional>

namespace chattest {
namespace {

class ChatRoomLifetimeTest : public ChatRoomServerTest
{
protected:
    void SetUp() override
    {
        ChatRoomServerTest::SetUp();
        if (HasFatalFailure())
            return;
        LogInAlice();
        lobby = CreateLobby();
        bob = JoinBob(kLobby);
    }

    // Bob sees alice go from the lobby.
    bool AliceLeft()
    {
        return Pump([&] { return bob->Received("room-presence lobby alice 5"); }, { bob.get() });
    }

    std::unique_ptr<orvix::TavrixChatRoom> lobby;
    std::unique_ptr<testsupport::XmppPeer> bob;
};

TEST_F(ChatRoomLifetimeTest, ARoomDestroyedWhileLoggedInLeaves)
{
    lobby.reset();
    EXPECT_TRUE(AliceLeft());
    chat->Logout();
}

TEST_F(ChatRoomLifetimeTest, ARoomLeftWhileLoggedInCanJoinAgain)
{
    lobby->Leave();
    EXPECT_FALSE(lobby->IsJoined());
    EXPECT_TRUE(AliceLeft());
    lobby->Join();
    EXPECT_TRUE(
        Pump([&] { return Count(std::string("OnChatRoomPresence ") + kLobby + " alice 1") == 2; }, { bob.get() }));
}

TEST_F(ChatRoomLifetimeTest, RoomsOutliveTheLogoutLeftOrNot)
{
    const std::unique_ptr<orvix::TavrixChatRoom> park(chat->CreateChatRoom("park", "alice"));
    chat->Logout();
    EXPECT_FALSE(lobby->IsJoined());
    EXPECT_FALSE(park->IsJoined());
    EXPECT_TRUE(AliceLeft()) << "the stream's end takes alice out";
    lobby->Leave();
    lobby->Join();
    EXPECT_EQ(lobby->SendChatMessage("nobody hears"), 1);
    EXPECT_EQ(lobby->Invite("bob", "r"), 0);
    lobby.reset();
    // And a new login leaves the old rooms alone.
    LogInAlice();
}

TEST_F(ChatRoomLifetimeTest, RoomsOutliveALostConnection)
{
    server.Stop();
    ASSERT_TRUE(Pump([&] { return !chat->IsLoggedIn(); }));
    lobby->Leave();
    EXPECT_FALSE(lobby->IsJoined());
    lobby.reset();
    chat->Logout();
}

TEST_F(ChatRoomLifetimeTest, AListOfRoomsOutlivesTheLogoutAndTheChat)
{
    orvix::TavrixChatRoomList rooms;
    rooms.Add(kLobby, lobby.release());
    for (const char* name : { "park", "yard" }) {
        orvix::TavrixChatRoom* room = chat->CreateChatRoom(name, "alice");
        ASSERT_NE(room, nullptr);
        rooms.Add(room->GetJID(), room);
    }
    ASSERT_TRUE(Pump([&] { return Saw("OnChatRoomConfigResult yard@conference.test.localhost true"); }));
    chat->Logout();
    for (int index = 0; index < rooms.Count(); ++index)
        EXPECT_FALSE(rooms.Get(index)->IsJoined()) << rooms.Get(index)->GetJID();
    rooms.Remove(kLobby);
    LogInAlice();
    rooms.Add("new", chat->CreateChatRoom("new", "alice"));
    chat.reset();
    rooms.Clear();
}

// An observer that destroys a room from inside the room's own callback.
class DestroyingObserver : public testsupport::RecordingOrvixObserver
{
public:
    std::function<void()> onMessage;

    void OnChatRoomMessage(const char* room, const char* nick, const char* text) override
    {
        RecordingOrvixObserver::OnChatRoomMessage(room, nick, text);
        if (onMessage)
            onMessage();
    }
};

// The library goes on with the room it called from: the room stays, silent,
// until the poll returns, and leaves then.
TEST_F(ChatRoomLifetimeTest, ARoomDestroyedInsideItsOwnCallbackLeavesAfterThePoll)
{
    DestroyingObserver destroying;
    chat->m_roomObserver = &destroying;
    destroying.onMessage = [&] { lobby.reset(); };
    bob->SayInRoom("one");
    bob->SayInRoom("two");
    EXPECT_TRUE(AliceLeft());
    EXPECT_EQ(destroying.events, (std::vector<std::string>{ std::string("OnChatRoomMessage ") + kLobby + " bob one" }));
}

} // namespace
} // namespace chattest
