/*
 * Builds a shape from drawing calls, keeping a pen position, the current fill and line styles and
 * the path being drawn. A style change or a pen move starts a new path, and edges are appended to
 * the current one. Each change to the geometry drops the cached form of the shape through
 * flush_cache, and the bounds grow with the points drawn.
 */
#include "swfplayer/canvas.h"

#include <algorithm>

namespace swfplayer {

canvas::canvas(player* owner) : shape_character_def(owner) { }

void canvas::begin_fill(const rgba& color)
{
    m_fill_styles.resize(m_fill_styles.size() + 1);
    m_fill_styles.back().m_color = color;
    // Style numbers count from 1, so the size after adding is the new style's number and 0 means
    // no fill.
    m_current_fill = m_fill_styles.size();
    add_path(true);
}

void canvas::end_fill()
{
    // Flushes only if closing added an edge; an empty or already closed path leaves the shape as
    // it was.
    if (m_current_path >= 0 && close_path(&m_paths[m_current_path]))
        flush_cache();
    m_current_path = -1;
    m_current_fill = 0;
}

void canvas::set_line_style(uint16_t width, const rgba& color)
{
    m_line_styles.resize(m_line_styles.size() + 1);
    m_line_styles.back().m_width = width;
    m_line_styles.back().m_color = color;
    m_current_line = m_line_styles.size();
    add_path(false);
}

void canvas::move_to(float x, float y)
{
    // A move to the pen's own position does not split the current path.
    if (x == m_pen_x && y == m_pen_y)
        return;
    m_pen_x = x;
    m_pen_y = y;
    add_path(false);
}

void canvas::line_to(float x, float y)
{
    // A straight line is an edge whose control point equals its end point.
    add_edge(edge(x, y, x, y));
}

void canvas::curve_to(float cx, float cy, float ax, float ay)
{
    add_edge(edge(cx, cy, ax, ay));
}

void canvas::add_edge(const edge& e)
{
    if (m_current_path < 0)
        add_path(true);
    // Must run before the pen moves and the edge is stored: the start point belongs to the bounds
    // too, and include_in_bound looks for existing edges to decide whether to start afresh.
    if (m_paths[m_current_path].m_edges.empty())
        include_in_bound(m_pen_x, m_pen_y);
    m_pen_x = e.m_ax;
    m_pen_y = e.m_ay;
    m_paths[m_current_path].m_edges.push_back(e);
    include_in_bound(e.m_cx, e.m_cy);
    include_in_bound(e.m_ax, e.m_ay);
    flush_cache();
}

void canvas::add_path(bool new_shape)
{
    // A filled outline has to be closed before it is left; an unfilled line stays open.
    if (m_current_path >= 0 && m_current_fill > 0)
        close_path(&m_paths[m_current_path]);
    path added(m_pen_x, m_pen_y, m_current_fill, 0, m_current_line);
    added.m_new_shape = new_shape;
    m_paths.push_back(added);
    m_current_path = m_paths.size() - 1;
    flush_cache();
}

void canvas::copy_drawing(const canvas& other)
{
    shape_character_def::operator=(other);
    m_pen_x = other.m_pen_x;
    m_pen_y = other.m_pen_y;
    m_current_fill = other.m_current_fill;
    m_current_line = other.m_current_line;
    m_current_path = other.m_current_path;
    m_has_bound = other.m_has_bound;
    flush_cache();
}

bool canvas::close_path(path* p)
{
    if (p->m_edges.empty())
        return false;
    const edge& last = p->m_edges.back();
    // A path from (0, 0) through (100, 0) to (100, 100) gets an edge back to (0, 0); one already
    // ending there gets none.
    if (last.m_ax == p->m_ax && last.m_ay == p->m_ay)
        return false;
    p->m_edges.push_back(edge(p->m_ax, p->m_ay, p->m_ax, p->m_ay));
    return true;
}

// The bounds hold every point drawn through, so that the canvas answers
// its size and hit tests as a shape read from a file does. They start at the
// first point of the first edge; a canvas copied with its edges keeps the
// bounds it was given.
void canvas::include_in_bound(float x, float y)
{
    if (!m_has_bound) {
        m_has_bound = std::any_of(m_paths.begin(), m_paths.end(), [](const path& p) { return !p.m_edges.empty(); });
        if (!m_has_bound) {
            m_bound.m_x_min = m_bound.m_x_max = x;
            m_bound.m_y_min = m_bound.m_y_max = y;
            m_has_bound = true;
            return;
        }
    }
    m_bound.m_x_min = std::min(m_bound.m_x_min, x);
    m_bound.m_x_max = std::max(m_bound.m_x_max, x);
    m_bound.m_y_min = std::min(m_bound.m_y_min, y);
    m_bound.m_y_max = std::max(m_bound.m_y_max, y);
}

} // namespace swfplayer
