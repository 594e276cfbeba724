// Room operations the chat refuses: before the login, and for texts that
// do not fit what the room operations carry. A refusal sends nothing.
#include "ChatRoomServerTest.h"

#include <functional>

namespace chattest {
namespace {

// Takes the room made, if any, and tells whether there was none.
bool Refused(orvix::TavrixChatRoom* made)
{
    // Owning the pointer deletes a room that was made against expectation, so a failing check does
    // not leak it.
    const std::unique_ptr<orvix::TavrixChatRoom> room(made);
    return !room;
}

TEST_F(ChatRoomServerTest, RoomOperationsWaitForTheLogin)
{
    EXPECT_TRUE(Refused(chat->CreateChatRoom("lobby", "alice")));
    EXPECT_TRUE(Refused(chat->AcceptRoomInvitation(kLobby, "alice")));
    EXPECT_EQ(chat->RejectRoomInvitation(kLobby, "bob", "alice"), 0);
    EXPECT_EQ(chat->DiscoverRooms(), 0);
    // Four calls but three traces: creating, accepting and rejecting leave this line, while
    // DiscoverRooms only returns 0.
    EXPECT_EQ(traces.count("[TavrixChat] room refused: not logged in\n"), 3u);

    LogInAlice();
    server.Stop();
    // The chat has not been logged out here. Losing the connection alone must bring the refusals
    // back.
    ASSERT_TRUE(Pump([&] { return !chat->IsLoggedIn(); }));
    EXPECT_TRUE(Refused(chat->CreateChatRoom("lobby", "alice"))) << "after the connection ended";
    EXPECT_EQ(chat->DiscoverRooms(), 0);
    chat->Logout();
    EXPECT_TRUE(Refused(chat->AcceptRoomInvitation(kLobby, "alice")));
    EXPECT_EQ(chat->RejectRoomInvitation(kLobby, "bob", "alice"), 0);
    // Three more since the first count: the creation after the lost connection, and the acceptance
    // and rejection after the logout.
    EXPECT_EQ(traces.count("[TavrixChat] room refused: not logged in\n"), 6u);
}

// These are whole trace lines, newline included, because the table test compares them for
// equality.
constexpr char kNameOrNick[] = "[TavrixChat] room refused: a name or nick missing or of 64 characters or more\n";
constexpr char kRoomOrNick[] = "[TavrixChat] room refused: a room or nick missing or of 64 characters or more\n";
constexpr char kRoomInviterOrNick[] =
    "[TavrixChat] room refused: a room, inviter or nick missing or of 64 characters or more\n";
constexpr char kNoRoomJid[] = "[TavrixChat] room refused: no valid room JID and nick\n";
// This line and the next carry the room's prefix, not the chat's: the checks behind them sit in
// the room itself.
constexpr char kNoInvite[] = "[TavrixChatRoom] invite refused: no client, domain or valid invitee\n";
constexpr char kNoDecline[] = "[TavrixChatRoom] decline refused: no client, valid room or inviter\n";

struct Refusal
{
    const char* what;
    // Returns true when the operation was refused. Being a callable, it runs in the loop below,
    // between the two looks at the trace, and not while the table is built.
    std::function<bool()> refused;
    const char* why; // the trace that says so
};

TEST_F(ChatRoomServerTest, TextsBeyondTheirLimitsAreRefusedAndSendNothing)
{
    LogInAlice();
    const auto lobby = CreateLobby();
    const std::string long64(64, 'n');
    // 113 characters and the 15 of "@test.localhost" make 128, the first length refused.
    const std::string user113(113, 'u'); // with "@test.localhost", a JID of 128 bytes
    // 38 characters and the 26 of "@conference.test.localhost" make 64.
    const std::string room64 = std::string(38, 'r') + "@conference.test.localhost";
    ASSERT_EQ(room64.size(), 64u);
    // Null and empty take different paths: a null nick is refused with the texts that are too
    // long, an empty one passes that check and fails later, when no valid room JID comes of it.
    // Likewise an empty inviter gets as far as the room's own decline check.
    const Refusal refusals[] = {
        { "name of 64", [&] { return Refused(chat->CreateChatRoom(long64.c_str(), "alice")); }, kNameOrNick },
        { "nick of 64", [&] { return Refused(chat->CreateChatRoom("park", long64.c_str())); }, kNameOrNick },
        { "no nick", [&] { return Refused(chat->CreateChatRoom("park", nullptr)); }, kNameOrNick },
        { "empty name", [&] { return Refused(chat->CreateChatRoom("", "alice")); }, kNoRoomJid },
        { "empty nick", [&] { return Refused(chat->CreateChatRoom("park", "")); }, kNoRoomJid },
        { "room of 64", [&] { return Refused(chat->AcceptRoomInvitation(room64.c_str(), "alice")); }, kRoomOrNick },
        { "empty room", [&] { return Refused(chat->AcceptRoomInvitation("", "alice")); }, kNoRoomJid },
        { "accepting nick of 64", [&] { return Refused(chat->AcceptRoomInvitation(kPark, long64.c_str())); },
          kRoomOrNick },
        { "declined room of 64", [&] { return chat->RejectRoomInvitation(room64.c_str(), "bob", "alice") == 0; },
          kRoomInviterOrNick },
        { "inviter of 64", [&] { return chat->RejectRoomInvitation(kPark, long64.c_str(), "alice") == 0; },
          kRoomInviterOrNick },
        { "no inviter", [&] { return chat->RejectRoomInvitation(kPark, nullptr, "alice") == 0; }, kRoomInviterOrNick },
        { "empty inviter", [&] { return chat->RejectRoomInvitation(kPark, "", "alice") == 0; }, kNoDecline },
        { "empty declined room", [&] { return chat->RejectRoomInvitation("", "bob", "alice") == 0; }, kNoRoomJid },
        { "decline of no room", [&] { return lobby->Decline("", "bob", "alice") == 0; }, kNoDecline },
        { "invitee JID of 128", [&] { return lobby->Invite(user113.c_str(), "r") == 0; }, kNoInvite },
        { "no invitee", [&] { return lobby->Invite(nullptr, "r") == 0; }, kNoInvite },
    };
    // Taken after the lobby was made, so the login and the join are already counted. Nothing is
    // polled until the next comparison, and only the calls themselves could raise the number.
    const long sent = Sent();
    for (const Refusal& refusal : refusals) {
        const size_t traced = traces.lines().size();
        EXPECT_TRUE(refusal.refused()) << refusal.what;
        // Neighbouring rows expect the same line. Without this check a refusal that traced nothing
        // would pass on the line of the row before.
        ASSERT_GT(traces.lines().size(), traced) << refusal.what;
        EXPECT_EQ(traces.lines().back(), refusal.why) << refusal.what;
    }
    EXPECT_EQ(Sent(), sent);

    // Just below the limits.
    const std::string name63(63, 'n');
    const std::unique_ptr<orvix::TavrixChatRoom> room63(chat->CreateChatRoom(name63.c_str(), name63.c_str()));
    EXPECT_NE(room63, nullptr);
    // Without its first character the user name has 112, and the JID 112 + 15 = 127 bytes.
    EXPECT_EQ(lobby->Invite(user113.substr(1).c_str(), "r"), 1);
    // One stanza for joining the new room and one for the invitation.
    EXPECT_EQ(Sent(), sent + 2);
}

// A domain of that length, in labels.
std::string Domain(size_t length)
{
    std::string domain;
    // Whole labels are added until the length is reached or passed, then the surplus is cut. For
    // 125, 21 rounds give 126 characters and one is dropped.
    while (domain.size() < length)
        domain += "rooms.";
    domain.resize(length);
    // The cut can end on a dot, as it does for 126, and that would leave an empty last label. The
    // length must be at least 1, since back() needs a character.
    domain.back() = 'x';
    return domain;
}

TEST_F(ChatRoomServerTest, RoomsNeedARoomDomainThatLeavesTheirJidBelow128Bytes)
{
    LogInAlice();
    // The cast gives both elements one type; a bare nullptr would keep the list's type from being
    // deduced.
    for (const char* domain : { "", static_cast<const char*>(nullptr) }) {
        chat->SetConferenceDomain(domain);
        EXPECT_TRUE(Refused(chat->CreateChatRoom("park", "alice")));
        EXPECT_EQ(traces.lines().back(), "[TavrixChat] room refused: no room domain\n");
        EXPECT_EQ(chat->DiscoverRooms(), 0);
    }
    const long sent = Sent();
    // "n", "@" and 126 characters make 128 bytes, one too many; with 125 the JID has 127 and the
    // room is made.
    chat->SetConferenceDomain(Domain(126).c_str());
    EXPECT_TRUE(Refused(chat->CreateChatRoom("n", "alice")));
    EXPECT_EQ(traces.lines().back(), "[TavrixChat] room refused: a room JID of 128 bytes or more\n");
    EXPECT_EQ(Sent(), sent);
    chat->SetConferenceDomain(Domain(125).c_str());
    const std::unique_ptr<orvix::TavrixChatRoom> room(chat->CreateChatRoom("n", "alice"));
    ASSERT_NE(room, nullptr);
    // The nick is not part of this length: the limit is on the room's bare JID.
    EXPECT_EQ(std::string(room->GetJID()).size(), 127u);
}

TEST_F(ChatRoomServerTest, ARoomTextWithoutADomainNamesTheRoomWhole)
{
    LogInAlice();
    // With no "@" in it, the text parses as a JID that is all domain. Name and JID are then the
    // same lower-cased text, and the conference domain is not appended as it is for a created
    // room.
    const std::unique_ptr<orvix::TavrixChatRoom> room(chat->AcceptRoomInvitation("Lobby", "Alice"));
    ASSERT_NE(room, nullptr);
    EXPECT_STREQ(room->GetName(), "lobby");
    EXPECT_STREQ(room->GetJID(), "lobby");
}

} // namespace
} // namespace chattest
