#include "swfplayer/tesselate.h"

#include "base/array.h"
#include "swfplayer/curve_flattener.h"
#include "swfplayer/point.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace swfplayer {
namespace tesselate {

namespace {

// One straight piece of the outline, upper end first; the styles are those
// on either side as seen going from begin to end.
struct fill_segment
{
    point m_begin;
    point m_end;
    int m_left_style;
    int m_right_style;

    float height() const { return m_end.m_y - m_begin.m_y; }
};

trapezoid_accepter* s_accepter = nullptr;
float s_tolerance = 1.0f;
// Every segment of the current sub-shape.
array<fill_segment> s_current_segments;
// The polyline of the current path.
array<point> s_current_path;
point s_last_point;
int s_current_left_style = -1;
int s_current_right_style = -1;
int s_current_line_style = -1;
bool s_shape_has_fill = false;
// The pieces of the band being emitted; kept until the sub-shape ends.
array<fill_segment> s_band;

// The orderings of the sweep, as function objects so that the sorts inline them.
struct compare_segment_y
{
    bool operator()(const fill_segment& a, const fill_segment& b) const
    {
        if (a.m_begin.m_y != b.m_begin.m_y)
            return a.m_begin.m_y < b.m_begin.m_y;
        return a.height() < b.height();
    }
};

struct compare_segment_x
{
    bool operator()(const fill_segment& a, const fill_segment& b) const
    {
        if (a.m_begin.m_x != b.m_begin.m_x)
            return a.m_begin.m_x < b.m_begin.m_x;
        return a.m_end.m_x < b.m_end.m_x;
    }
};

void add_line_segment(float x, float y)
{
    fill_segment segment;
    if (y < s_last_point.m_y) {
        segment.m_begin = point(x, y);
        segment.m_end = s_last_point;
        segment.m_left_style = s_current_right_style;
        segment.m_right_style = s_current_left_style;
    } else {
        segment.m_begin = s_last_point;
        segment.m_end = point(x, y);
        segment.m_left_style = s_current_left_style;
        segment.m_right_style = s_current_right_style;
    }
    s_accepter->m_budget.take_segment();
    s_current_segments.push_back(segment);
    s_last_point = point(x, y);
    s_current_path.push_back(s_last_point);
}

// Two neighbours of a band whose lower ends cross are untwisted: the lower
// ends change places, or (when the ends lie further apart than the
// beginnings) the whole lower parts with their styles.
void untwist(fill_segment* a, fill_segment* b)
{
    if (std::fabs(a->m_end.m_x - b->m_end.m_x) <= std::fabs(a->m_begin.m_x - b->m_begin.m_x)) {
        std::swap(a->m_end.m_x, b->m_end.m_x);
        return;
    }
    std::swap(a->m_end, b->m_end);
    std::swap(a->m_left_style, b->m_left_style);
    std::swap(a->m_right_style, b->m_right_style);
}

// An edge and its exact reverse cancel.
bool cancel_out(const fill_segment& a, const fill_segment& b)
{
    return a.m_begin.m_x == b.m_begin.m_x && a.m_end.m_x == b.m_end.m_x && a.m_left_style == b.m_right_style &&
        a.m_right_style == b.m_left_style;
}

// One forward pass over the band sorted by x: crossing neighbours are
// untwisted and cancelling pairs dropped. A pair is compared once; after a
// drop the pass goes on with the entry after the pair.
void clean_band()
{
    const int count = s_band.size();
    int kept = 0;
    int current = 0;
    int next = 1;
    while (next < count) {
        fill_segment& a = s_band[current];
        fill_segment& b = s_band[next];
        if (a.m_end.m_x > b.m_end.m_x) {
            untwist(&a, &b);
        } else if (cancel_out(a, b)) {
            current = next + 1;
            next = current + 1;
            continue;
        }
        s_band[kept++] = s_band[current];
        current = next++;
    }
    if (current < count)
        s_band[kept++] = s_band[current];
    s_band.resize(kept);
}

// The piece between two neighbours takes the style of the left one: its
// right style when the band starts with an edge that has fill only on its
// right, else its left style.
void emit_band()
{
    if (s_band.empty())
        return;
    const bool use_right = s_band[0].m_left_style == -1 && s_band[0].m_right_style >= 0;
    for (int i = 0; i + 1 < s_band.size(); ++i) {
        const fill_segment& left = s_band[i];
        const fill_segment& right = s_band[i + 1];
        const int style = use_right ? left.m_right_style : left.m_left_style;
        if (style < 0)
            continue;
        const trapezoid tr = { left.m_begin.m_y, left.m_end.m_y,    left.m_begin.m_x,
                               left.m_end.m_x,   right.m_begin.m_x, right.m_end.m_x };
        s_accepter->accept_trapezoid(style, tr);
    }
}

// Cuts the part between y0 and y1 off segments [i0, i1) and emits it as a
// band. False when the budget allows no more bands.
bool peel_off_and_emit(int i0, int i1, float y0, float y1)
{
    if (y0 == y1)
        return true;
    if (!s_accepter->m_budget.take_band_pieces(i1 - i0))
        return false;
    s_band.resize(i1 - i0);
    for (int k = i0; k < i1; ++k) {
        fill_segment& segment = s_current_segments[k];
        const float height = segment.height();
        const float t = height > 0 ? (y1 - segment.m_begin.m_y) / height : 1.0f;
        const point cut(segment.m_begin.m_x + (segment.m_end.m_x - segment.m_begin.m_x) * t, y1);
        fill_segment& piece = s_band[k - i0];
        piece = segment;
        piece.m_end = cut;
        segment.m_begin = cut;
    }
    std::sort(s_band.begin(), s_band.end(), compare_segment_x());
    clean_band();
    emit_band();
    return true;
}

// Sweeps the segments top to bottom. The active segments [i, j) all begin at
// y; a band reaches down to where the next segment begins or the shortest
// active one ends, whichever comes first.
void output_current_segments()
{
    array<fill_segment>& segments = s_current_segments;
    std::sort(segments.begin(), segments.end(), compare_segment_y());
    const int count = segments.size();
    // A peel keeps the active segments in order (they all begin at the new
    // y, and their ends stay), and so does dropping those that ended: they
    // are sorted again only when segments beginning at y joined them.
    int sorted_end = 0;
    int i = 0;
    while (i < count) {
        const float y = segments[i].m_begin.m_y;
        int j = i + 1;
        while (j < count && segments[j].m_begin.m_y <= y)
            ++j;
        if (j != sorted_end) {
            std::sort(segments.begin() + i, segments.begin() + j, compare_segment_y());
            sorted_end = j;
        }
        if (j < count && segments[j].m_begin.m_y < segments[i].m_end.m_y) {
            if (!peel_off_and_emit(i, j, y, segments[j].m_begin.m_y))
                return;
            continue;
        }
        const float y1 = segments[i].m_end.m_y;
        if (!peel_off_and_emit(i, j, y, y1))
            return;
        while (i < count && segments[i].m_end.m_y <= y1)
            ++i;
    }
}

} // namespace

void begin_shape(trapezoid_accepter* accepter, float error_tolerance)
{
    assert(!s_accepter && "the tessellator serves one shape at a time");
    s_accepter = accepter;
    s_tolerance = error_tolerance > 0 ? error_tolerance : 1.0f;
    s_current_left_style = -1;
    s_current_right_style = -1;
    s_current_line_style = -1;
    s_shape_has_fill = false;
}

void begin_path(int left_style, int right_style, int line_style, float ax, float ay)
{
    assert(s_accepter);
    s_current_left_style = left_style;
    s_current_right_style = right_style;
    s_current_line_style = line_style;
    s_last_point = point(clamp_tessellation_coordinate(ax), clamp_tessellation_coordinate(ay));
    s_current_path.resize(0);
    s_current_path.push_back(s_last_point);
    s_shape_has_fill |= left_style != -1 || right_style != -1;
}

void add_curve_segment(float cx, float cy, float ax, float ay)
{
    assert(s_accepter);
    const point control(clamp_tessellation_coordinate(cx), clamp_tessellation_coordinate(cy));
    const point anchor(clamp_tessellation_coordinate(ax), clamp_tessellation_coordinate(ay));
    if (control.m_x == anchor.m_x && control.m_y == anchor.m_y) {
        add_line_segment(anchor.m_x, anchor.m_y);
        return;
    }
    flatten_curve(s_last_point, control, anchor, s_tolerance, s_accepter->m_budget,
                  [](const point& p) { add_line_segment(p.m_x, p.m_y); });
}

void end_path()
{
    assert(s_accepter);
    if (s_current_line_style >= 0 && s_current_path.size() > 1)
        s_accepter->accept_line_strip(s_current_line_style, s_current_path.begin(), s_current_path.size());
    s_current_path.resize(0);
}

void end_shape()
{
    assert(s_accepter);
    if (s_shape_has_fill)
        output_current_segments();
    s_current_segments.clear();
    s_band.clear();
    s_current_path.clear();
    s_accepter = nullptr;
}

} // namespace tesselate
} // namespace swfplayer
