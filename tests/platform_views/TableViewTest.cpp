/*
 * Checks a table that asks a data source for rows, keeps cells only for those in view and reuses
 * the ones that scroll out. One helper class serves as both data source and delegate; tests change
 * its public fields and then reload, since the table keeps its own row counts between reloads. Its
 * counter of newly made cells shows whether reuse worked, and the label text shows which row a
 * cell stands for. The tests also cover selection, scrolling, refused input, section spacing and
 * cell layout, mostly by exact positions worked out from row heights.
 */
#include "platform/views/Label.h"
#include "platform/views/TableView.h"
#include "platform/views/Window.h"

#include "platform_views/LoggedLines.h"
#include "support/WindowTap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using platform::IndexPath;
using platform::ScrollPosition;
using platform::TableView;
using platform::TableViewCell;
using platform::TableViewStyle;
using platform::Touch;
using platform::TouchPhase;
using platform::ViewFrame;

using testsupport::loggedLines;
using testsupport::tap;

namespace {

// Rows per section; each cell is reused by its identifier ("Cell") or made,
// its label showing its row; every new cell and every selection is counted.
class Rows : public platform::TableViewDataSource, public platform::TableViewDelegate
{
public:
    // In the initialiser the name inside the brackets is the parameter, which hides the field of
    // the same name, so the argument is moved into the field.
    explicit Rows(std::vector<int> counts) : counts(std::move(counts)) { }
    int numberOfSections(TableView&) override { return int(counts.size()); }
    int numberOfRows(TableView&, int section) override { return counts[section]; }
    std::unique_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& row) override
    {
        // A null result means that the pool has no cell with this identifier, and only then is one
        // made and counted.
        std::unique_ptr<TableViewCell> cell = table.dequeueReusableCell(identifier);
        if (!cell) {
            cell = std::make_unique<TableViewCell>(identifier);
            ++made;
        }
        // Set for reused cells too, as they still carry the text of the row they showed before.
        cell->textLabel().setText(std::to_string(row.section) + ":" + std::to_string(row.row));
        return cell;
    }
    float heightForRow(TableView& table, const IndexPath& row) override
    {
        // The key is the row number alone, so a height applies to that row in every section. Rows
        // not listed take the table's common height.
        const auto found = heights.find(row.row);
        return found == heights.end() ? table.rowHeight() : found->second;
    }
    void didSelectRow(TableView&, const IndexPath& row) override { selected.push_back(row); }

    std::vector<int> counts;
    std::string identifier = "Cell";
    std::map<int, float> heights;
    int made = 0;
    std::vector<IndexPath> selected;
};

// Gives "-" when the table has no cell for the row, which is how the tests see that a row is out
// of view.
std::string shown(const TableView& table, IndexPath row)
{
    TableViewCell* cell = table.cellForRow(row);
    return cell ? cell->textLabel().text() : "-";
}

} // namespace

TEST(TableView, OnlyRowsInViewHaveCellsAndScrolledOutCellsServeOtherRows)
{
    Rows rows({ 20 });
    TableView table(ViewFrame{ 0, 0, 320, 350 }, TableViewStyle::Plain);
    table.setRowHeight(70);
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    table.reloadData();
    // A view of 350 holds five rows of 70, and twenty rows give a content height of 1400.
    EXPECT_EQ(table.visibleCellCount(), 5);
    EXPECT_EQ(rows.made, 5);
    EXPECT_FLOAT_EQ(table.contentSize().height, 1400);
    EXPECT_EQ(table.cellForRow({ 0, 2 })->frame(), (ViewFrame{ 0, 140, 320, 70 }));

    table.setContentOffset({ 0, 35 }); // row 5 half in, row 0 half out
    // The view covers 35 to 385, which touches rows 0 to 5, so a sixth cell is needed.
    EXPECT_EQ(table.visibleCellCount(), 6);
    EXPECT_EQ(rows.made, 6);
    table.setContentOffset({ 0, 0 }); // row 5 starts at the bottom edge: out
    EXPECT_EQ(table.visibleCellCount(), 5);
    EXPECT_EQ(shown(table, { 0, 5 }), "-");
    table.setContentOffset({ 0, 70 }); // row 0 ends at the top edge: out
    EXPECT_EQ(shown(table, { 0, 0 }), "-");
    EXPECT_EQ(shown(table, { 0, 5 }), "0:5");
    table.setContentOffset({ 0, 700 }); // rows 10 to 14: all five cells come from the pool
    // The view covers 700 to 1050. Six cells exist and five are needed, so none is made.
    EXPECT_EQ(rows.made, 6);
    EXPECT_EQ(shown(table, { 0, 10 }), "0:10");
    EXPECT_EQ(shown(table, { 0, 14 }), "0:14");
    EXPECT_EQ(shown(table, { 0, 2 }), "-");

    // A reload asks again and reuses every cell it had.
    rows.counts = { 3 };
    table.reloadData();
    // Three rows are 210 high, less than the view's 350, so the old offset of 700 has to go back
    // to 0.
    EXPECT_EQ(table.contentOffset().y, 0.0f); // the content shrank under the view
    EXPECT_EQ(table.visibleCellCount(), 3);
    EXPECT_EQ(rows.made, 6);
    EXPECT_EQ(shown(table, { 0, 2 }), "0:2");

    // A cell of another identifier is not taken from that pool.
    rows.identifier = "Other";
    table.reloadData();
    // Six cells made before, plus three for the new identifier.
    EXPECT_EQ(rows.made, 9);
}

TEST(TableView, ATapSelectsARowWhichStaysSelectedUntilDeselected)
{
    Rows rows({ 10 });
    platform::Window window;
    TableView& table =
        window.addSubview(std::make_unique<TableView>(ViewFrame{ 0, 80, 320, 350 }, TableViewStyle::Plain));
    table.setRowHeight(70);
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    table.reloadData();
    // The table starts at y = 80, so the tap lands at 150 in the content, and row 2 covers 140 to
    // 210.
    tap(window, 100, 80 + 150); // row 2
    // An ASSERT, because the next line reads the first entry.
    ASSERT_EQ(rows.selected.size(), 1u);
    EXPECT_EQ(rows.selected[0], (IndexPath{ 0, 2 }));
    EXPECT_FALSE(table.lastSelectionAnimated());
    EXPECT_EQ(table.selectedRow(), (IndexPath{ 0, 2 }));
    TableViewCell* cell = table.cellForRow({ 0, 2 });
    EXPECT_TRUE(cell->isSelected());
    EXPECT_TRUE(cell->textLabel().isHighlighted());

    // Scrolled away and back, the row is still selected, whichever cell shows it.
    table.setContentOffset({ 0, 600 });
    // Rows 8 and 9 may be shown by the cell that row 2 had, so a reused cell must not keep its
    // selected look.
    for (int r = 8; r < 10; ++r)
        EXPECT_FALSE(table.cellForRow({ 0, r })->isSelected());
    table.setContentOffset({ 0, 0 });
    EXPECT_TRUE(table.cellForRow({ 0, 2 })->isSelected());
    table.reloadData();
    EXPECT_TRUE(table.cellForRow({ 0, 2 })->isSelected());

    table.selectRow({ 0, 0 }, false, ScrollPosition::None); // in code: the previous row lets go
    EXPECT_FALSE(table.cellForRow({ 0, 2 })->isSelected());
    table.reloadData(); // row 0 is still there
    EXPECT_TRUE(table.cellForRow({ 0, 0 })->isSelected());
    table.selectRow({ 0, 2 }, false, ScrollPosition::None);
    table.deselectRow({ 0, 2 }, true);
    EXPECT_TRUE(table.lastSelectionAnimated());
    // The selected row is optional, and after deselecting it holds nothing.
    EXPECT_FALSE(table.selectedRow());
    EXPECT_FALSE(table.cellForRow({ 0, 2 })->isSelected());
    EXPECT_FALSE(table.cellForRow({ 0, 2 })->textLabel().isHighlighted());

    // A drag scrolls and selects nothing; a tap below the last row selects nothing.
    rows.counts = { 2 };
    table.reloadData();
    // One touch that moves 30 down before it ends is a scroll, not a tap.
    Touch t;
    t.x = 100;
    t.y = 100;
    window.sendTouch(t);
    t.phase = TouchPhase::Moved;
    t.y = 130;
    window.sendTouch(t);
    t.phase = TouchPhase::Ended;
    window.sendTouch(t);
    // Two rows of 70 end at 140, so 200 is below them.
    tap(window, 100, 80 + 200);
    // Still the single entry from the first tap, so the selections made in code above did not
    // reach the delegate either.
    EXPECT_EQ(rows.selected.size(), 1u);

    // A selection of a row that is gone goes at the next reload.
    table.selectRow({ 0, 1 }, false, ScrollPosition::None);
    rows.counts = { 1 };
    table.reloadData();
    EXPECT_FALSE(table.selectedRow());
}

TEST(TableView, ScrollingToARowPlacesItAndAnEmptyTableRefusesRowZero)
{
    Rows rows({ 10 });
    TableView table(ViewFrame{ 0, 0, 320, 200 }, TableViewStyle::Plain);
    table.setRowHeight(50);
    table.setDataSource(&rows);
    table.reloadData();
    struct Case
    {
        int row;
        ScrollPosition position;
        float before, after;
    };
    // Row 4 covers 200 to 250 in a view 200 high. Top gives 200, Middle 225 - 100 = 125, Bottom
    // 250 - 200 = 50. None moves as little as it can: down to 50 from 0, up to 200 from 220, and
    // not at all from 160, where the row is already in view. The last two are held within the
    // content, 0 to 300: row 9 would need 450 and row 0 would need -150.
    const Case cases[] = {
        { 4, ScrollPosition::Top, 0, 200 },    { 4, ScrollPosition::Middle, 0, 125 },
        { 4, ScrollPosition::Bottom, 0, 50 },  { 4, ScrollPosition::None, 0, 50 },
        { 4, ScrollPosition::None, 220, 200 }, { 4, ScrollPosition::None, 160, 160 },
        { 9, ScrollPosition::Top, 0, 300 },    { 0, ScrollPosition::Bottom, 100, 0 },
    };
    for (const Case& c : cases) {
        table.setContentOffset({ 0, c.before });
        table.scrollToRow({ 0, c.row }, c.position, true);
        EXPECT_FLOAT_EQ(table.contentOffset().y, c.after) << c.row << " from " << c.before;
        EXPECT_TRUE(table.lastScrollAnimated());
    }

    table.setContentOffset({ 0, 0 });
    table.selectRow({ 0, 8 }, false, ScrollPosition::Top); // selecting may scroll too
    // Row 8 starts at 400, but ten rows of 50 in a view of 200 allow no more than 300.
    EXPECT_FLOAT_EQ(table.contentOffset().y, 300);

    rows.counts = { 0 };
    table.reloadData();
    EXPECT_EQ(loggedLines([&] { table.scrollToRow({ 0, 0 }, ScrollPosition::Top, false); }), 1);
    EXPECT_EQ(loggedLines([&] { table.selectRow({ 0, 0 }, false, ScrollPosition::None); }), 1);
    // Section 1 does not exist at all, and deselecting in it is refused like the others.
    EXPECT_EQ(loggedLines([&] { table.deselectRow({ 1, 0 }, false); }), 1);
    EXPECT_EQ(table.contentOffset().y, 0.0f);
}

TEST(TableView, WhatThePlatformWouldCrashOnIsRefusedWithOneLoggedLine)
{
    Rows rows({ 3 });
    TableView table(ViewFrame{ 0, 0, 320, 480 }, TableViewStyle::Plain);
    table.setDataSource(&rows);
    rows.identifier = "";
    EXPECT_EQ(loggedLines([&] { table.reloadData(); }), 3 + 3); // each dequeue, then each cell
    EXPECT_EQ(table.visibleCellCount(), 0);
    // The row count is kept although no row got a cell.
    EXPECT_EQ(table.numberOfRows(0), 3);

    rows.identifier = "Cell";
    rows.counts = { -4, 2 };
    // The negative count is logged once and taken as 0, and the section after it works as usual.
    EXPECT_EQ(loggedLines([&] { table.reloadData(); }), 1);
    EXPECT_EQ(table.numberOfRows(0), 0);
    EXPECT_EQ(table.numberOfRows(1), 2);
    EXPECT_EQ(shown(table, { 1, 1 }), "1:1");
    // Section 1 has rows 0 and 1, so 2 is just past the end and -1 just before the start.
    EXPECT_EQ(loggedLines([&] { table.scrollToRow({ 1, 2 }, ScrollPosition::Top, false); }), 1);
    EXPECT_EQ(loggedLines([&] { table.selectRow({ 1, -1 }, false, ScrollPosition::None); }), 1);
}

TEST(TableView, GroupedSectionsAreInsetAndSpacedAndRowsTakeTheDelegatesHeights)
{
    Rows rows({ 2, 0, 1 });
    rows.heights = { { 1, 30 } };
    TableView table(ViewFrame{ 0, 68, 320, 362 }, TableViewStyle::Grouped);
    table.setDataSource(&rows);
    table.setDelegate(&rows);
    EXPECT_EQ(loggedLines([&] { table.reloadData(); }), 0); // an empty section is no fault
    EXPECT_EQ(table.rectForRow({ 0, 0 }), (ViewFrame{ 10, 10, 300, 44 }));
    EXPECT_EQ(table.rectForRow({ 0, 1 }), (ViewFrame{ 10, 54, 300, 30 }));
    // Section 0 ends at 54 + 30 = 84, and two margins of 10 lead to 104. The row ends at 148, and
    // a last margin makes the content height 158.
    EXPECT_EQ(table.rectForRow({ 2, 0 }), (ViewFrame{ 10, 104, 300, 44 })); // two margins for the empty section
    EXPECT_FLOAT_EQ(table.contentSize().height, 158);
    EXPECT_EQ(shown(table, { 2, 0 }), "2:0");

    table.setFrame({ 0, 68, 200, 362 }); // narrower: rows and content follow at the next pass
    table.layoutIfNeeded();
    // The width is 200 less 10 on each side; the vertical positions do not change.
    EXPECT_EQ(table.cellForRow({ 0, 1 })->frame(), (ViewFrame{ 10, 54, 180, 30 }));
    EXPECT_FLOAT_EQ(table.contentSize().width, 200);
}

TEST(TableViewCell, TheAccessorySitsRightAndTheContentTakesTheRestAndNestedLabelsHighlight)
{
    TableViewCell cell("Cell");
    cell.setFrame({ 0, 0, 320, 44 });
    cell.layoutIfNeeded();
    EXPECT_EQ(cell.contentView().frame(), (ViewFrame{ 0, 0, 320, 44 }));
    cell.setAccessoryView(std::make_unique<platform::View>(ViewFrame{ 0, 0, 30, 30 }));
    cell.setAccessoryView(std::make_unique<platform::View>(ViewFrame{ 0, 0, 20, 20 })); // the first one goes
    // The content view and the second accessory: replacing an accessory removes the old one from
    // the cell.
    EXPECT_EQ(cell.subviews().size(), 2u);
    cell.layoutIfNeeded();
    // The accessory keeps 10 free at the right, 320 - 10 - 20 = 290, and is centred, (44 - 20) / 2
    // = 12. The content ends 10 before it at 280, and the label is inset by 10 on both sides,
    // leaving 260.
    EXPECT_EQ(cell.accessoryView()->frame(), (ViewFrame{ 290, 12, 20, 20 }));
    EXPECT_EQ(cell.contentView().frame(), (ViewFrame{ 0, 0, 280, 44 }));
    EXPECT_EQ(cell.textLabel().frame(), (ViewFrame{ 10, 0, 260, 44 }));

    platform::View& group = cell.contentView().addSubview(std::make_unique<platform::View>());
    // Two levels below the content view, so the highlight has to be passed down the whole tree and
    // not just to direct children.
    auto& nested = group.addSubview(std::make_unique<platform::Label>());
    cell.setSelected(true);
    EXPECT_TRUE(nested.isHighlighted());
    // Cleared before the style changes, so the checks below cannot be met by a highlight left from
    // before.
    cell.setSelected(false);
    cell.setSelectionStyle(platform::CellSelectionStyle::None);
    cell.setSelected(true); // selected, but shown as not
    EXPECT_TRUE(cell.isSelected());
    EXPECT_FALSE(nested.isHighlighted());
    EXPECT_FALSE(cell.textLabel().isHighlighted());
}

TEST(TableView, ANewDataSourceIsAskedAtTheNextLayoutPass)
{
    Rows rows({ 2 });
    platform::Window window;
    TableView& table =
        window.addSubview(std::make_unique<TableView>(ViewFrame{ 0, 0, 320, 480 }, TableViewStyle::Plain));
    table.setDataSource(&rows);
    // Setting the source loads nothing by itself; the window's layout pass does the first load,
    // with no call to reloadData.
    EXPECT_EQ(table.visibleCellCount(), 0);
    window.layoutIfNeeded();
    EXPECT_EQ(table.visibleCellCount(), 2);
}
