// The overlay's rooms by key: byte order, the room that takes a removed
// one's place, and ownership (leaks and double deletions fail the run).
#include "Online/TavrixChatRoom.h"
#include "Online/TavrixChatRoomList.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace chattest {
namespace {

// A room on no client: it joins and sends nothing.
orvix::TavrixChatRoom* Room(const std::string& name)
{
    // The name serves as key and as display name, so GetJID later tells which room a pointer
    // holds. The caller owns the room until a list accepts it.
    return new orvix::TavrixChatRoom(nullptr, name.c_str(), name.c_str(), "nick");
}

// A list of rooms named by the words of the text, each keyed by its name.
void Fill(orvix::TavrixChatRoomList& list, const std::string& names)
{
    std::istringstream words(names);
    // A failed assertion ends only Fill, and the calling test goes on with the rooms added so far.
    for (std::string name; words >> name;)
        ASSERT_EQ(list.Add(name.c_str(), Room(name)), 1);
}

std::string Keys(const orvix::TavrixChatRoomList& list)
{
    std::string keys;
    // The words come from each room's own JID, which equals the list's key only for rooms added by
    // Fill.
    for (int index = 0; index < list.Count(); ++index)
        keys += (keys.empty() ? "" : " ") + std::string(list.Get(index)->GetJID());
    return keys;
}

struct RemoveCase
{
    const char* rooms;
    const char* removed;
    const char* following; // null: no room returned
    const char* left;
};

TEST(RoomListTest, RemoveDeletesTheRoomAndReturnsTheOneInItsPlace)
{
    // Removing "b" from "a b c" returns "c", the next key. Removing the last key, "c", wraps round
    // to "a". Null comes back when the list ends up empty or never held the key, and in the latter
    // case nothing changes.
    const RemoveCase cases[] = {
        { "a b c", "b", "c", "a c" }, { "a b c", "c", "a", "a b" },       { "a b c", "a", "b", "b c" },
        { "a", "a", nullptr, "" },    { "a b c", "x", nullptr, "a b c" },
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(std::string(c.rooms) + " without " + c.removed);
        orvix::TavrixChatRoomList list;
        Fill(list, c.rooms);
        // The returned room still belongs to the list, so it is read here but not deleted.
        orvix::TavrixChatRoom* following = list.Remove(c.removed);
        if (c.following) {
            ASSERT_NE(following, nullptr);
            EXPECT_STREQ(following->GetJID(), c.following);
            EXPECT_EQ(list.Find(c.following), following);
        } else {
            EXPECT_EQ(following, nullptr);
        }
        EXPECT_EQ(Keys(list), c.left);
        EXPECT_EQ(list.Find(c.removed), nullptr);
    }
}

TEST(RoomListTest, IndexesFollowTheKeysByteOrder)
{
    orvix::TavrixChatRoomList list;
    // The capital sorts first because 'B' is 0x42 and 'a' is 0x61.
    Fill(list, "a c B");
    EXPECT_EQ(Keys(list), "B a c");
    EXPECT_EQ(list.Get(-1), nullptr);
    EXPECT_EQ(list.Get(list.Count()), nullptr);
    EXPECT_EQ(list.Find("A"), nullptr) << "keys compare with case";
    // The test keeps no pointers to these rooms, so Clear has to delete them itself.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Get(0), nullptr);
}

TEST(RoomListTest, AddingUnderAHeldKeyDeletesTheRoomItReplaces)
{
    orvix::TavrixChatRoomList list;
    Fill(list, "a");
    // The JID "a2" differs from the key "a", which lets the last check tell the new room from the
    // one it replaced.
    orvix::TavrixChatRoom* replacement = Room("a2");
    EXPECT_EQ(list.Add("a", replacement), 1);
    EXPECT_EQ(list.Add("a", replacement), 1) << "the same room again stays";
    EXPECT_EQ(list.Find("a"), replacement);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_STREQ(list.Find("a")->GetJID(), "a2");
}

TEST(RoomListTest, RefusesAddsThatWouldLoseOrShareARoom)
{
    orvix::TavrixChatRoomList list;
    Fill(list, "a");
    EXPECT_EQ(list.Add("b", list.Find("a")), 0) << "one room under two keys would be deleted twice";
    // A refused add leaves ownership with the caller, hence the delete below.
    orvix::TavrixChatRoom* room = Room("c");
    EXPECT_EQ(list.Add(nullptr, room), 0);
    delete room;
    EXPECT_EQ(Keys(list), "a");
    EXPECT_EQ(list.Find(nullptr), nullptr);
    EXPECT_EQ(list.Remove(nullptr), nullptr);
}

} // namespace
} // namespace chattest
