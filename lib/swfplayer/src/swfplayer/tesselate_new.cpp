#include "swfplayer/tesselate_new.h"

#include "base/array.h"
#include "base/ear_clip_triangulate.h"
#include "swfplayer/curve_flattener.h"
#include "swfplayer/point.h"

#include <algorithm>
#include <cassert>

namespace swfplayer {
namespace tesselate_new {

namespace {

// One path of the sub-shape. Once the parts are turned, a filled part has
// its fill on its left and none on its right.
struct path_part
{
    int m_left_style;
    int m_right_style;
    int m_line_style;
    bool m_closed;
    // Joined into another part, which holds its points now.
    bool m_processed;
    array<point> m_points;

    bool is_open_fill() const { return m_left_style >= 0 && !m_closed && !m_processed; }
    const point& first() const { return m_points[0]; }
    const point& last() const { return m_points.back(); }
};

mesh_accepter* s_accepter = nullptr;
float s_tolerance = 1.0f;
array<path_part> s_path_parts;
point s_last_point;

bool same_point(const point& a, const point& b)
{
    return a.m_x == b.m_x && a.m_y == b.m_y;
}

void reverse_points(array<point>* points)
{
    std::reverse(points->begin(), points->end());
}

void add_line_segment(const point& p)
{
    s_accepter->m_budget.take_segment();
    s_path_parts.back().m_points.push_back(p);
    s_last_point = p;
}

// The ear-clip triangulator takes outlines counterclockwise with the area on
// their left (holes the other way), so every fill is put on the left of its
// part: a part filled on its right only is reversed, and a part filled on
// both sides keeps its left fill and gains a reversed copy for the right one.
void turn_fills_to_the_left()
{
    const int count = s_path_parts.size();
    for (int i = 0; i < count; ++i) {
        const int right = s_path_parts[i].m_right_style;
        if (right < 0)
            continue;
        if (s_path_parts[i].m_left_style < 0) {
            reverse_points(&s_path_parts[i].m_points);
            s_path_parts[i].m_left_style = right;
        } else {
            path_part copy = s_path_parts[i];
            reverse_points(&copy.m_points);
            copy.m_left_style = right;
            copy.m_right_style = -1;
            copy.m_line_style = -1;
            s_path_parts.push_back(copy);
        }
        s_path_parts[i].m_right_style = -1;
    }
    for (path_part& part : s_path_parts)
        part.m_closed = !part.m_points.empty() && same_point(part.first(), part.last());
}

// The open filled parts by fill and first point, each run of equal keys in
// part order; a cursor per run skips the parts that joined or closed since.
class part_index
{
public:
    part_index()
    {
        for (int i = 0; i < s_path_parts.size(); ++i) {
            if (s_path_parts[i].is_open_fill())
                m_entries.push_back(i);
        }
        std::sort(m_entries.begin(), m_entries.end(), [](int a, int b) {
            return key_less(s_path_parts[a].m_left_style, s_path_parts[a].first(), a, s_path_parts[b].m_left_style,
                            s_path_parts[b].first(), b);
        });
        m_cursor.resize(m_entries.size());
        for (int k = 0; k < m_entries.size(); ++k)
            m_cursor[k] = k;
    }

    // The first open part of that fill that begins at p, or -1.
    int find(int fill, const point& p)
    {
        const int* run = std::lower_bound(m_entries.begin(), m_entries.end(), 0, [&](int entry, int) {
            return key_less(s_path_parts[entry].m_left_style, s_path_parts[entry].first(), entry, fill, p, -1);
        });
        const int lo = int(run - m_entries.begin());
        if (lo == m_entries.size())
            return -1;
        int& k = m_cursor[lo];
        for (; k < m_entries.size() && matches(m_entries[k], fill, p); ++k) {
            if (s_path_parts[m_entries[k]].is_open_fill())
                return m_entries[k];
        }
        return -1;
    }

private:
    static bool key_less(int fill_a, const point& a, int index_a, int fill_b, const point& b, int index_b)
    {
        if (fill_a != fill_b)
            return fill_a < fill_b;
        if (a.m_x != b.m_x)
            return a.m_x < b.m_x;
        if (a.m_y != b.m_y)
            return a.m_y < b.m_y;
        return index_a < index_b;
    }
    static bool matches(int entry, int fill, const point& p)
    {
        return s_path_parts[entry].m_left_style == fill && same_point(s_path_parts[entry].first(), p);
    }

    array<int> m_entries;
    // At the first entry of each run: the first entry of the run that may
    // still be open.
    array<int> m_cursor;
};

// Each open filled part takes over the open parts of its fill that begin
// where it ends, until it closes or none is left.
void join_open_parts()
{
    part_index index;
    for (int i = 0; i < s_path_parts.size(); ++i) {
        while (s_path_parts[i].is_open_fill()) {
            const int next = index.find(s_path_parts[i].m_left_style, s_path_parts[i].last());
            if (next < 0)
                break;
            path_part& part = s_path_parts[i];
            path_part& taken = s_path_parts[next];
            for (int k = 1; k < taken.m_points.size(); ++k)
                part.m_points.push_back(taken.m_points[k]);
            taken.m_processed = true;
            part.m_closed = same_point(part.first(), part.last());
        }
    }
}

// The closed parts of each fill, triangulated together into one list.
void triangulate_fills()
{
    array<int> closed;
    for (int i = 0; i < s_path_parts.size(); ++i) {
        const path_part& part = s_path_parts[i];
        // A closed outline of three points or more, and its closing point.
        if (part.m_left_style >= 0 && part.m_closed && !part.m_processed && part.m_points.size() > 3)
            closed.push_back(i);
    }
    std::stable_sort(closed.begin(), closed.end(),
                     [](int a, int b) { return s_path_parts[a].m_left_style < s_path_parts[b].m_left_style; });
    array<array<float>> rings;
    array<float> triangles;
    for (int run = 0; run < closed.size();) {
        const int style = s_path_parts[closed[run]].m_left_style;
        rings.resize(0);
        for (; run < closed.size() && s_path_parts[closed[run]].m_left_style == style; ++run) {
            const array<point>& points = s_path_parts[closed[run]].m_points;
            rings.resize(rings.size() + 1);
            // The closing point repeats the first: the triangulator implies it.
            for (int k = 0; k + 1 < points.size(); ++k) {
                rings.back().push_back(points[k].m_x);
                rings.back().push_back(points[k].m_y);
            }
        }
        triangles.resize(0);
        ear_clip_triangulate::compute(&triangles, rings.size(), rings.begin());
        s_accepter->begin_trilist(style, triangles.size() / 6);
        s_accepter->accept_trilist_batch(triangles.begin(), triangles.size() / 2);
        s_accepter->end_trilist();
    }
}

} // namespace

void begin_shape(mesh_accepter* accepter, float error_tolerance)
{
    assert(!s_accepter && "the tessellator serves one shape at a time");
    s_accepter = accepter;
    s_tolerance = error_tolerance > 0 ? error_tolerance : 1.0f;
    s_path_parts.resize(0);
}

void begin_path(int left_style, int right_style, int line_style, float ax, float ay)
{
    assert(s_accepter);
    s_path_parts.resize(s_path_parts.size() + 1);
    path_part& part = s_path_parts.back();
    part.m_left_style = left_style;
    part.m_right_style = right_style;
    part.m_line_style = line_style;
    part.m_closed = false;
    part.m_processed = false;
    s_last_point = point(clamp_tessellation_coordinate(ax), clamp_tessellation_coordinate(ay));
    part.m_points.push_back(s_last_point);
}

void add_curve_segment(float cx, float cy, float ax, float ay)
{
    assert(s_accepter && !s_path_parts.empty());
    const point control(clamp_tessellation_coordinate(cx), clamp_tessellation_coordinate(cy));
    const point anchor(clamp_tessellation_coordinate(ax), clamp_tessellation_coordinate(ay));
    if (same_point(control, anchor)) {
        add_line_segment(anchor);
        return;
    }
    flatten_curve(s_last_point, control, anchor, s_tolerance, s_accepter->m_budget, add_line_segment);
}

void end_path()
{
    assert(s_accepter && !s_path_parts.empty());
    const path_part& part = s_path_parts.back();
    if (part.m_line_style >= 0 && part.m_points.size() > 1)
        s_accepter->accept_line_strip(part.m_line_style, part.m_points.begin(), part.m_points.size());
}

void end_shape()
{
    assert(s_accepter);
    turn_fills_to_the_left();
    join_open_parts();
    triangulate_fills();
    s_accepter->end_shape();
    s_path_parts.clear();
    s_accepter = nullptr;
}

} // namespace tesselate_new
} // namespace swfplayer
