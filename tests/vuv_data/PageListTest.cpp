// The page lists: which games each page shows, in which order, and where the
// cover pages start.

#include "support/CatalogueData.h"

#include <gtest/gtest.h>

namespace {

using vuv::VUVData;
using vuv::VUVGame;

// Entries with packs in "textures", one per code, with the given priorities
// for one list index.
struct ListedGames : CatalogueData
{
    // Each priority becomes one entry with a pack of the same code, so a game is left out of a
    // list because of its priority and not because its pack is missing.
    explicit ListedGames(const std::vector<int>& priorities, int listIndex = 1)
    {
        std::vector<packkit::VuvPackWriter::Pack> packs;
        for (size_t i = 0; i < priorities.size(); ++i)
            packs.push_back(pack(code(i) + "_EN.VUV", code(i)));
        textures(packs);
        for (size_t i = 0; i < priorities.size(); ++i) {
            // The other three lists keep priority 0, which leaves the game off them; with the
            // default index 1 the game can only reach m_coverList0.
            std::vector<int> row = { 0, 0, 0, 0 };
            row[size_t(listIndex)] = priorities[i];
            entry(int(i), code(i).c_str(), row);
        }
    }

    static std::string code(size_t i) { return std::string("GAM") + char('A' + i); }

    // The list's entries as indexes into the entries.
    std::vector<int> order(const VUVGame* const* list, int count) const
    {
        std::vector<int> out;
        for (int k = 0; k < count; ++k) {
            for (int i = 0; i < data.m_gameCount; ++i) {
                // Entries are matched by pointer, so the result does not depend on names. A
                // pointer that belongs to no entry adds nothing, which makes the result shorter
                // than count and fails the comparison.
                if (list[k] == data.m_games[size_t(i)])
                    out.push_back(i);
            }
        }
        return out;
    }
};

TEST(VuvPageLists, CentredListsPutTheBestInTheMiddle)
{
    // Row n - 1 gives, for each rank, its place in a list of n: the best goes to n / 2, then
    // places are filled left, right, left and so on. For n = 4, { 2, 1, 3, 0 } puts entry 0 at
    // place 2, entry 1 at 1, entry 2 at 3 and entry 3 at 0, so the list reads 3, 1, 0, 2.
    const std::vector<std::vector<int>> positions = { { 0 }, { 1, 0 }, { 1, 0, 2 }, { 2, 1, 3, 0 }, { 2, 1, 3, 0, 4 } };
    for (size_t n = 1; n <= 5; ++n) {
        std::vector<int> priorities;
        for (size_t i = 0; i < n; ++i)
            priorities.push_back(int(i) + 1);
        ListedGames games(priorities);
        games.data.MakeLists();
        ASSERT_EQ(games.data.m_coverCount0, int(n));
        // Entry i has the (i + 1)-th best priority.
        std::vector<int> expected(n);
        for (size_t i = 0; i < n; ++i)
            expected[size_t(positions[n - 1][i])] = int(i);
        EXPECT_EQ(games.order(games.data.m_coverList0.data(), games.data.m_coverCount0), expected) << n;
        // The starting selection is the place of the best game: 4 / 2 = 2 and 5 / 2 = 2, both
        // where the table above puts rank 0.
        EXPECT_EQ(games.data.m_selected[0], int(n) / 2);
    }
}

TEST(VuvPageLists, OrdersByPriorityStraightOrCentred)
{
    for (int index : { 1, 2, 3 }) {
        ListedGames games({ 3, 1, 2 }, index);
        games.data.MakeLists();
        const VUVData& d = games.data;
        // Priorities { 3, 1, 2 } rank the entries 1, 2, 0. Centred, entry 1 takes the middle,
        // entry 2 the left and entry 0 the right, giving 2, 1, 0.
        const std::vector<int> straight = { 1, 2, 0 }, centred = { 2, 1, 0 };
        const struct
        {
            const VUVGame* const* list;
            int count;
            bool centred;
        } pages[] = { { d.m_coverList0.data(), d.m_coverCount0, true },
                      { d.m_coverList1.data(), d.m_coverCount1, false },
                      { d.m_coverList2.data(), d.m_coverCount2, true } };
        // Priority index 0 belongs to the catalogue list, so cover list k reads index k + 1.
        const auto& page = pages[index - 1];
        EXPECT_EQ(games.order(page.list, page.count), page.centred ? centred : straight) << index;
        EXPECT_EQ(d.m_catalogCount, 0) << "list 0 has no priorities here";
    }
}

TEST(VuvPageLists, LeavesOutPriorityZeroAndGamesWithoutAPack)
{
    // Entry 1 drops out for its 0. The rest rank 2, 0, 3, 4, 5, and centring five of them gives 4,
    // 0, 2, 3, 5.
    ListedGames games({ 2, 0, 1, 5, 1048575, 2000000 });
    // Its priority 3 would rank it between entries 0 and 3, so if it were listed the expected
    // order would change.
    games.entry(6, "NOPK", { 0, 3, 0, 0 }); // no pack anywhere
    games.data.MakeLists();
    EXPECT_EQ(games.order(games.data.m_coverList0.data(), games.data.m_coverCount0),
              (std::vector<int>{ 4, 0, 2, 3, 5 }))
        << "priorities past the search bound come last, in entry order";
}

TEST(VuvPageLists, StartingSelectionsAndListsOfEveryPage)
{
    CatalogueData catalogue;
    std::vector<packkit::VuvPackWriter::Pack> packs;
    for (const char* code : { "AAAA", "BBBB", "CCCC", "DDDD" })
        packs.push_back(pack(std::string(code) + "_EN.VUV", code));
    catalogue.textures(packs);
    catalogue.entry(0, "AAAA", { 1, 1, 1, 1 });
    catalogue.entry(1, "BBBB", { 2, 2, 2, 2 });
    catalogue.entry(2, "CCCC", { 3, 3, 3, 3 });
    catalogue.entry(3, "DDDD", { 4, 4, 4, 4 });
    VUVData& d = catalogue.data;
    // With four games 9 is no valid place, so the values checked below must have been set by
    // MakeLists.
    d.m_selected[0] = d.m_selected[1] = d.m_selected[2] = 9;
    d.MakeLists();
    EXPECT_EQ(d.m_selected[0], 2);
    EXPECT_EQ(d.m_selected[1], 0);
    EXPECT_EQ(d.m_selected[2], 2);
    // Five lists of four games each: the sum shows that no list misses a game.
    EXPECT_EQ(d.m_coverCount0 + d.m_coverCount1 + d.m_coverCount2 + d.m_catalogCount + d.m_sortedCount, 20);
    EXPECT_EQ(d.m_catalogList[0], d.m_games[0]);
    EXPECT_EQ(d.m_catalogList[3], d.m_games[3]);

    // A rebuild with fewer games clears the rest of the list.
    catalogue.entry(3, "DDDD", { 0, 0, 0, 0 });
    d.MakeLists();
    EXPECT_EQ(d.m_catalogCount, 3);
    // The slot past the new count must not keep the pointer from the first build.
    EXPECT_EQ(d.m_catalogList[3], nullptr);
    // Three games are left, so the middle moves from 4 / 2 = 2 to 3 / 2 = 1.
    EXPECT_EQ(d.m_selected[0], 1);
}

// Names are loaded from the packs of games on no cover page (no GL needed).
TEST(VuvPageLists, SortsByPlainNameComparisonAndKeepsNameOrderForEqualPriorities)
{
    CatalogueData catalogue;
    const char* names[] = { "beta", "Alpha", "alpha", "Beta", "Gamma" };
    std::vector<packkit::VuvPackWriter::Pack> packs;
    for (int i = 0; i < 5; ++i)
        packs.push_back(pack(std::string("GAM") + char('A' + i) + "_EN.VUV", names[i]));
    catalogue.textures(packs);
    const int priorities[] = { 2, 2, 1, 2, 2 };
    for (int i = 0; i < 5; ++i) {
        catalogue.entry(i, (std::string("GAM") + char('A' + i)).c_str(), { priorities[i], 0, 0, 0 }).LoadRes();
        ASSERT_EQ(catalogue.data.m_games[size_t(i)]->GetName(), names[i]);
    }
    VUVData& d = catalogue.data;
    // The sort reorders the entries themselves, and MakeLists takes equal priorities in entry
    // order. Built before the sort, the catalogue list would show the four games of priority 2 as
    // they were entered, starting with "beta".
    d.SortGamesByName();
    d.MakeLists();
    const auto nameOrder = [](VUVGame* const* list, int count) {
        std::vector<std::string> out;
        for (int k = 0; k < count; ++k)
            out.push_back(list[k]->GetName());
        return out;
    };
    EXPECT_EQ(nameOrder(d.m_games.data(), 5), (std::vector<std::string>{ "Alpha", "Beta", "Gamma", "alpha", "beta" }));
    // "alpha" leads through its priority 1; the others share 2 and follow by name, capitals before
    // small letters.
    EXPECT_EQ(nameOrder(d.m_catalogList.data(), d.m_catalogCount),
              (std::vector<std::string>{ "alpha", "Alpha", "Beta", "Gamma", "beta" }));
    // The sorted list ignores priorities, so "alpha" falls back to fourth place.
    EXPECT_EQ(nameOrder(d.m_sortedList.data(), d.m_sortedCount),
              (std::vector<std::string>{ "Alpha", "Beta", "Gamma", "alpha", "beta" }));
}

// The sort swaps only a name that compares before: equal names keep the
// order they had, in the entries and in the sorted list.
TEST(VuvPageLists, EqualNamesKeepTheirOrder)
{
    CatalogueData catalogue;
    const char* codes[] = { "GAMA", "GAMB", "GAMC" };
    std::vector<packkit::VuvPackWriter::Pack> packs;
    for (const char* code : codes)
        packs.push_back(pack(std::string(code) + "_EN.VUV", "Same"));
    catalogue.textures(packs);
    for (int i = 0; i < 3; ++i)
        catalogue.entry(i, codes[i], { 1, 0, 0, 0 }).LoadRes();
    VUVData& d = catalogue.data;
    // The names are all alike, so only the pointers, copied before the sort, can show whether two
    // entries changed places.
    const std::vector<VUVGame*> entered(d.m_games.begin(), d.m_games.begin() + 3);
    d.SortGamesByName();
    d.MakeLists();
    EXPECT_EQ(std::vector<VUVGame*>(d.m_games.begin(), d.m_games.begin() + 3), entered);
    EXPECT_EQ(std::vector<VUVGame*>(d.m_sortedList.begin(), d.m_sortedList.begin() + d.m_sortedCount), entered);
}

} // namespace
