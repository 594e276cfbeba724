// The review form's game picker: its rows, what choosing one sets on the
// form, leaving it without a choice, its title and the catalogue's closing.
#include "vuv_review/ReviewFixture.h"

#include "VUV/VUVGame.h"

namespace {

// Each case starts with the picker already open on top of the form, so leaving the picker brings
// back the form as the first page of the stack.
class Picker : public ReviewFixture
{
protected:
    void SetUp() override
    {
        ReviewFixture::SetUp();
        vuv::VUVData::s_mainGameShortTitle = "Skate";
        form().showGameList();
        ASSERT_EQ(form().topViewController(), &picker());
    }
    std::string rowText(int row) const
    {
        return picker().cellForRow(picker().tableView(), { 0, row })->textLabel().text();
    }
    // Calls the table's delegate method directly, in place of a tap; the index pair is section 0
    // and the row.
    void choose(int row) const { picker().didSelectRow(picker().tableView(), { 0, row }); }
};

TEST_F(Picker, ListsAllGamesThisGameAndTheCatalogueSortedByName)
{
    const int sorted = data().m_sortedCount;
    ASSERT_GE(sorted, 4);
    EXPECT_EQ(picker().numberOfRows(picker().tableView(), 0), sorted + 2);
    EXPECT_EQ(rowText(0), text(39));
    EXPECT_EQ(rowText(1), "Skate");
    // Two fixed rows come first, so catalogue entry i sits in row i + 2: entry 0 is row 2.
    for (int i = 0; i < sorted; ++i)
        EXPECT_EQ(rowText(i + 2), data().m_sortedList[size_t(i)]->GetName()) << i;
    EXPECT_EQ(picker().titleLabel().text(), text(45));

    data().m_sortedCount = 0;
    EXPECT_EQ(picker().numberOfRows(picker().tableView(), 0), 2);
}

TEST_F(Picker, ChoosingARowSetsTheFormsGameAndGoesBack)
{
    // Row 5 is entry 3 of the sorted list (5 - 2), the one case here that picks a game of the
    // catalogue.
    const struct
    {
        int row;
        std::string title;
        std::string code;
    } cases[] = {
        { 0, text(39), "ALLG" },
        { 1, "Skate", vuv::VUVData::s_vuvDataGame },
        { 5, data().m_sortedList[3]->GetName(), data().m_sortedList[3]->GetCode() },
    };
    for (const auto& c : cases) {
        // In the first pass the picker is still open from SetUp; the later passes need this call
        // because the choice before them closed it.
        form().showGameList();
        choose(c.row);
        EXPECT_EQ(form().topViewController(), form().viewControllers().front()) << c.row;
        EXPECT_EQ(form().chooseGameButton().currentTitle(), c.title) << c.row;
        EXPECT_EQ(form().currentGameCode(), c.code) << c.row;
    }
    EXPECT_EQ(form().currentGame(), data().m_sortedList[3]);
}

TEST_F(Picker, LeavingWithoutAChoiceShowsThePromptAgain)
{
    // A choice is made first, so the prompt seen at the end shows that the old title was replaced.
    choose(0);
    form().showGameList();
    picker().pop();
    EXPECT_EQ(form().topViewController(), form().viewControllers().front());
    EXPECT_EQ(form().chooseGameButton().currentTitle(), text(45));
    EXPECT_FALSE(picker().lastIndexPath());
}

// Suites of a few cases each: every case opens a catalogue.
using PickerEdges = Picker;

TEST_F(PickerEdges, ARowBeyondAShortenedListIsIgnored)
{
    const int sorted = data().m_sortedCount;
    data().m_sortedCount = 2;
    // With 2 entries the valid rows are 0 to 3, while sorted + 1 was the last row of the full
    // list.
    choose(sorted + 1);
    EXPECT_EQ(form().topViewController(), &picker());
    EXPECT_EQ(form().chooseGameButton().currentTitle(), text(45));
    EXPECT_TRUE(rowText(sorted + 1).empty());
}

// A suite of its own: it opens two more catalogues.
using PickerTitle = Picker;

TEST_F(PickerTitle, IsSmallerOnlyInTheSecondLanguage)
{
    EXPECT_EQ(picker().titleLabel().font().size, 22.0f);
    for (int language : { 1, 2 }) {
        // The open catalogue is let go before the next one is opened in the other language.
        vuv.reset();
        browse(language);
        EXPECT_EQ(picker().titleLabel().font().size, language == 1 ? 18.0f : 22.0f) << language;
    }
}

TEST_F(PickerEdges, ClosingTheCatalogueEmptiesTheTabBar)
{
    picker().removeViews();
    EXPECT_TRUE(vuv->tabBarController()->viewControllers().empty());
    EXPECT_EQ(picker().tableView().dataSource(), nullptr);
    EXPECT_EQ(picker().backButton().superview(), nullptr);
}

} // namespace
