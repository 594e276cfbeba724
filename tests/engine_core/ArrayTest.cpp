/*
 * Checks the engine's array: how its capacity grows and is rounded, that elements are built and
 * destroyed once each, how it sorts and searches, and who owns its block. Tracked counts its live
 * instances, so a leaked or doubly destroyed element shows as a wrong total. Within a test most
 * checks go on with the array as the lines before left it, so steps cannot be reordered alone.
 */
#include "core/array.h"
#include "core/string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using engine::s32;
using engine::u32;
using engine::core::array;
using engine::core::stringc;

namespace {

// Counts live instances, so that every construction is matched by exactly
// one destruction.
struct Tracked
{
    // Shared by all instances, so a test sets it to 0 before it counts.
    static int live;
    Tracked() : value(-1) { ++live; }
    explicit Tracked(int v) : value(v) { ++live; }
    Tracked(const Tracked& other) : value(other.value) { ++live; }
    // The object moved from still counts as live, since its destructor runs later too.
    Tracked(Tracked&& other) noexcept : value(other.value) { ++live; }
    Tracked& operator=(const Tracked&) = default;
    Tracked& operator=(Tracked&&) = default;
    ~Tracked() { --live; }
    bool operator<(const Tracked& other) const { return value < other.value; }
    int value;
};
int Tracked::live = 0;

std::vector<int> values(const array<Tracked>& a)
{
    std::vector<int> out;
    for (u32 i = 0; i < a.size(); ++i)
        out.push_back(a[i].value);
    return out;
}

} // namespace

TEST(EngineArray, GrowsToTwiceUsedPlusOne)
{
    array<int> a;
    EXPECT_EQ(a.allocated_size(), 0u);
    EXPECT_EQ(a.const_pointer(), nullptr);
    std::vector<u32> capacities;
    // Pushing to a full array makes room for 2 * used + 1: from 0 to 1, then 3, 7 and 15, and the
    // 16th push gives 31. Only changes of the capacity are recorded.
    for (int i = 0; i < 16; ++i) {
        a.push_back(i);
        if (capacities.empty() || capacities.back() != a.allocated_size())
            capacities.push_back(a.allocated_size());
    }
    EXPECT_EQ(capacities, (std::vector<u32>{ 1, 3, 7, 15, 31 }));
}

TEST(EngineArray, GranularityRoundsEveryCapacity)
{
    array<int> a;
    // Capacities are now rounded up to multiples of 8, so the first push gets 8 and a request for
    // 9 gets 16.
    a.set_granularity(8);
    a.push_back(1);
    EXPECT_EQ(a.allocated_size(), 8u);
    a.reallocate(9);
    EXPECT_EQ(a.allocated_size(), 16u);
    a.reallocate(16); // same capacity after rounding: nothing happens
    EXPECT_EQ(a.allocated_size(), 16u);
    // One element is there already, so the last of these 16 pushes meets a full array and makes it
    // grow.
    for (int i = 0; i < 16; ++i)
        a.push_back(i);
    EXPECT_EQ(a.allocated_size(), 40u); // 2 * 16 + 1 = 33, rounded to 40
    EXPECT_EQ(a.size(), 17u);
}

TEST(EngineArray, PushBackOfItsOwnElementWhileFull)
{
    array<int> numbers;
    for (int i = 1; i <= 3; ++i)
        numbers.push_back(i);
    ASSERT_EQ(numbers.size(), numbers.allocated_size());
    // The argument refers into the block that this push replaces, so its value must be taken
    // before the old block goes.
    numbers.push_back(numbers[0]);
    EXPECT_EQ(numbers[3], 1);

    // Strings too long for the inline buffer own memory, so a stale reference would matter more
    // here. push_front and insert also shift the elements, which moves the argument's own place.
    array<stringc> names;
    names.push_back("a name longer than the inline buffer");
    names.push_back(names[0]);
    names.push_front(names[1]);
    names.insert(names[2], 1);
    ASSERT_EQ(names.size(), 4u);
    for (u32 i = 0; i < names.size(); ++i)
        EXPECT_STREQ(names[i].c_str(), "a name longer than the inline buffer");
}

TEST(EngineArray, NonTrivialElementsAreConstructedAndDestroyedExactlyOnce)
{
    Tracked::live = 0;
    {
        array<Tracked> a;
        for (int i = 0; i < 20; ++i)
            a.push_back(Tracked(i));
        EXPECT_EQ(Tracked::live, 20);
        a.reallocate(5); // drops 15
        EXPECT_EQ(Tracked::live, 5);
        // Removes two elements from index 1 on: 0 1 2 3 4 becomes 0 3 4.
        a.erase(1, 2);
        EXPECT_EQ(values(a), (std::vector<int>{ 0, 3, 4 }));
        a.insert(Tracked(9), 1);
        EXPECT_EQ(values(a), (std::vector<int>{ 0, 9, 3, 4 }));
        // Growing from 4 to 6 default-constructs two elements; shrinking to 2 below destroys four.
        a.set_used(6);
        EXPECT_EQ(Tracked::live, 6);
        a.set_used(2);
        EXPECT_EQ(Tracked::live, 2);
        array<Tracked> copy(a);
        EXPECT_EQ(Tracked::live, 4);
        copy = a;
        // The assignment replaced two elements by two, and the move takes them over without making
        // new ones, so 4 stay live instead of 6.
        array<Tracked> moved(std::move(copy));
        EXPECT_EQ(Tracked::live, 4);
        moved.clear();
        EXPECT_EQ(Tracked::live, 2);
        a.erase(0);
        EXPECT_EQ(values(a), (std::vector<int>{ 9 }));
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(EngineArray, StringElementsSurviveReallocation)
{
    array<stringc> names;
    for (u32 i = 0; i < 50; ++i)
        names.push_back(stringc("texture_number_") + stringc(i));
    // Cuts the array to its first 10 strings; the next call then moves those into a larger block.
    names.reallocate(10);
    names.reallocate(100);
    ASSERT_EQ(names.size(), 10u);
    EXPECT_STREQ(names[9].c_str(), "texture_number_9");
}

TEST(EngineArray, SetUsedKeepsStorage)
{
    array<int> a;
    a.set_used(10);
    const int* block = a.const_pointer();
    // Setting the used count to 0 keeps the block, so the 4 elements below fit without a new
    // allocation and the address stays the same.
    a.set_used(0);
    EXPECT_EQ(a.allocated_size(), 10u);
    a.set_used(4);
    EXPECT_EQ(a.const_pointer(), block);
}

TEST(EngineArray, SortsWithHeapSortAndSearchesBinary)
{
    // A fixed seed gives the same numbers in every run.
    std::mt19937 random(7);
    array<int> a;
    std::vector<int> reference;
    for (int i = 0; i < 1000; ++i) {
        const int v = int(random() % 300);
        a.push_back(v);
        reference.push_back(v);
    }
    std::sort(reference.begin(), reference.end());
    a.sort();
    ASSERT_TRUE(std::equal(reference.begin(), reference.end(), a.const_pointer()));

    // The keys -1 and 300 lie outside the values 0 to 299, one on each side.
    for (int key : { -1, 0, 17, 150, 299, 300 }) {
        // With 1000 numbers out of 300 values there are duplicates, and binary_search must return
        // the first of equal ones, as lower_bound finds it, or -1 for a miss.
        const auto first = std::lower_bound(reference.begin(), reference.end(), key);
        const s32 expected = (first != reference.end() && *first == key) ? s32(first - reference.begin()) : -1;
        EXPECT_EQ(a.binary_search(key), expected) << key;
    }
}

TEST(EngineArray, SearchSortsOnlyWhenTheFlagIsClear)
{
    array<int> a;
    for (int v : { 5, 3, 9 })
        a.push_back(v);
    EXPECT_EQ(a.binary_search(9), 2); // sorts first: 3 5 9
    a.push_back(1); // clears the flag
    EXPECT_EQ(a.binary_search(1), 0);
    // The array is now 1 3 5 9 0, with the 0 at index 4, where only a linear search finds it.
    a.push_back(0);
    a.set_sorted(true); // the caller vouches: no sort, the search misses
    EXPECT_EQ(a.binary_search(0), -1);
    EXPECT_EQ(a.linear_search(0), 4);
    EXPECT_EQ(a.linear_reverse_search(42), -1);
    EXPECT_EQ(array<int>().binary_search(1), -1);
}

TEST(EngineArray, HandsItsBlockOverWhenNotFreedOnDestruction)
{
    int* block;
    {
        array<int> a;
        a.push_back(42);
        // The destructor now leaves the block alone, so the pointer stays valid after the scope
        // and the test must free it with the array's kind of allocator.
        a.set_free_when_destroyed(false);
        block = a.pointer();
    }
    EXPECT_EQ(block[0], 42);
    engine::core::allocator<int>().deallocate(block);
}
