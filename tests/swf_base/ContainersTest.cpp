#include "base/array.h"
#include "base/hash.h"
#include "base/membuf.h"
#include "base/string_hash_functor.h"
#include "base/stringi_hash_functor.h"
#include "base/tu_string.h"
#include "base/tu_stringi.h"
#include "support/SwfAllocCounter.h"
#include "swfplayer/ref_counted.h"
#include "swfplayer/smart_ptr.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

using namespace swfplayer;
using testsupport::SwfAllocCounter;

namespace {

// Puts the key's hash in its high bits and picks the natural slot from the
// low bits, so that tests choose collisions directly: key = slot + 1000 * n.
struct slot_hash
{
    int operator()(int key) const { return ((key / 1000) << 16) | (key % 1000); }
};

// Hashes every key into one of 16 values, forcing long chains.
struct crowded_hash
{
    int operator()(int key) const { return (key * 7) & 15; }
};

struct minus_one_hash
{
    int operator()(int) const { return -1; }
};

template <class Table>
std::map<int, int> contents(const Table& table)
{
    std::map<int, int> out;
    for (const auto& e : table)
        out[e.first] = e.second;
    return out;
}

} // namespace

TEST(Array, GrowsByHalfAgainAndKeepsRelocatedElements)
{
    const long live = SwfAllocCounter::liveBlocks();
    {
        array<int> numbers;
        numbers.resize(10);
        EXPECT_EQ(numbers.capacity(), 15);
        EXPECT_EQ(numbers[9], 0);
        numbers.resize(15);
        EXPECT_EQ(numbers.capacity(), 15);
        numbers.push_back(7);
        EXPECT_EQ(numbers.capacity(), 24);
        EXPECT_EQ(numbers.back(), 7);
        numbers.resize(1);
        EXPECT_EQ(numbers.capacity(), 24); // shrinking keeps the buffer

        array<tu_string> words;
        for (int i = 0; i < 40; ++i)
            words.push_back(tu_string(std::to_string(i * 1000000000000LL).c_str()));
        words.push_back(words[0]); // an element of the array itself, at full capacity
        words.remove(1);
        ASSERT_EQ(words.size(), 40);
        EXPECT_STREQ(words[0].c_str(), "0");
        EXPECT_STREQ(words[1].c_str(), "2000000000000");
        EXPECT_STREQ(words[39].c_str(), "0");

        array<tu_string> copy(words);
        EXPECT_EQ(copy[20], words[20]);
        copy.clear();
        EXPECT_EQ(copy.capacity(), 0);
    }
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live);
}

TEST(Array, NestsContainersOfPlayerTypes)
{
    // Containers themselves live on the player's heap; nesting them (a list
    // of tags per frame, a table of lists) must still construct in place.
    const long live = SwfAllocCounter::liveBlocks();
    {
        array<array<int>> frames;
        frames.resize(3);
        frames[2].push_back(7);
        frames.resize(40); // the inner arrays move bytewise with the buffer
        EXPECT_EQ(frames[2][0], 7);
        EXPECT_TRUE(frames[39].empty());

        hash<int, array<int>> lists;
        lists.add(1, frames[2]);
        array<int> found;
        EXPECT_TRUE(lists.get(1, &found));
        EXPECT_EQ(found[0], 7);
    }
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live);
}

TEST(Hash, GrowsAtTwoThirdsAndHonoursRawCapacity)
{
    hash<int, int> table;
    EXPECT_EQ(table.capacity(), 0);
    const long total = SwfAllocCounter::totalAllocations();
    for (int i = 0; i < 6; ++i)
        table.add(i, i * 10);
    EXPECT_EQ(table.capacity(), 8);
    table.add(6, 60);
    EXPECT_EQ(table.capacity(), 16);
    for (int i = 7; i < 11; ++i)
        table.add(i, i * 10); // 16 slots hold floor(32 / 3) + 1 = 11 entries
    EXPECT_EQ(table.capacity(), 16);
    table.add(11, 110);
    EXPECT_EQ(table.capacity(), 32);
    for (int i = 0; i < 12; ++i) {
        int value = -1;
        EXPECT_TRUE(table.get(i, &value));
        EXPECT_EQ(value, i * 10);
    }

    const long before = SwfAllocCounter::totalAllocations();
    table.set_raw_capacity(17);
    EXPECT_EQ(table.capacity(), 32);
    EXPECT_EQ(SwfAllocCounter::totalAllocations(), before);
    EXPECT_GT(before, total);

    table.set_raw_capacity(100);
    EXPECT_EQ(table.capacity(), 128);
    EXPECT_EQ(table.size(), 12);
    table.set_raw_capacity(8); // too small for the entries: grows back as they are added
    EXPECT_EQ(table.capacity(), 32);
    EXPECT_EQ(contents(table).size(), 12u);

    const long live = SwfAllocCounter::liveBlocks();
    table.set_raw_capacity(0);
    EXPECT_EQ(table.capacity(), 0);
    EXPECT_FALSE(table.get(3, nullptr));
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live - 1);
}

TEST(Hash, ChainsErasedHeadsAndMarkerReuse)
{
    hash<int, int, slot_hash> table;
    table.add(3, 30); // natural slot 3
    table.add(1003, 31); // same slot: becomes the head, 3 moves to slot 4
    table.add(4, 40); // slot 4 holds a follower: it moves on, 4 takes its natural slot
    EXPECT_EQ(contents(table), (std::map<int, int>{ { 3, 30 }, { 4, 40 }, { 1003, 31 } }));

    EXPECT_TRUE(table.erase(1003)); // the head of a chain that goes on: a deleted marker
    EXPECT_FALSE(table.get(1003, nullptr));
    int value = 0;
    EXPECT_TRUE(table.get(3, &value)); // still reachable through the marker
    EXPECT_EQ(value, 30);
    EXPECT_EQ(table.size(), 2);

    table.add(2003, 32); // reuses the marker in place
    EXPECT_TRUE(table.get(2003, &value));
    EXPECT_EQ(value, 32);
    EXPECT_TRUE(table.get(3, &value));
    EXPECT_TRUE(table.erase(3)); // a follower: unlinked
    EXPECT_FALSE(table.erase(3)); // already gone
    EXPECT_EQ(contents(table), (std::map<int, int>{ { 4, 40 }, { 2003, 32 } }));

    // Adding a copy of an entry's own key and value while the table grows.
    hash<int, tu_string> grown;
    for (int i = 0; i < 6; ++i)
        grown.add(i, "a value long enough for the heap");
    const int copied_key = grown.begin()->first + 100;
    grown.add(copied_key, grown.begin()->second);
    EXPECT_EQ(grown.capacity(), 16);
    tu_string copied;
    EXPECT_TRUE(grown.get(copied_key, &copied));
    EXPECT_STREQ(copied.c_str(), "a value long enough for the heap");

    table.set(4, 44);
    table.set(5, 50);
    EXPECT_EQ(contents(table), (std::map<int, int>{ { 4, 44 }, { 5, 50 }, { 2003, 32 } }));
}

TEST(Hash, DeletedMarkersNeverFillTheTable)
{
    // Four chains of two whose heads are erased: without a rebuild the
    // markers and followers would take all eight slots while only four
    // entries count, and the next add would probe forever.
    hash<int, int, slot_hash> crowded;
    for (int chain = 0; chain < 8; chain += 2) {
        crowded.add(chain, 0);
        crowded.add(chain + 1000, 1); // head at `chain`, the first key moves to chain + 1
        crowded.erase(chain + 1000);
    }
    EXPECT_EQ(crowded.capacity(), 8);
    EXPECT_EQ(crowded.size(), 4);
    crowded.add(1, 5);
    EXPECT_EQ(crowded.size(), 5);
    EXPECT_EQ(contents(crowded), (std::map<int, int>{ { 0, 0 }, { 1, 5 }, { 2, 0 }, { 4, 0 }, { 6, 0 } }));
}

// The walk that ends at the last live entry sees what iteration sees, in
// slot order: past a deleted marker that heads a chain, up to an entry in
// the last slot, and over an empty table.
TEST(Hash, ForEachLiveVisitsWhatIterationVisits)
{
    struct Case
    {
        const char* name;
        std::vector<int> added;
        std::vector<int> erased;
    };
    const Case cases[] = {
        { "one entry early in eight slots", { 1 }, {} },
        { "an entry in the last slot", { 0, 7 }, {} },
        { "a marker before the last entry", { 3, 1003, 6 }, { 1003 } },
        { "a marker as the last slot's head", { 7, 1007 }, { 1007 } },
        { "every entry erased", { 2, 5 }, { 2, 5 } },
        { "two thirds full", { 0, 1, 2, 3, 4, 5 }, { 4 } },
    };
    for (const Case& c : cases) {
        hash<int, int, slot_hash> table;
        for (int key : c.added)
            table.add(key, key * 10);
        for (int key : c.erased)
            table.erase(key);
        std::vector<int> iterated, walked;
        for (const auto& e : table)
            iterated.push_back(e.first);
        table.for_each_live([&walked](hash<int, int, slot_hash>::entry& e) {
            walked.push_back(e.first);
            e.second = -1;
        });
        EXPECT_EQ(walked, iterated) << c.name;
        for (const auto& e : table)
            EXPECT_EQ(e.second, -1) << c.name << ": the walk reaches the values to change them";
    }
}

TEST(Hash, MinusOneHashIsStoredAsAnotherValue)
{
    hash<int, int, minus_one_hash> table;
    table.add(1, 10);
    table.add(2, 20);
    int value = 0;
    EXPECT_TRUE(table.get(1, &value));
    EXPECT_EQ(value, 10);
    EXPECT_TRUE(table.get(2, &value));
    EXPECT_EQ(value, 20);
    EXPECT_EQ(table.begin()->m_hash_value, -32769);
}

TEST(Hash, StringKeysCacheTheirHashAndCompareByKind)
{
    const long live = SwfAllocCounter::liveBlocks();
    {
        hash<tu_stringi, int, stringi_hash_functor> members;
        members.add("onRelease", 1);
        members.add("a_member_name_longer_than_fourteen", 2);
        int value = 0;
        EXPECT_TRUE(members.get("ONRELEASE", &value));
        EXPECT_EQ(value, 1);
        EXPECT_TRUE(members.get("A_MEMBER_NAME_LONGER_THAN_FOURTEEN", &value));
        EXPECT_EQ(value, 2);

        hash<tu_string, tu_string, string_hash_functor> exact;
        exact.add("Key", "value on the heap for sure");
        tu_string found;
        EXPECT_FALSE(exact.get("KEY", &found)); // same hash, different bytes
        EXPECT_TRUE(exact.get("Key", &found));
        EXPECT_STREQ(found.c_str(), "value on the heap for sure");

        hash<tu_string, tu_string, string_hash_functor> copy(exact);
        exact.clear();
        EXPECT_TRUE(copy.get("Key", nullptr));
    }
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live);
}

TEST(Hash, HoldsReferencesToObjects)
{
    struct thing : ref_counted
    {
    };
    const long live = SwfAllocCounter::liveBlocks();
    {
        hash<int, smart_ptr<thing>> things;
        smart_ptr<thing> one = new thing;
        for (int i = 0; i < 50; ++i)
            things.add(i, one);
        EXPECT_EQ(one->get_ref_count(), 51);
        things.erase(3);
        EXPECT_EQ(one->get_ref_count(), 50);
    }
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live);
}

TEST(Hash, MatchesUnorderedMapOverALongRandomSequence)
{
    const long live = SwfAllocCounter::liveBlocks();
    {
        hash<int, tu_string, crowded_hash> table;
        std::unordered_map<int, std::string> reference;
        std::mt19937 random(12345);
        for (int step = 0; step < 200000; ++step) {
            // Few keys at first, then more, so the table both grows and churns.
            const int key_range = step < 100000 ? 40 : 400;
            const int key = static_cast<int>(random() % key_range);
            const std::string text = "value " + std::to_string(step);
            switch (random() % 4) {
            case 0:
                if (!reference.count(key)) {
                    table.add(key, text.c_str());
                    reference[key] = text;
                }
                break;
            case 1:
                table.set(key, text.c_str());
                reference[key] = text;
                break;
            case 2:
                ASSERT_EQ(table.erase(key), reference.erase(key) == 1) << "step " << step;
                break;
            default: {
                tu_string found;
                const auto expected = reference.find(key);
                ASSERT_EQ(table.get(key, &found), expected != reference.end()) << "step " << step;
                if (expected != reference.end()) {
                    ASSERT_EQ(std::string(found.c_str()), expected->second) << "step " << step;
                }
            }
            }
            ASSERT_EQ(table.size(), static_cast<int>(reference.size())) << "step " << step;
            ASSERT_LE(table.size() * 3, table.capacity() * 2 + 3);
        }
        std::map<int, std::string> listed;
        for (const auto& e : table)
            listed[e.first] = e.second.c_str();
        EXPECT_EQ(listed, (std::map<int, std::string>(reference.begin(), reference.end())));
    }
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live);
}

TEST(Membuf, GrowsGeometricallyIn256ByteStepsAndShrinksOnRequest)
{
    const long live = SwfAllocCounter::liveBlocks();
    {
        membuf buffer;
        buffer.resize(0);
        EXPECT_EQ(buffer.capacity(), 0);
        buffer.resize(1);
        EXPECT_EQ(buffer.capacity(), 256);
        buffer.resize(0);
        EXPECT_EQ(buffer.capacity(), 256);
        for (int i = 0; i < 256; ++i)
            buffer.append(static_cast<unsigned char>(i));
        EXPECT_EQ(buffer.capacity(), 256);
        buffer.append(0xAB);
        EXPECT_EQ(buffer.capacity(), 512);
        ASSERT_EQ(buffer.size(), 257);
        EXPECT_EQ(buffer[255], 255);
        EXPECT_EQ(buffer[256], 0xAB);
        buffer.resize(600);
        EXPECT_EQ(buffer.capacity(), 1024);
        buffer.resize(300);
        buffer.shrink();
        EXPECT_EQ(buffer.capacity(), 300);
        EXPECT_EQ(buffer[256], 0xAB);
        buffer.resize(0);
        buffer.shrink(); // a size of 0 gives the block back
        EXPECT_EQ(buffer.capacity(), 0);
        EXPECT_EQ(buffer.data(), nullptr);
        EXPECT_EQ(SwfAllocCounter::liveBlocks(), live);
        buffer.append(1);
        EXPECT_EQ(buffer.capacity(), 256);

        // A megabyte a byte at a time moves the block a few times only.
        int moves = 0;
        for (int i = 0; i < 1 << 20; ++i) {
            const int capacity = buffer.capacity();
            buffer.append(static_cast<unsigned char>(i));
            moves += buffer.capacity() != capacity;
        }
        EXPECT_LE(moves, 13);
        EXPECT_EQ(buffer[1 << 20], 0xFF);
    }
    EXPECT_EQ(SwfAllocCounter::liveBlocks(), live);
}

TEST(Array, RefusesSizesWhoseBlockWouldPass2GiB)
{
    array<int> numbers;
    numbers.push_back(5);
    EXPECT_FALSE(numbers.resize(1500000000)); // n + n/2 passes INT_MAX
    EXPECT_FALSE(numbers.resize(array<int>::max_size() + 1));
    EXPECT_FALSE(numbers.reserve(array<int>::max_size() + 1));
    ASSERT_EQ(1, numbers.size());
    EXPECT_EQ(5, numbers[0]);
    EXPECT_TRUE(numbers.resize(3));
}
