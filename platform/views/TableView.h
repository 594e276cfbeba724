#pragma once
// A table: rows of cells in sections, plain (full-width rows with separator
// lines) or grouped (sections inset by 10 points, 10 points apart), on a
// scroll view. Only the rows in view have cells: a cell that scrolls out, or
// every cell at a reload, goes to a pool by its reuse identifier, from which
// the data source takes cells for other rows. A tap selects a row and tells
// the delegate; the selection stays until deselected, across scrolling and
// reloads while the row exists.
//
// The model refuses, with one logged line each, what the platform would
// crash on: a negative count, a cell missing or without an identifier, and a
// row beyond the counts of the last reload given to select, deselect or
// scroll to (scrolling to row 0 of an empty table included).

#include "platform/views/IndexPath.h"
#include "platform/views/ScrollView.h"
#include "platform/views/TableViewCell.h"
#include "platform/views/TableViewDataSource.h"
#include "platform/views/TableViewDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

enum class TableViewStyle
{
    Plain,
    Grouped
};

// The platform's scroll-position values: where a row lands in the view.
enum class ScrollPosition
{
    None = 0,
    Top = 1,
    Middle = 2,
    Bottom = 3
};

class TableView : public ScrollView
{
public:
    static constexpr float DEFAULT_ROW_HEIGHT = 44.0f;
    static constexpr float GROUPED_MARGIN = 10.0f;

    TableView(const ViewFrame& frame, TableViewStyle style);
    ~TableView() override;

    TableViewStyle style() const { return m_style; }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDataSource* dataSource() const { return m_dataSource; }
    // Also the table's scroll delegate.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* delegate() const { return m_delegate; }
    float rowHeight() const { return m_rowHeight; }
    void setRowHeight(float height);

    // Asks the data source again for everything and lays the rows in view out.
    void reloadData();
    int numberOfSections() const { return static_cast<int>(m_sectionStarts.size()); }
    int numberOfRows(int section) const;
    // A cell the table no longer shows, for the data source to fill for
    // another row; null when the pool has none of that identifier.
    std::unique_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
    // The cell showing the row, or null when the row is not in view.
    TableViewCell* cellForRow(const IndexPath& row) const;
    int visibleCellCount() const { return static_cast<int>(m_visible.size()); }
    // The row's place in the content.
    ViewFrame rectForRow(const IndexPath& row) const;

    std::optional<IndexPath> selectedRow() const { return m_selected; }
    void selectRow(const IndexPath& row, bool animated, ScrollPosition position);
    void deselectRow(const IndexPath& row, bool animated);
    // Whether the last selection or deselection asked for animation.
    bool lastSelectionAnimated() const { return m_selectionAnimated; }
    void scrollToRow(const IndexPath& row, ScrollPosition position, bool animated);

protected:
    void layoutSubviews() override;
    void offsetChanged() override;
    void tapped(ViewPoint point) override;

private:
    struct Shown
    {
        IndexPath row;
        TableViewCell* cell;
    };

    bool refusesRow(const IndexPath& row, const char* what) const;
    int flatIndex(const IndexPath& row) const;
    // The first row whose bottom lies below y, in flat numbering.
    int firstRowBelow(float y) const;
    IndexPath rowAt(int flat) const;
    void measureRows();
    void layoutCells();
    void showRow(const IndexPath& row);
    void enqueue(TableViewCell& cell);
    ViewFrame cellFrame(int flat) const;

    TableViewStyle m_style;
    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    float m_rowHeight = DEFAULT_ROW_HEIGHT;

    // Per section its first row in the flat lists; per flat row its top and height.
    std::vector<int> m_sectionStarts;
    std::vector<float> m_rowTops;
    std::vector<float> m_rowHeights;
    std::vector<Shown> m_visible;
    std::unordered_map<std::string, std::vector<std::unique_ptr<TableViewCell>>> m_pool;
    std::optional<IndexPath> m_selected;
    bool m_selectionAnimated = false;
    // A new data source is asked at the next layout pass unless reloaded before.
    bool m_needsReload = false;
};

} // namespace platform
