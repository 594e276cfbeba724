/*
 * Checks the engine's linked list and ordered map against standard containers. The list tests copy
 * the contents into a std::vector for comparison, and the random map test applies the same
 * operations to a std::map and then walks both in step. Iterators are used for reading as well as
 * for naming the place of an insertion or removal.
 */
#include "core/list.h"
#include "core/map.h"
#include "core/string.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

using engine::u32;
using engine::core::list;
using engine::core::map;
using engine::core::stringc;

namespace {

std::vector<int> contents(const list<int>& l)
{
    std::vector<int> out;
    for (list<int>::ConstIterator it = l.begin(); it != l.end(); ++it)
        out.push_back(*it);
    return out;
}

} // namespace

TEST(EngineList, InsertsAndErasesAtEveryPosition)
{
    list<int> l;
    l.push_back(2);
    l.push_front(1);
    l.push_back(4);
    // Moves to the 2 of { 1, 2, 4 }, so that 3 goes in behind it; 0 then goes in before the first
    // element.
    list<int>::Iterator it = l.begin();
    ++it;
    l.insert_after(it, 3);
    l.insert_before(l.begin(), 0);
    EXPECT_EQ(contents(l), (std::vector<int>{ 0, 1, 2, 3, 4 }));
    EXPECT_EQ(*l.getLast(), 4);

    list<int>::Iterator first = l.begin();
    // erase() returns the element after the removed one: dropping 0 yields 1, and dropping the
    // last yields end().
    EXPECT_EQ(*l.erase(first), 1);
    list<int>::Iterator last = l.getLast();
    EXPECT_TRUE(l.erase(last) == l.end());
    EXPECT_EQ(contents(l), (std::vector<int>{ 1, 2, 3 }));
    EXPECT_EQ(l.getSize(), 3u);

    // The copy has nodes of its own, so clearing the source must not touch it.
    list<int> copy(l);
    l.clear();
    EXPECT_TRUE(l.empty());
    EXPECT_EQ(contents(copy), (std::vector<int>{ 1, 2, 3 }));
}

TEST(EngineMap, MatchesAnOrderedReferenceUnderRandomInsertsAndRemovals)
{
    // A fixed seed makes a failure repeatable. Some 20000 steps over 2000 keys hit present and
    // absent keys again and again, in insertion as in removal.
    std::mt19937 random(11);
    map<int, int> tree;
    std::map<int, int> reference;
    for (int step = 0; step < 20000; ++step) {
        const int key = int(random() % 2000);
        if (random() % 3 == 0) {
            EXPECT_EQ(tree.remove(key), reference.erase(key) == 1);
        } else {
            // Both inserts refuse a key that is already there and keep the old value. The step
            // serves as the value, so an overwrite would show in the final walk.
            EXPECT_EQ(tree.insert(key, step), reference.emplace(key, step).second);
        }
    }
    ASSERT_EQ(tree.size(), reference.size());
    auto expected = reference.begin();
    for (map<int, int>::Iterator it = tree.getIterator(); !it.atEnd(); ++it, ++expected) {
        ASSERT_EQ(it->getKey(), expected->first);
        EXPECT_EQ(it->getValue(), expected->second);
    }
    EXPECT_TRUE(expected == reference.end());
}

TEST(EngineMap, StringKeysSetFindAndIndex)
{
    map<stringc, int> kinds;
    kinds.set("deck.tga", 0);
    kinds.set("truck.tga", 1);
    // Unlike insert(), set() replaces the value of an existing key: 0 becomes 5 and the size does
    // not grow.
    kinds.set("deck.tga", 5);
    // Indexing a missing key creates its entry; the increment then works on the stored value, 2 to
    // 3.
    kinds["wheel.tga"] = 2;
    ++kinds["wheel.tga"];
    EXPECT_EQ(kinds.size(), 3u);
    ASSERT_NE(kinds.find("deck.tga"), nullptr);
    EXPECT_EQ(kinds.find("deck.tga")->getValue(), 5);
    EXPECT_EQ(kinds.find("wheel.tga")->getValue(), 3);
    EXPECT_EQ(kinds.find("board.tga"), nullptr);
    kinds.clear();
    EXPECT_TRUE(kinds.empty());
    EXPECT_EQ(kinds.getIterator().getNode(), nullptr);
}
