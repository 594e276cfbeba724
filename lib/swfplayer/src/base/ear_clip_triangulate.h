#pragma once
// Triangulation of the filled regions of vector shapes. The algorithm is a
// template (ear_clip_wrapper.h); ear_clip_triangulate_float.cpp holds its one
// instance, float coordinates over arrays, behind compute.

#include "base/array.h"

namespace swfplayer {
namespace ear_clip_triangulate {

// Triangulates path_count closed outlines (paths[i] holds x, y pairs; the
// closing edge is implied; holes are wound against their outline) and appends
// the triangles to results, 6 floats each. A positive debug_halt_step stops
// after that many ears and puts the remaining ring edges (4 floats each) into
// debug_edges when it is given.
void compute(array<float>* results, int path_count, const array<float>* paths, int debug_halt_step = -1,
             array<float>* debug_edges = nullptr);

// The input and output adapter of the triangulator over arrays of coordinates.
template <class coord_t>
class ear_clip_array_io
{
public:
    ear_clip_array_io(array<coord_t>* results, int path_count, const array<coord_t>* paths, array<coord_t>* debug_edges)
        : m_results(results), m_used(results->size()), m_path_count(path_count), m_paths(paths),
          m_debug_edges(debug_edges)
    {
    }

    int path_count() const { return m_path_count; }
    // A trailing odd coordinate is ignored.
    int point_count(int path) const { return m_paths[path].size() / 2; }
    void get_point(int path, int i, coord_t* x, coord_t* y) const
    {
        *x = m_paths[path][2 * i];
        *y = m_paths[path][2 * i + 1];
    }

    // The results grow once by the room for every triangle, so that each
    // triangle is six plain stores; finish_output drops the room left.
    void reserve_output(int triangle_count)
    {
        const int needed = m_used + triangle_count * 6;
        if (needed > m_results->capacity())
            m_results->reserve(needed);
        m_results->resize(needed);
    }

    void emit_triangle(coord_t x0, coord_t y0, coord_t x1, coord_t y1, coord_t x2, coord_t y2)
    {
        if (m_used + 6 > m_results->size())
            m_results->resize(m_used + 6);
        coord_t* out = m_results->begin() + m_used;
        out[0] = x0;
        out[1] = y0;
        out[2] = x1;
        out[3] = y1;
        out[4] = x2;
        out[5] = y2;
        m_used += 6;
    }

    void finish_output() { m_results->resize(m_used); }

    bool has_debug_output() const { return m_debug_edges != nullptr; }
    void clear_debug_output() { m_debug_edges->resize(0); }
    void emit_debug_segment(coord_t x0, coord_t y0, coord_t x1, coord_t y1)
    {
        const coord_t v[4] = { x0, y0, x1, y1 };
        for (coord_t c : v)
            m_debug_edges->push_back(c);
    }

private:
    array<coord_t>* m_results;
    int m_used; // the values of m_results written so far
    int m_path_count;
    const array<coord_t>* m_paths;
    array<coord_t>* m_debug_edges;
};

} // namespace ear_clip_triangulate
} // namespace swfplayer
