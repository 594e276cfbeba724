/*
 * Lays out sections of rows as flat lists of tops and heights and keeps cells only for the rows in
 * view. A reload measures every row, then layoutCells matches cells to the current offset; each
 * later change of offset runs layoutCells alone. Cells move between the view tree, which owns them
 * while shown, and the pool, which owns them afterwards. Row lookups use the counts of the last
 * reload, so a change in the data source's counts needs reloadData before the new rows can be
 * used.
 */
#include "platform/views/TableView.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cassert>

namespace platform {

namespace {

const Colour SEPARATOR{ 0.88f, 0.88f, 0.88f, 1.0f };

} // namespace

float TableViewDelegate::heightForRow(TableView& table, const IndexPath&)
{
    return table.rowHeight();
}

TableView::TableView(const ViewFrame& frame, TableViewStyle style) : ScrollView(frame), m_style(style) { }

TableView::~TableView() = default;

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    // Nothing is asked of the new source yet; the next layout pass or an earlier reloadData does
    // that.
    m_dataSource = dataSource;
    m_needsReload = true;
    setNeedsLayout();
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    m_delegate = delegate;
    // The scroll view calls its delegate through a pointer of its own, so both must be set
    // together.
    ScrollView::setDelegate(delegate);
}

void TableView::setRowHeight(float height)
{
    // Rows already measured keep their height until the next reload.
    m_rowHeight = std::max(0.0f, height);
}

int TableView::numberOfRows(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return 0;
    // A section ends where the next one starts, and the last ends with the list. Starts 0, 3, 3
    // over five rows give counts of 3, 0 and 2.
    const int end = section + 1 < numberOfSections() ? m_sectionStarts[section + 1] : int(m_rowTops.size());
    return end - m_sectionStarts[section];
}

int TableView::flatIndex(const IndexPath& row) const
{
    if (row.row < 0 || row.row >= numberOfRows(row.section))
        return -1;
    return m_sectionStarts[row.section] + row.row;
}

IndexPath TableView::rowAt(int flat) const
{
    // The last section starting at or before the row; empty sections start where the next does.
    const auto after = std::upper_bound(m_sectionStarts.begin(), m_sectionStarts.end(), flat);
    // With starts 0, 3, 3, flat row 3 gives section 2, row 0, passing over the empty section 1.
    // The flat index must be that of an existing row.
    const int section = static_cast<int>(after - m_sectionStarts.begin()) - 1;
    return { section, flat - m_sectionStarts[section] };
}

int TableView::firstRowBelow(float y) const
{
    // The binary search relies on bottoms that never decrease, which holds because measureRows
    // admits no negative height. For tops 0, 44, 88 and y 44 the answer is row 1, since a bottom
    // equal to y does not count; past the last row it is the row count.
    int low = 0, high = static_cast<int>(m_rowTops.size());
    while (low < high) {
        const int mid = (low + high) / 2;
        if (m_rowTops[mid] + m_rowHeights[mid] <= y)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

ViewFrame TableView::cellFrame(int flat) const
{
    const float inset = m_style == TableViewStyle::Grouped ? GROUPED_MARGIN : 0.0f;
    return { inset, m_rowTops[flat], width() - 2.0f * inset, m_rowHeights[flat] };
}

ViewFrame TableView::rectForRow(const IndexPath& row) const
{
    const int flat = flatIndex(row);
    return flat < 0 ? ViewFrame() : cellFrame(flat);
}

bool TableView::refusesRow(const IndexPath& row, const char* what) const
{
    if (flatIndex(row) >= 0)
        return false;
    Log::write(LogLevel::Warning, "views: %s row %d of section %d refused: the section has %d rows", what, row.row,
               row.section, numberOfRows(row.section));
    return true;
}

void TableView::reloadData()
{
    m_needsReload = false;
    // Every cell goes to the pool before the new counts are read, so that the data source fills
    // each shown row afresh and can reuse these cells.
    while (!m_visible.empty()) {
        enqueue(*m_visible.back().cell);
        m_visible.pop_back();
    }
    measureRows();
    // The selection is kept by position, not by content: it survives if a row still exists at that
    // section and row.
    if (m_selected && flatIndex(*m_selected) < 0)
        m_selected.reset();
    const ViewPoint offset = contentOffset();
    const float most = maximumOffset().y;
    // Content that became shorter would otherwise leave the view scrolled past its end.
    if (offset.y > most)
        setContentOffset({ offset.x, most });
    layoutCells();
}

void TableView::measureRows()
{
    m_sectionStarts.clear();
    m_rowTops.clear();
    m_rowHeights.clear();
    const int sections = m_dataSource ? m_dataSource->numberOfSections(*this) : 0;
    if (sections < 0)
        Log::write(LogLevel::Warning, "views: a table of %d sections is refused", sections);
    const float margin = m_style == TableViewStyle::Grouped ? GROUPED_MARGIN : 0.0f;
    float y = 0.0f;
    for (int s = 0; s < sections; ++s) {
        const int rows = m_dataSource->numberOfRows(*this, s);
        if (rows < 0)
            Log::write(LogLevel::Warning, "views: section %d of %d rows is refused", s, rows);
        // A section refused for a negative count still gets its start, so later section numbers
        // stay in step; it counts as empty. In a grouped table with sections of 2 and 1 rows of 44
        // points, the tops are 10, 54 and 108 and the content is 162 high.
        m_sectionStarts.push_back(static_cast<int>(m_rowTops.size()));
        y += margin;
        for (int r = 0; r < rows; ++r) {
            const float h = m_delegate ? m_delegate->heightForRow(*this, { s, r }) : m_rowHeight;
            m_rowTops.push_back(y);
            m_rowHeights.push_back(h > 0.0f ? h : 0.0f);
            y += m_rowHeights.back();
        }
    }
    if (sections > 0)
        y += margin;
    setContentSize({ width(), y });
}

void TableView::layoutSubviews()
{
    // A content width equal to the view's leaves no room to drag sideways.
    setContentSize({ width(), contentSize().height });
    if (m_needsReload)
        reloadData();
    else
        layoutCells();
}

void TableView::offsetChanged()
{
    layoutCells();
}

// Rows that left the view give their cells to the pool; rows that came into
// it get cells from the data source.
void TableView::layoutCells()
{
    const float top = contentOffset().y, bottom = top + height();
    // Going backwards keeps the remaining indices valid across an erase. Cells are given up before
    // new rows are asked for, so a row scrolling in can take the cell of one that left in the same
    // pass.
    for (size_t i = m_visible.size(); i-- > 0;) {
        const int flat = flatIndex(m_visible[i].row);
        if (flat < 0 || m_rowTops[flat] + m_rowHeights[flat] <= top || m_rowTops[flat] >= bottom) {
            enqueue(*m_visible[i].cell);
            m_visible.erase(m_visible.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            m_visible[i].cell->setFrame(cellFrame(flat));
            m_visible[i].cell->layoutIfNeeded();
        }
    }
    if (!m_dataSource)
        return;
    for (int flat = firstRowBelow(top); flat < int(m_rowTops.size()) && m_rowTops[flat] < bottom; ++flat) {
        const IndexPath row = rowAt(flat);
        if (!cellForRow(row))
            showRow(row);
    }
}

void TableView::showRow(const IndexPath& row)
{
    std::unique_ptr<TableViewCell> cell = m_dataSource->cellForRow(*this, row);
    // A refused row stays blank and is not recorded as shown, so each later layout pass asks for
    // it again while it is in view.
    if (!cell) {
        Log::write(LogLevel::Warning, "views: no cell for row %d of section %d", row.row, row.section);
        return;
    }
    if (cell->reuseIdentifier().empty()) {
        Log::write(LogLevel::Warning, "views: the cell for row %d of section %d has no reuse identifier and is refused",
                   row.row, row.section);
        return;
    }
    assert(!cell->superview());
    cell->setFrame(cellFrame(flatIndex(row)));
    cell->setSeparatorColour(m_style == TableViewStyle::Plain ? SEPARATOR : Colour::clear());
    // This is how a selection made while the row was out of view, or kept across scrolling,
    // reaches its cell.
    cell->setSelected(m_selected == row);
    cell->layoutIfNeeded();
    m_visible.push_back({ row, &addSubview(std::move(cell)) });
}

void TableView::enqueue(TableViewCell& cell)
{
    cell.setSelected(false);
    // The reference stays valid because ownership passes to held, then to the pool. The caller
    // must drop the matching entry of m_visible.
    std::unique_ptr<View> held = cell.removeFromSuperview();
    assert(held.get() == &cell);
    m_pool[cell.reuseIdentifier()].emplace_back(static_cast<TableViewCell*>(held.release()));
}

std::unique_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier)
{
    if (identifier.empty()) {
        Log::write(LogLevel::Warning, "views: cells are reused only by a reuse identifier");
        return nullptr;
    }
    const auto found = m_pool.find(identifier);
    if (found == m_pool.end() || found->second.empty())
        return nullptr;
    // The cell still carries its previous row's content, apart from the selection, which enqueue
    // cleared.
    std::unique_ptr<TableViewCell> cell = std::move(found->second.back());
    found->second.pop_back();
    return cell;
}

TableViewCell* TableView::cellForRow(const IndexPath& row) const
{
    for (const Shown& shown : m_visible)
        if (shown.row == row)
            return shown.cell;
    return nullptr;
}

void TableView::selectRow(const IndexPath& row, bool animated, ScrollPosition position)
{
    if (refusesRow(row, "selecting"))
        return;
    m_selectionAnimated = animated;
    if (m_selected)
        if (TableViewCell* previous = cellForRow(*m_selected))
            previous->setSelected(false);
    // Set before any scrolling, so that a cell created by the scroll already sees its row as
    // selected.
    m_selected = row;
    if (TableViewCell* cell = cellForRow(row))
        cell->setSelected(true);
    // None leaves the offset alone here, whereas scrollToRow with None moves just far enough to
    // show the row.
    if (position != ScrollPosition::None)
        scrollToRow(row, position, animated);
}

void TableView::deselectRow(const IndexPath& row, bool animated)
{
    if (refusesRow(row, "deselecting"))
        return;
    m_selectionAnimated = animated;
    if (m_selected != row)
        return;
    m_selected.reset();
    if (TableViewCell* cell = cellForRow(row))
        cell->setSelected(false);
}

void TableView::scrollToRow(const IndexPath& row, ScrollPosition position, bool animated)
{
    if (refusesRow(row, "scrolling to"))
        return;
    const int flat = flatIndex(row);
    const float top = m_rowTops[flat], bottom = top + m_rowHeights[flat];
    float y = contentOffset().y;
    // Take 30 rows of 44 points in a view 480 high, and row 20 at 880: Top asks for 880, cut to
    // the largest offset 840, Middle gives 662 and Bottom 444. None from offset 0 also gives 444.
    switch (position) {
    case ScrollPosition::Top:
        y = top;
        break;
    case ScrollPosition::Middle:
        y = (top + bottom - height()) / 2.0f;
        break;
    case ScrollPosition::Bottom:
        y = bottom - height();
        break;
    case ScrollPosition::None:
        y = top < y ? top : bottom > y + height() ? bottom - height() : y;
        break;
    }
    setContentOffset({ contentOffset().x, std::clamp(y, 0.0f, maximumOffset().y) }, animated);
}

void TableView::tapped(ViewPoint point)
{
    const int flat = firstRowBelow(point.y);
    // The search returns the next row for a point in the gap between grouped sections; a top below
    // the point shows that no row was hit.
    if (flat >= int(m_rowTops.size()) || m_rowTops[flat] > point.y)
        return;
    const ViewFrame cell = cellFrame(flat);
    if (point.x < cell.x || point.x >= cell.x + cell.width)
        return;
    const IndexPath row = rowAt(flat);
    selectRow(row, false, ScrollPosition::None);
    if (m_delegate)
        m_delegate->didSelectRow(*this, row);
}

} // namespace platform
