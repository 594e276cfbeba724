#pragma once
// One tessellation of a shape at one error tolerance: for each fill style a
// single triangle strip, and a polyline with its line style for each stroked
// path. Built from the trapezoid tessellator's output, whose trapezoids are
// stitched into strips per fill style; immutable once built. Drawing sets
// the matrix and the colour transform once, then issues one draw call per
// fill style (in style order) and one per line strip.

#include "base/array.h"
#include "base/hook_allocated.h"

namespace swfplayer {

class cxform;
class fill_style;
class line_strip;
class line_style;
class matrix;
class mesh;
class tu_file;
class cache_reader;
namespace tesselate {
class tesselating_shape;
}

class mesh_set : public hook_allocated
{
public:
    // Every mesh set has one layer in practice: the line strips of all
    // sub-shapes and the meshes of all fill styles.
    struct layer
    {
        layer() = default;
        layer(const layer&) = delete;
        layer& operator=(const layer&) = delete;
        ~layer();

        // By 0-based fill style; null where the style has no triangles.
        array<mesh*> m_meshes;
        // In the order the tessellator made them.
        array<line_strip*> m_line_strips;
    };

    // Tessellates the shape.
    mesh_set(const tesselate::tesselating_shape* shape, float error_tolerance);
    // An empty set, for cached data to fill.
    mesh_set();
    mesh_set(const mesh_set&) = delete;
    mesh_set& operator=(const mesh_set&) = delete;

    float get_error_tolerance() const { return m_error_tolerance; }
    const array<layer>& get_layers() const { return m_layers; }

    // The styles a set is drawn with, by 0-based index: a shape's arrays, or
    // styles the caller keeps elsewhere (the text code's one solid fill on
    // its stack, so that drawing text allocates nothing).
    struct styles
    {
        styles(const array<fill_style>& fill_styles, const array<line_style>& line_styles)
            : fills(fill_styles.begin()), fill_count(fill_styles.size()), lines(line_styles.begin()),
              line_count(line_styles.size())
        {
        }
        styles(const fill_style* fill_styles, int count) : fills(fill_styles), fill_count(count) { }

        const fill_style* fills = nullptr;
        int fill_count = 0;
        const line_style* lines = nullptr;
        int line_count = 0;
    };

    // Meshes and line strips whose style lies beyond the styles are skipped.
    void display(const matrix& m, const cxform& cx, const styles& with) const;
    // In the last layer, a mesh at style (0-based) made where there is none.
    mesh* expand_styles_to_include(int style);
    void add_layer();
    void add_line_strip(line_strip* strip);

    // The set in the cached-data format (machine byte order): the tolerance,
    // then per layer the mesh slots and the line strips.
    void output_cached_data(tu_file* out) const;
    // False, with a logged error, when the data is cut short or names more
    // than it holds; what was read so far stays.
    bool input_cached_data(cache_reader* in);

private:
    float m_error_tolerance = 0;
    array<layer> m_layers;
};

} // namespace swfplayer
