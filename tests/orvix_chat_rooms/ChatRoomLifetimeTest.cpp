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

// An observer that destroys a room from inside the callback that reports
// the trigger event.
class DestroyingObserver : public testsupport::RecordingOrvixObserver
{
public:
    DestroyingObserver(std::string trigger, std::unique_ptr<orvix::TavrixChatRoom>& room)
        : m_trigger(std::move(trigger)), m_room(room)
    {
    }

    void OnChatRoomMessage(const char* room, const char* nick, const char* text) override
    {
        RecordingOrvixObserver::OnChatRoomMessage(room, nick, text);
        DestroyOnTrigger();
    }
    void OnChatRoomPresence(const char* room, const char* nick, int kind) override
    {
        RecordingOrvixObserver::OnChatRoomPresence(room, nick, kind);
        DestroyOnTrigger();
    }
    void OnChatRoomConfigResult(const char* room, bool success) override
    {
        RecordingOrvixObserver::OnChatRoomConfigResult(room, success);
        DestroyOnTrigger();
    }

private:
    void DestroyOnTrigger()
    {
        if (events.back() == m_trigger)
            m_room.reset();
    }

    std::string m_trigger;
    std::unique_ptr<orvix::TavrixChatRoom>& m_room;
};

// The library goes on with the room it called from, and may hold more of the
// room's stanzas from the same read: the room stays, silent, until the poll
// returns, and leaves then.
TEST_F(ChatRoomLifetimeTest, ARoomDestroyedInsideItsMessageCallbackLeavesAfterThePoll)
{
    const std::string trigger = std::string("OnChatRoomMessage ") + kLobby + " bob one";
    DestroyingObserver destroying(trigger, lobby);
    chat->m_roomObserver = &destroying;
    bob->SayInRoom("one");
    bob->SayInRoom("two");
    // Both wait for alice's next poll.
    ASSERT_TRUE(
        testsupport::PumpWhile([&] { return !bob->Received("room-message lobby bob two"); }, [&] { bob->Poll(); }));
    EXPECT_TRUE(AliceLeft());
    EXPECT_EQ(destroying.events, (std::vector<std::string>{ trigger }));
}

TEST_F(ChatRoomLifetimeTest, ARoomDestroyedInsideItsPresenceCallbackLeavesAfterThePoll)
{
    const std::string trigger = std::string("OnChatRoomPresence ") + kLobby + " bob 3";
    DestroyingObserver destroying(trigger, lobby);
    chat->m_roomObserver = &destroying;
    bob->SetRoomPresence(gloox::Presence::Away);
    bob->SayInRoom("after");
    EXPECT_TRUE(AliceLeft());
    EXPECT_EQ(destroying.events, (std::vector<std::string>{ trigger }));
}

TEST_F(ChatRoomLifetimeTest, ARoomDestroyedInsideItsConfigurationCallbackLeavesAfterThePoll)
{
    std::unique_ptr<orvix::TavrixChatRoom> park(chat->CreateChatRoom("park", "alice"));
    const std::string trigger = std::string("OnChatRoomConfigResult ") + kPark + " true";
    DestroyingObserver destroying(trigger, park);
    chat->m_roomObserver = &destroying;
    ASSERT_TRUE(Pump([&] { return park == nullptr; }));
    bob->JoinRoom(kPark, "bob");
    EXPECT_TRUE(Pump([&] { return bob->Received("room-presence park bob 0"); }, { bob.get() }));
    // Alice's leave and bob's join travel on two connections: bob may still see
    // her come in, but then also go.
    const std::string aliceGone = "room-presence park alice " + std::to_string(gloox::Presence::Unavailable);
    EXPECT_TRUE(!bob->Received("room-presence park alice 0") ||
                Pump([&] { return bob->Received(aliceGone); }, { bob.get() }))
        << "alice has left";
}

} // namespace
} // namespace chattest
