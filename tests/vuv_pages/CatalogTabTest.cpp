// The catalogue tab's navigation: the game page it pushes for a row, what
// opening a game clears, and the list it shows each time it comes back.
#include "vuv_pages/PagesFixture.h"

#include "VUV/CatalogTableViewController.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Follows the catalogue tab's navigation between its list and the one game page it reuses.
// pushGameInfo() takes an index in the catalogue list, hands that game to the page, clears its
// news and sees to the screenshots held in memory. Going back, leaving the tab or closing the
// catalogue must each undo what the push set up. The tests check the view controller stack
// together with the game's flags, the marker files and the images left behind.
class CatalogTab : public PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        showCatalogTab();
    }
    // Searches only the counted entries and gives -1 for an unknown code, so callers check the
    // result before using it as an index.
    int indexOf(const char* code) const
    {
        for (int i = 0; i < data().m_catalogCount; ++i) {
            if (std::string(listed(i).GetCode()) == code)
                return i;
        }
        return -1;
    }
    // A file that cannot be opened reads as an empty string, so a search in it finds nothing and
    // the caller's check fails.
    std::string read(const std::string& name) const
    {
        std::ifstream in(folder.file(name), std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }
};

TEST_F(CatalogTab, ComingBackAfterLeavingWithTheGamePageOpenShowsThePaidList)
{
    EXPECT_EQ(vuv->visiblePageType(), 2);
    list().changeTable();
    // Leaves two things to undo at once: the free side is chosen and the game page covers the
    // list.
    tab().pushGameInfo(1);
    ASSERT_EQ(tab().topViewController(), &info());
    vuv->tabBarController()->tapTab(0);
    showCatalogTab();
    EXPECT_EQ(tab().topViewController(), &list());
    EXPECT_EQ(tab().viewControllers().size(), 1u);
    EXPECT_TRUE(list().leftSelected());
    EXPECT_TRUE(list().selectedImageView().transform().isIdentity());
}

TEST_F(CatalogTab, OpeningAGameClearsItsNewsOnce)
{
    // SetUp() has already started a catalogue. It is dropped so that the marker file is in place
    // before browse() starts the next one, which then finds KART new.
    vuv.reset();
    folder.write("docs/KART_EN_save", "KART_EN_save"); // the marker holds its own name
    browse();
    showCatalogTab();
    const int kart = indexOf("KART");
    ASSERT_GE(kart, 0);
    ASSERT_TRUE(listed(kart).m_isNew);
    EXPECT_FALSE(
        part<platform::ImageView>(*list().tableView().cellForRow({ 0, kart }), vuv::CatalogTableViewController::kNewTag)
            .isHidden());
    // The marker file only makes the game new; the price flag is set by hand.
    listed(kart).m_priceUpdated = true;

    tab().pushGameInfo(kart);
    EXPECT_EQ(tab().topViewController(), &info());
    EXPECT_TRUE(tab().lastTransitionAnimated());
    // The page is told of the new price although the game's own flag is already cleared, so the
    // flag has to be read before it is reset.
    EXPECT_TRUE(info().paramNewPrice());
    EXPECT_EQ(info().currentFrom(), "");
    EXPECT_EQ(info().game(), &listed(kart));
    EXPECT_FALSE(listed(kart).m_isNew);
    EXPECT_FALSE(listed(kart).m_priceUpdated);
    EXPECT_FALSE(std::filesystem::exists(folder.file("docs/KART_EN_save")));
    // The row lies under the game page, yet its badge must be gone before the user comes back.
    EXPECT_TRUE(
        part<platform::ImageView>(*list().tableView().cellForRow({ 0, kart }), vuv::CatalogTableViewController::kNewTag)
            .isHidden());
    EXPECT_NE(read("docs/priceUpdate_EN_US").find("KART0"), std::string::npos);
    EXPECT_EQ(tab().tabBarItem().badge(), "");

    info().popToPreviousView();
    tab().pushGameInfo(kart);
    // The first opening used up the price flag, so the second has no new price to report.
    EXPECT_FALSE(info().paramNewPrice());
    EXPECT_FALSE(listed(kart).m_isNew);
}

TEST_F(CatalogTab, ATappedRowOpensItsGameAndClosingThePageDeselectsIt)
{
    // The table gives null for a row that is not in view, so the pointer is checked before the
    // tap.
    platform::TableViewCell* row = list().tableView().cellForRow({ 0, 2 });
    ASSERT_NE(row, nullptr);
    tapOn(*row);
    ASSERT_EQ(tab().topViewController(), &info());
    EXPECT_EQ(info().game(), &listed(2));
    EXPECT_EQ(info().gotHereFrom(), &tab());
    // The row stays selected while its page is open; without this check the deselection below
    // could pass for a row that was never selected.
    ASSERT_TRUE(list().tableView().selectedRow().has_value());
    tapOn(info().backButton());
    EXPECT_EQ(tab().topViewController(), &list());
    EXPECT_FALSE(list().tableView().selectedRow().has_value());
    EXPECT_TRUE(list().tableView().lastSelectionAnimated());
}

TEST_F(CatalogTab, ClosingTheCatalogueTakesThePagesViewsOffTheScreen)
{
    EXPECT_EQ(tab().tabBarItem().image(), vuv->images().m_catalogTabIcon);
    tab().pushGameInfo(0);
    // Closing starts with the game page still on the stack, so it has to be popped as well.
    list().quitVUV();
    // The views are not gone when quitVUV() returns. Frames have to run until the sub-state moves
    // past 0.
    ASSERT_TRUE(framesUntil([&] { return vuv->subState() > 0; }));
    EXPECT_EQ(tab().viewControllers().size(), 1u);
    EXPECT_EQ(tab().tabBarItem().image(), nullptr);
    EXPECT_EQ(list().backButton().image(platform::ControlState::Normal), nullptr);
    // The casts give the differing view types one pointer type, which a braced list in a range for
    // needs.
    for (const platform::View* view : { static_cast<const platform::View*>(&list().backButton()),
                                        static_cast<const platform::View*>(&list().toggleButton()),
                                        static_cast<const platform::View*>(&list().paidLabel()),
                                        static_cast<const platform::View*>(&list().selectedImageView()),
                                        static_cast<const platform::View*>(&info().titleTextView()),
                                        static_cast<const platform::View*>(&info().star(4)),
                                        static_cast<const platform::View*>(&info().reviewLabel()) })
        EXPECT_EQ(view->superview(), nullptr);
    // The list's table stays.
    EXPECT_EQ(list().tableView().superview(), &list().view());
    EXPECT_EQ(info().buyButton().image(platform::ControlState::Normal), nullptr);
    // With no delegate, the scroll view has no page left to report its scrolling to.
    EXPECT_EQ(info().scrollView().delegate(), nullptr);
}

TEST_F(CatalogTab, OpeningAGameKeepsOnlyItsAndTheCoverPagesScreenshots)
{
    const vuv::VUVData& d = data();
    // Each of the three cover lists has its own selected entry, and a game shown by any of them
    // keeps its screenshots.
    const auto onCoverPage = [&](const vuv::VUVGame* game) {
        return d.m_coverList0[size_t(d.m_selected[0])] == game || d.m_coverList1[size_t(d.m_selected[1])] == game ||
            d.m_coverList2[size_t(d.m_selected[2])] == game;
    };
    std::vector<int> others;
    for (int i = 0; i < d.m_catalogCount; ++i) {
        if (!onCoverPage(&listed(i)))
            others.push_back(i);
    }
    // Two games off the cover page are needed: one to lose its screenshots and one to be opened.
    ASSERT_GE(others.size(), 2u);
    vuv::VUVGame& earlier = listed(others[0]);
    earlier.LoadScreenshots(data().dataBuffer());
    ASSERT_TRUE(earlier.shotsLoaded());
    tab().pushGameInfo(others[1]);
    EXPECT_FALSE(earlier.shotsLoaded());
    EXPECT_TRUE(listed(others[1]).shotsLoaded());
    // Checked first because two missing images would pass the comparison that follows.
    EXPECT_NE(info().screenshotView().image(), nullptr);
    EXPECT_EQ(info().screenshotView().image(), listed(others[1]).GetScreenshot(0));
}

TEST_F(CatalogTab, AnIndexOutsideTheListIsIgnored)
{
    // With six games the last index is 5, so 6 is the nearest bad index above and -1 the nearest
    // below.
    for (int index : { -1, 6, 100 }) {
        tab().pushGameInfo(index);
        EXPECT_EQ(tab().topViewController(), &list()) << index;
    }
    EXPECT_TRUE(tracedLine("No game at index 6 of the catalogue list"));
}

} // namespace
