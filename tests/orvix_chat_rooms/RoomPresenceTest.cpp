// The occupant list a room keeps from the presence kinds the overlay hands
// it, and a room on no client.
#include "Online/TavrixChatRoom.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace chattest {
namespace {

// The occupants as "nick:state" words, in order.
std::string Occupants(orvix::TavrixChatRoom& room)
{
    std::string occupants;
    // Indexes run in order of arrival, not by name: bob before amy gives "bob:1 amy:1".
    for (int index = 0; index < room.GetParticipantCount(); ++index) {
        const orvix::_TavrixChatRoomParticipant* participant = room.GetParticipant(index);
        occupants += (occupants.empty() ? "" : " ") + participant->name + ":" + std::to_string(participant->state);
    }
    return occupants;
}

struct OccupantCase
{
    // Nick and presence kind, applied in this order; a null nick must leave the list as it was.
    std::vector<std::pair<const char*, int>> presences;
    const char* occupants;
};

TEST(RoomPresenceTest, PresencesKeepTheOccupantList)
{
    // Kind 1 brings a nick in, and a repeat leaves a single entry. Kinds 2 and 4 become the state
    // of an occupant already listed, but bob with only 2, 3 and 4 ends up absent. Kind 5 takes a
    // nick out and does nothing for one not there, while 0 and 6 neither add nor change anyone.
    const OccupantCase cases[] = {
        { { { "bob", 1 }, { "amy", 1 } }, "bob:1 amy:1" },
        { { { "bob", 1 }, { "bob", 3 }, { "bob", 1 } }, "bob:1" },
        { { { "bob", 1 }, { "bob", 2 }, { "amy", 1 }, { "amy", 4 } }, "bob:2 amy:4" },
        { { { "bob", 2 }, { "bob", 3 }, { "bob", 4 } }, "" },
        { { { "bob", 1 }, { "amy", 1 }, { "bob", 5 } }, "amy:1" },
        { { { "bob", 5 }, { "amy", 1 }, { "bob", 5 } }, "amy:1" },
        { { { "bob", 1 }, { "bob", 0 }, { "bob", 6 }, { "amy", 0 }, { "amy", 6 } }, "bob:1" },
        { { { "bob", 1 }, { "Bob", 3 }, { "Bob", 5 } }, "bob:1" },
        { { { "bob", 1 }, { nullptr, 1 }, { nullptr, 5 } }, "bob:1" },
    };
    for (const OccupantCase& c : cases) {
        // Each case gets a new room, so no occupant carries over from the case before.
        orvix::TavrixChatRoom room(nullptr, "lobby@rooms", "lobby", "me");
        for (const auto& presence : c.presences)
            room.OnParticipantPresence(presence.first, presence.second);
        EXPECT_EQ(Occupants(room), c.occupants) << ::testing::PrintToString(c.presences);
    }
}

TEST(RoomPresenceTest, OccupantLookups)
{
    orvix::TavrixChatRoom room(nullptr, "lobby@rooms", "lobby", "me");
    room.OnParticipantPresence("bob", 1);
    room.OnParticipantPresence("amy", 1);
    // Without this check the next comparison would also pass if both look-ups returned null.
    ASSERT_NE(room.FindParticipant("amy"), nullptr);
    EXPECT_EQ(room.FindParticipant("amy"), room.GetParticipant(1));
    EXPECT_EQ(room.FindParticipant("Amy"), nullptr);
    EXPECT_EQ(room.FindParticipant(nullptr), nullptr);
    EXPECT_EQ(room.GetParticipant(-1), nullptr);
    // With two occupants the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(room.GetParticipant(2), nullptr);
    EXPECT_EQ(room.RemoveParticipant("carl"), 0);
    EXPECT_EQ(room.RemoveParticipant("bob"), 1);
    // The result tells whether an occupant was removed, so a second removal of the same nick gives
    // 0.
    EXPECT_EQ(room.RemoveParticipant("bob"), 0);
    EXPECT_EQ(Occupants(room), "amy:1");
}

// Without a client the room joins and sends nothing, and can be left.
TEST(RoomPresenceTest, ARoomOnNoClientDoesNothing)
{
    orvix::TavrixChatRoom room(nullptr, "lobby@rooms", "lobby", "me");
    room.Join();
    EXPECT_FALSE(room.IsJoined());
    EXPECT_EQ(room.Invite("bob", "r"), 0);
    // The inviter is given once with a domain and once as a bare nick; both return 0 when there is
    // no client to send through.
    EXPECT_EQ(room.Decline("lobby@rooms", "bob@players", "me"), 0);
    EXPECT_EQ(room.Decline("lobby@rooms", "bob", "me"), 0);
    room.Leave();
    // The constructor takes the JID before the name. The two differ here, so swapped arguments
    // would show.
    EXPECT_STREQ(room.GetName(), "lobby");
    EXPECT_STREQ(room.GetJID(), "lobby@rooms");
}

} // namespace
} // namespace chattest
