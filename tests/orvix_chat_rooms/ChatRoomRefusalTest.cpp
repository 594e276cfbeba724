// Room operations the chat refuses: before the login, and for texts that
// do not fit what the room operations carry. A refusal sends nothing.
#include "ChatRoomServerTest.h"

#include <functional>

namespace chattest {
namespace {

// Takes the room made, if any, and tells whether there was none.
bool Refused(orvix::TavrixChatRoom* made)
{
    const std::unique_ptr<orvix::TavrixChatRoom> room(made);
    return !room;
}

TEST_F(ChatRoomServerTest, RoomOperationsWaitForTheLogin)
{
    EXPECT_TRUE(Refused(chat->CreateChatRoom("lobby", "alice")));
    EXPECT_TRUE(Refused(chat->AcceptRoomInvitation(kLobby, "alice")));
    EXPECT_EQ(chat->RejectRoomInvitation(kLobby, "bob", "alice"), 0);
    EXPECT_EQ(chat->DiscoverRooms(), 0);
    EXPECT_EQ(traces.count("[TavrixChat] room refused: not logged in\n"), 3u);

    LogInAlice();
    chat->Logout();
    EXPECT_TRUE(Refused(chat->CreateChatRoom("lobby", "alice")));
    EXPECT_EQ(chat->DiscoverRooms(), 0);
}

TEST_F(ChatRoomServerTest, TextsBeyondTheirLimitsAreRefusedAndSendNothing)
{
    LogInAlice();
    const auto lobby = CreateLobby();
    const std::string long64(64, 'n');
    const std::string user113(113, 'u'); // with "@test.localhost", a JID of 128 bytes
    const std::string room64 = std::string(38, 'r') + "@conference.test.localhost";
    ASSERT_EQ(room64.size(), 64u);
    const std::pair<const char*, std::function<bool()>> refusals[] = {
        { "name of 64", [&] { return Refused(chat->CreateChatRoom(long64.c_str(), "alice")); } },
        { "nick of 64", [&] { return Refused(chat->CreateChatRoom("park", long64.c_str())); } },
        { "empty name", [&] { return Refused(chat->CreateChatRoom("", "alice")); } },
        { "no nick", [&] { return Refused(chat->CreateChatRoom("park", nullptr)); } },
        { "empty nick", [&] { return Refused(chat->CreateChatRoom("park", "")); } },
        { "room of 64", [&] { return Refused(chat->AcceptRoomInvitation(room64.c_str(), "alice")); } },
        { "empty room", [&] { return Refused(chat->AcceptRoomInvitation("", "alice")); } },
        { "accepting nick of 64", [&] { return Refused(chat->AcceptRoomInvitation(kPark, long64.c_str())); } },
        { "declined room of 64", [&] { return chat->RejectRoomInvitation(room64.c_str(), "bob", "alice") == 0; } },
        { "inviter of 64", [&] { return chat->RejectRoomInvitation(kPark, long64.c_str(), "alice") == 0; } },
        { "no inviter", [&] { return chat->RejectRoomInvitation(kPark, nullptr, "alice") == 0; } },
        { "invitee JID of 128", [&] { return lobby->Invite(user113.c_str(), "r") == 0; } },
        { "no invitee", [&] { return lobby->Invite(nullptr, "r") == 0; } },
    };
    const long sent = Sent();
    for (const auto& refusal : refusals)
        EXPECT_TRUE(refusal.second()) << refusal.first;
    EXPECT_EQ(Sent(), sent);

    // Just below the limits.
    const std::string name63(63, 'n');
    const std::unique_ptr<orvix::TavrixChatRoom> room63(chat->CreateChatRoom(name63.c_str(), name63.c_str()));
    EXPECT_NE(room63, nullptr);
    EXPECT_EQ(lobby->Invite(user113.substr(1).c_str(), "r"), 1);
    EXPECT_EQ(Sent(), sent + 2);
}

TEST_F(ChatRoomServerTest, ARoomTextWithoutADomainNamesTheRoomWhole)
{
    LogInAlice();
    const std::unique_ptr<orvix::TavrixChatRoom> room(chat->AcceptRoomInvitation("Lobby", "Alice"));
    ASSERT_NE(room, nullptr);
    EXPECT_STREQ(room->GetName(), "lobby");
    EXPECT_STREQ(room->GetJID(), "lobby");
}

} // namespace
} // namespace chattest
