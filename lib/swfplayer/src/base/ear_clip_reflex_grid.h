#pragma once
// The ear-clipping triangulator's quick search for ear tests
// (base/ear_clip_wrapper.h): the reflex points in a uniform grid, for ears
// whose box holds few of them.

#include "base/array.h"
#include "base/ear_clip_ear_triangle.h"
#include "base/ear_clip_geometry.h"

#include <algorithm>
#include <cmath>

namespace swfplayer {
namespace ear_clip {

// The points in a uniform grid over their box, about two to a cell, kept in
// cell order row by row, so that the cells of a row under an ear's box hold
// one run of points. Most ears are small: their box covers a few cells, and
// the points there are fewer than the hierarchy's nodes on the way down to
// them. An ear whose box holds many points (a long thin ear across the
// shape) is left to the hierarchy.
template <class coord_t>
class reflex_grid
{
public:
    void build(const coord_t* xs, const coord_t* ys, int count)
    {
        m_cells_x = m_cells_y = 0;
        if (count == 0)
            return;
        m_bounds = box{ xs[0], ys[0], xs[0], ys[0] };
        for (int i = 1; i < count; i++)
            grow(&m_bounds, xs[i], ys[i]);
        size_grid(count);
        m_start.resize(m_cells_x * m_cells_y + 1);
        std::fill(m_start.begin(), m_start.end(), 0);
        m_cell.resize(count);
        for (int i = 0; i < count; i++) {
            m_cell[i] = cell(xs[i], ys[i]);
            m_start[m_cell[i] + 1]++;
        }
        for (int c = 1; c < m_start.size(); c++)
            m_start[c] += m_start[c - 1];
        m_xs.resize(count);
        m_ys.resize(count);
        for (int i = 0; i < count; i++) {
            const int to = m_start[m_cell[i]]++;
            m_xs[to] = xs[i];
            m_ys[to] = ys[i];
        }
        // The fill moved each cell's start to its end: move them back.
        for (int c = m_start.size() - 1; c > 0; c--)
            m_start[c] = m_start[c - 1];
        m_start[0] = 0;
        pad_to_blocks(&m_xs);
        pad_to_blocks(&m_ys);
    }

    // 1 when a point other than the corners lies inside the ear or on its
    // edges, 0 when none does, both found by testing the points of the
    // cells under the ear's box; -1, untested, when those hold more than
    // limit points. Tells how many points it scanned.
    int any_inside(const ear_triangle<coord_t>& e, int limit, int* scanned) const
    {
        const box& b = e.bounding_box();
        *scanned = 0;
        if (m_cells_x == 0 || b.m_max_x < m_bounds.m_min_x || b.m_min_x > m_bounds.m_max_x ||
            b.m_max_y < m_bounds.m_min_y || b.m_min_y > m_bounds.m_max_y)
            return 0;
        const int x0 = to_cell(b.m_min_x, m_bounds.m_min_x, m_scale_x, m_cells_x);
        const int x1 = to_cell(b.m_max_x, m_bounds.m_min_x, m_scale_x, m_cells_x);
        const int y0 = to_cell(b.m_min_y, m_bounds.m_min_y, m_scale_y, m_cells_y);
        const int y1 = to_cell(b.m_max_y, m_bounds.m_min_y, m_scale_y, m_cells_y);
        if (y1 - y0 >= limit)
            return -1;
        int points = 0;
        for (int y = y0; y <= y1; y++)
            points += m_start[y * m_cells_x + x1 + 1] - m_start[y * m_cells_x + x0];
        if (points > limit)
            return -1;
        *scanned = points;
        for (int y = y0; y <= y1; y++)
            if (e.holds_any(m_xs.begin(), m_ys.begin(), m_start[y * m_cells_x + x0], m_start[y * m_cells_x + x1 + 1]))
                return 1;
        return 0;
    }

private:
    using box = ear_clip::box<coord_t>;

    enum
    {
        kPointsPerCell = 2
    };

    // Cells about square, about kPointsPerCell points to a cell; a box
    // without width or height is one row or column of cells.
    void size_grid(int count)
    {
        const int cells = std::max(1, count / kPointsPerCell);
        const double w = double(m_bounds.m_max_x) - m_bounds.m_min_x;
        const double h = double(m_bounds.m_max_y) - m_bounds.m_min_y;
        if (w > 0 && h > 0) {
            const double across = std::sqrt(double(cells) * w / h);
            m_cells_x = int(std::min(double(cells), std::max(1.0, std::round(across))));
            m_cells_y = std::max(1, cells / m_cells_x);
        } else {
            m_cells_x = w > 0 ? cells : 1;
            m_cells_y = h > 0 ? cells : 1;
        }
        m_scale_x = w > 0 ? m_cells_x / w : 0;
        m_scale_y = h > 0 ? m_cells_y / h : 0;
    }

    int cell(coord_t x, coord_t y) const
    {
        return to_cell(y, m_bounds.m_min_y, m_scale_y, m_cells_y) * m_cells_x +
            to_cell(x, m_bounds.m_min_x, m_scale_x, m_cells_x);
    }

    // The column (or row) of v. Rounding in the subtraction and product
    // never reverses two values' order, so a point in an ear's box falls
    // in a cell between those of the box's corners.
    static int to_cell(coord_t v, coord_t origin, double scale, int cells)
    {
        const double at = (double(v) - origin) * scale;
        return at <= 0 ? 0 : at >= cells ? cells - 1 : int(at);
    }

    box m_bounds{};
    int m_cells_x = 0, m_cells_y = 0;
    double m_scale_x = 0, m_scale_y = 0;
    array<int> m_start; // each cell's first point; one more for the end
    array<int> m_cell; // each input point's cell, while building
    array<coord_t> m_xs, m_ys;
};

} // namespace ear_clip
} // namespace swfplayer
