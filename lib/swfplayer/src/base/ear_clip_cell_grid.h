#pragma once
// The ear-clipping triangulator's uniform grid (base/ear_clip_wrapper.h):
// the edge index that the joining of outlines searches.

#include "base/array.h"
#include "base/ear_clip_geometry.h"

#include <algorithm>
#include <cmath>

namespace swfplayer {
namespace ear_clip {

// A uniform grid of singly linked item lists over a box.
template <class coord_t>
class cell_grid
{
public:
    using box = ear_clip::box<coord_t>;

    // Sizes the grid for about point_count items without making its cells:
    // cell_x, cell_y and any_cell_on_segment answer as they will once the
    // cells are made.
    void size(const box& bounds, int point_count)
    {
        m_bounds = bounds;
        const coord_t w = bounds.m_max_x - bounds.m_min_x;
        const coord_t h = bounds.m_max_y - bounds.m_min_y;
        m_w = w;
        m_h = h;
        m_cells_x = 1;
        m_cells_y = 1;
        if (point_count >= 1) {
            if (w * h > 0) {
                const coord_t root = std::sqrt(coord_t(point_count));
                m_cells_x = clamp_cells((w * w / (w * h)) * coord_t(0.707f) * root);
                m_cells_y = clamp_cells((h * h / (w * h)) * coord_t(0.707f) * root);
            } else if (w <= 0) {
                m_cells_y = clamp_cells(point_count * coord_t(0.49984902f));
            } else {
                m_cells_x = clamp_cells(point_count * coord_t(0.49984902f));
            }
        }
        m_slack = m_h / coord_t(m_cells_y) * coord_t(0.001f);
        for (int cx = 0; cx < m_cells_x; cx++)
            m_right[cx] = m_bounds.m_min_x + m_w * coord_t(cx + 1) / coord_t(m_cells_x);
    }

    // Makes the cells, all empty.
    void clear()
    {
        m_head.resize(m_cells_x * m_cells_y);
        for (int i = 0; i < m_head.size(); i++)
            m_head[i] = -1;
        m_links.resize(0);
    }

    int cell_x(coord_t x) const { return to_cell((x - m_bounds.m_min_x) * m_cells_x / m_w, m_cells_x); }
    int cell_y(coord_t y) const { return to_cell((y - m_bounds.m_min_y) * m_cells_y / m_h, m_cells_y); }

    void reserve_links(int count) { m_links.reserve(std::max(count, m_links.size())); }

    void add(int item, int cx, int cy)
    {
        int& head = m_head[cy * m_cells_x + cx];
        // Written in place: a link built apart and copied in would stall
        // the copy's wide load on its narrow stores.
        const int added = m_links.size();
        m_links.resize(added + 1);
        m_links[added].m_item = item;
        m_links[added].m_next = head;
        head = added;
    }

    // Calls fn(cx, cy) for every cell the segment a-b passes through,
    // column by column, each column's span widened by a thousandth of a
    // cell so that rounding never misses a cell; stops early (answering
    // true) when fn answers true. Work follows the segment's length in
    // cells, not its bounding box. A column's right border is the next
    // one's left, so the segment's height there is computed once.
    template <class fn_t>
    bool any_cell_on_segment(coord_t ax, coord_t ay, coord_t bx, coord_t by, fn_t fn) const
    {
        // Ends put in order by selects, not a branch: a segment's
        // direction is a coin toss the branch predictor loses half the time.
        const bool reversed = bx < ax;
        const coord_t left_y = reversed ? by : ay, right_y = reversed ? ay : by;
        ay = left_y;
        by = right_y;
        const coord_t left_x = std::min(ax, bx), right_x = std::max(bx, ax);
        ax = left_x;
        bx = right_x;
        const int cx0 = cell_x(ax), cx1 = cell_x(bx);
        const coord_t dx = bx - ax;
        const bool across_columns = cx0 != cx1 && dx > 0;
        const auto height_at = [&](coord_t x) { return ay + (by - ay) * ((x - ax) / dx); };
        coord_t y0 = across_columns ? height_at(ax) : ay;
        for (int cx = cx0; cx <= cx1; cx++) {
            const coord_t right = cx == cx1 ? bx : m_right[cx];
            const coord_t y1 = across_columns ? height_at(right) : by;
            const int cy0 = cell_y(std::min(y0, y1) - m_slack);
            const int cy1 = cell_y(std::max(y0, y1) + m_slack);
            for (int cy = cy0; cy <= cy1; cy++)
                if (fn(cx, cy))
                    return true;
            y0 = y1;
        }
        return false;
    }

    // Calls fn(item) for every item of cell (cx, cy), stopping early (and
    // answering true) when fn answers true.
    template <class fn_t>
    bool any_in_cell(int cx, int cy, fn_t fn) const
    {
        for (int l = m_head[cy * m_cells_x + cx]; l >= 0; l = m_links[l].m_next)
            if (fn(m_links[l].m_item))
                return true;
        return false;
    }

    int cells_x() const { return m_cells_x; }
    int cells_y() const { return m_cells_y; }

    // About how many cell borders segments of these total extents cross.
    double lines_crossed(double span_x, double span_y) const
    {
        return (m_w > 0 ? span_x * m_cells_x / m_w : 0) + (m_h > 0 ? span_y * m_cells_y / m_h : 0);
    }

private:
    enum
    {
        MAX_CELLS = 256
    };

    struct link
    {
        int m_item;
        int m_next;
    };

    // NaN-safe: out-of-range and unordered values land in the border cells.
    static int to_cell(coord_t v, int cells)
    {
        if (!(v >= 0))
            return 0;
        if (v >= coord_t(cells - 1))
            return cells - 1;
        return int(v);
    }

    static int clamp_cells(coord_t v)
    {
        if (!(v >= 1))
            return 1;
        if (v >= coord_t(MAX_CELLS))
            return MAX_CELLS;
        return int(v);
    }

    box m_bounds{};
    coord_t m_w = 0, m_h = 0;
    int m_cells_x = 1, m_cells_y = 1;
    // A thousandth of a row, and each column's right border: what
    // every segment's walk reads, computed once.
    coord_t m_slack = 0;
    coord_t m_right[MAX_CELLS];
    array<int> m_head;
    array<link> m_links;
};

} // namespace ear_clip
} // namespace swfplayer
