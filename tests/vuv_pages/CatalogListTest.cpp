// The list page of the catalogue tab: its rows on the paid and the free
// side, the parts of a row, the toggle, the badge and the back button.
#include "vuv_pages/PagesFixture.h"

#include "VUV/CatalogTableViewController.h"
#include "VUV/ReviewWriteViewController.h"
#include "VUV/WhatsNewViewController.h"

#include <string>

namespace {

using List = vuv::CatalogTableViewController;

// Exercises the catalogue list page on its paid and free sides. Each test starts on the open
// catalogue tab and changes fields of the shared games or their data through listed() and data().
// It then has the page build a fresh cell with cell(row), so a change shows without a reload.
// Parts of a cell are found by tag. changeTable() flips the side, and the row tests check how a
// row maps back to an index in the catalogue list.
class CatalogList : public PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        showCatalogTab();
    }
};

TEST_F(CatalogList, PaidRowsNumberEveryListedGameIn70PointRows)
{
    // The loop below reads listed(0) to listed(5), so a sample with another count has to stop the
    // test here.
    ASSERT_EQ(data().m_catalogCount, 6);
    EXPECT_EQ(list().rowCount(), 6);
    EXPECT_EQ(list().tableView().numberOfRows(0), 6);
    EXPECT_EQ(list().heightForRow(list().tableView(), { 0, 5 }), 70.0f);
    EXPECT_EQ(list().tableView().rowHeight(), 70.0f);
    for (int row = 0; row < 6; ++row) {
        auto shown = cell(row);
        EXPECT_EQ(text(*shown, List::kNameTag), std::to_string(row + 1) + ". " + listed(row).GetName());
        EXPECT_EQ(part<platform::ImageView>(*shown, List::kIconTag).image(), listed(row).GetIcon());
        EXPECT_EQ(shown->selectionStyle(), platform::CellSelectionStyle::Gray);
    }
    // The sample configuration has KART's and TILE's demos.
    list().changeTable();
    EXPECT_EQ(list().tableView().numberOfRows(0), 2);
}

// With demos at indices 1, 3 and 5, free row r stands for catalogue index 2r + 1. The number shown
// counts free rows, not catalogue places: row 1 is index 3 and reads "2. Demo 1".
TEST_F(CatalogList, TheFreeListNumbersScatteredDemosAndOpensTheRowsGame)
{
    // All six games are set, not just the three with demos, because the sample's own demo at index
    // 2 would otherwise add a row and shift the mapping.
    for (int i = 0; i < 6; ++i)
        setDemo(listed(i), i == 1 || i == 3 || i == 5);
    list().changeTable();
    ASSERT_EQ(list().rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        listed(2 * row + 1).SetDemoTitle("Demo " + std::to_string(row));
        auto shown = cell(row);
        EXPECT_EQ(text(*shown, List::kNameTag), std::to_string(row + 1) + ". Demo " + std::to_string(row));
        EXPECT_EQ(part<platform::ImageView>(*shown, List::kIconTag).image(), listed(2 * row + 1).GetDemoIcon());
    }
    // Row 1 must open index 3. Taking the row for a catalogue index would open listed(1) instead.
    list().didSelectRow(list().tableView(), { 0, 1 });
    EXPECT_EQ(tab().topViewController(), &info());
    EXPECT_EQ(info().game(), &listed(3));
}

// Each star stands for two rating points. A rating of 7 fills three stars with 6 points, the
// remaining point makes the fourth a half and the fifth stays empty. Ratings below 0 show as 0 and
// those above 10 as 10.
TEST_F(CatalogList, StarsShowTheRatingInHalfStars)
{
    struct Case
    {
        int rating;
        const char* stars;
    };
    vuv::VUVGame& game = listed(0);
    // A game marked as unrated hides its stars, so the mark is cleared before the pictures are
    // compared.
    game.m_noRating = false;
    for (const Case& c : { Case{ -1, "EEEEE" }, Case{ 0, "EEEEE" }, Case{ 1, "HEEEE" }, Case{ 2, "FEEEE" },
                           Case{ 7, "FFFHE" }, Case{ 9, "FFFFH" }, Case{ 10, "FFFFF" }, Case{ 12, "FFFFF" } }) {
        game.m_rating = c.rating;
        auto shown = cell(0);
        platform::ImageView* views[5];
        // The five star views carry consecutive tags from kStarTag, left to right in the expected
        // string.
        for (int k = 0; k < 5; ++k)
            views[k] = &part<platform::ImageView>(*shown, List::kStarTag + k);
        EXPECT_EQ(stars(views), c.stars) << c.rating;
    }
}

TEST_F(CatalogList, RowPartsFollowTheGame)
{
    vuv::VUVGame& game = listed(0);
    game.m_noRating = false;
    struct Case
    {
        int count;
        const char* shown;
    };
    // Only a count of 1 takes the singular; 0 is worded like 2.
    for (const Case& c : { Case{ 0, "0 ratings" }, Case{ 1, "1 rating" }, Case{ 2, "2 ratings" } }) {
        game.m_ratingCount = c.count;
        EXPECT_EQ(text(*cell(0), List::kCountTag), c.shown);
    }
    EXPECT_FALSE(part<platform::Label>(*cell(0), List::kCountTag).isHidden());
    // The price is dereferenced, so this relies on the sample's first game having one until it is
    // reset further down.
    EXPECT_EQ(text(*cell(0), List::kPriceTag), *game.GetPrice());

    // No rating: only the stars and the count go.
    game.m_noRating = true;
    // part() returns a reference into the cell, so the cell is held here while several parts are
    // checked. A temporary cell is enough where a single expression builds and reads it.
    auto unrated = cell(0);
    EXPECT_TRUE(part<platform::Label>(*unrated, List::kCountTag).isHidden());
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(part<platform::ImageView>(*unrated, List::kStarTag + k).isHidden());
    EXPECT_FALSE(part<platform::Label>(*unrated, List::kNameTag).isHidden());
    EXPECT_FALSE(part<platform::Label>(*unrated, List::kPriceTag).isHidden());

    // No price shows text 14; the new badge follows the marker.
    game.m_price.reset();
    game.m_isNew = true;
    auto news = cell(0);
    EXPECT_EQ(text(*news, List::kPriceTag), "Free");
    EXPECT_FALSE(part<platform::ImageView>(*news, List::kNewTag).isHidden());
    game.m_isNew = false;
    EXPECT_TRUE(part<platform::ImageView>(*cell(0), List::kNewTag).isHidden());
}

TEST_F(CatalogList, SwitchingTwiceRestoresThePaidLook)
{
    const platform::Colour darkRed = platform::Colour::bytes(135, 0, 0);
    // Starting from a scrolled table makes the jump back to the top visible; from offset 0 the
    // check below would prove nothing.
    list().tableView().setContentOffset({ 0.0f, 40.0f });
    list().changeTable();
    EXPECT_FALSE(list().leftSelected());
    // A horizontal scale of -1 mirrors the toggle's picture, so one image serves both sides.
    EXPECT_EQ(list().selectedImageView().transform().a, -1.0f);
    EXPECT_EQ(list().freeLabel().textColour(), platform::Colour::white());
    EXPECT_EQ(list().paidLabel().textColour(), darkRed);
    EXPECT_EQ(list().tableView().contentOffset().y, 0.0f);
    EXPECT_FALSE(list().tableView().lastScrollAnimated());
    // A touch on a caption reaches the toggle beneath it.
    tapOn(list().paidLabel());
    EXPECT_TRUE(list().leftSelected());
    EXPECT_TRUE(list().selectedImageView().transform().isIdentity());
    EXPECT_EQ(list().paidLabel().textColour(), platform::Colour::white());
    EXPECT_EQ(list().freeLabel().textColour(), darkRed);
}

// Rows of a list the catalogue shortened under the table show nothing and open nothing.
TEST_F(CatalogList, ARowWithoutAGameIsEmptyAndOpensNothing)
{
    // With no demos left the free list has no rows, which makes any row asked of it stale.
    for (int i = 0; i < 6; ++i)
        setDemo(listed(i), false);
    list().changeTable();
    EXPECT_EQ(list().rowCount(), 0);
    // A stale row 0 of the free list, and a paid row past the list.
    auto empty = cell(0);
    EXPECT_EQ(text(*empty, List::kNameTag), "");
    EXPECT_EQ(part<platform::ImageView>(*empty, List::kIconTag).image(), nullptr);
    EXPECT_TRUE(part<platform::ImageView>(*empty, List::kNewTag).isHidden());
    list().didSelectRow(list().tableView(), { 0, 0 });
    list().changeTable();
    // The paid rows run from 0 to 5, so 6 is the first one past the end.
    list().didSelectRow(list().tableView(), { 0, 6 });
    EXPECT_EQ(list().gameIndexOfRow(6), -1);
    EXPECT_EQ(list().gameIndexOfRow(-1), -1);
    // Neither selection may have pushed the game page, so the list is still on top.
    EXPECT_EQ(tab().topViewController(), &list());
}

// A rebuild that shortened the list: the entries past its count are not the list's.
TEST_F(CatalogList, OnlyTheListsCountedEntriesAreRows)
{
    // Index 2 must have a demo too. Otherwise the single free row expected below would not show
    // that the count, rather than a lacking demo, leaves it out.
    ASSERT_TRUE(listed(1).hasDemoAndFiles() && listed(2).hasDemoAndFiles());
    // Only the count drops; the test leaves the entries from index 2 on in place.
    data().m_catalogCount = 2;
    tab().setGameList();
    EXPECT_EQ(list().rowCount(), 2);
    EXPECT_EQ(list().gameIndexOfRow(2), -1);
    list().changeTable();
    // Of the demos at 1 and 2 only the first lies within the count of 2, so free row 0 is index 1
    // and there is no row 1.
    EXPECT_EQ(list().rowCount(), 1);
    EXPECT_EQ(list().gameIndexOfRow(0), 1);
    EXPECT_EQ(list().gameIndexOfRow(1), -1);
}

TEST_F(CatalogList, TheTabBadgeCountsTheNews)
{
    data().m_newsCount = 3;
    list().loadIconList();
    EXPECT_EQ(tab().tabBarItem().badge(), "3");
    // No news clears the badge to an empty text rather than showing "0".
    data().m_newsCount = 0;
    list().loadIconList();
    EXPECT_EQ(tab().tabBarItem().badge(), "");
}

TEST_F(CatalogList, TheBackButtonClosesTheCatalogueUnlessALinkOpens)
{
    // While a link is opening, quitVUV() changes nothing: the state stays and all five tabs
    // remain.
    vuv->setState(VUV::VUV_STATE_OPEN_LINK);
    list().quitVUV();
    EXPECT_EQ(vuv->state(), VUV::VUV_STATE_OPEN_LINK);
    EXPECT_EQ(vuv->tabBarController()->viewControllers().size(), 5u);

    vuv->setState(VUV::VUV_STATE_BROWSE);
    // The items are enabled first, so finding them disabled afterwards is the work of closing.
    vuv->setTabItemsEnabled(true);
    tapOn(list().backButton());
    EXPECT_EQ(vuv->state(), VUV::VUV_STATE_QUIT);
    EXPECT_TRUE(vuv->tabBarController()->viewControllers().empty());
    // Three cover pages, the catalogue tab and the review page make up the five tabs.
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_FALSE(vuv->coverPage(slot)->tabBarItem().isEnabled());
    EXPECT_FALSE(tab().tabBarItem().isEnabled());
    EXPECT_FALSE(vuv->reviewPage()->tabBarItem().isEnabled());
}

} // namespace
