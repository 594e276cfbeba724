#pragma once
// The definition a DefineShape tag builds: bounds, fill and line styles, and
// an outline of paths made of straight and quadratic edges, shared by every
// instance of the shape. It draws with a mesh set fitting the current
// scale, tessellating a new one when none fits and keeping every one it
// made, and answers point tests for hit testing. Glyph outlines, the shapes
// the text code draws, the drawing canvas and the two states of a morph are
// shapes too.
//
// The outline falls into sub-shapes, each begun by a path marked new_shape
// (see path.h): sub-shapes are tessellated and hit-tested apart.
//
// Coordinates are twips of the shape's own space.
//
// shape_character_def.cpp holds the drawing, the mesh cache and the point
// tests; shape_character_def_read.cpp the reading of a shape record.

#include "base/array.h"
#include "swfplayer/character_def.h"
#include "swfplayer/fill_style.h"
#include "swfplayer/line_style.h"
#include "swfplayer/mesh_set.h"
#include "swfplayer/path.h"
#include "swfplayer/rect.h"
#include "swfplayer/tesselating_shape.h"

namespace swfplayer {

class cxform;
class matrix;
class morph2_character_def;

// Flattened curves stay within this many pixels of the true curve.
extern const float s_curve_max_pixel_error;

class shape_character_def : public character_def, public tesselate::tesselating_shape
{
public:
    explicit shape_character_def(player* owner);
    ~shape_character_def() override;

    // A shape record from the current position: with_style (the DefineShape
    // tags 2, 22, 32 and 83) reads the bounds and the style arrays first;
    // without, only the edge records, against styles already present (glyphs
    // and morph states). Counts are believed only as far as the tag's bytes
    // can hold them, and records never read past the tag's end: a hostile
    // record leaves a logged error and the shape read so far.
    void read(stream* in, int tag_code, bool with_style, movie_definition_sub* m);

    // With the instance's world matrix and colour transform, at the pixel
    // scale of its parent (1 without one).
    void display(character* instance) override;
    // Draws with the mesh set whose tolerance lies between a third of one
    // pixel (in shape twips) and one pixel, else tessellates one at three
    // quarters of a pixel and keeps it. Nothing for a scale near 0.
    void display(const matrix& m, const cxform& cx, float pixel_scale, const array<fill_style>& fills,
                 const array<line_style>& lines) const;
    void display(const matrix& m, const cxform& cx, float pixel_scale, const mesh_set::styles& with) const;
    // Tessellates, unless one is kept, the mesh set that display would draw
    // with under m at the pixel scale, drawing nothing: a shape prepared at
    // load draws its first frame without a new set.
    void prepare(const matrix& m, float pixel_scale) const;
    // The instance's shape as display(instance) would draw it.
    void prepare_meshes(character* instance) override;
    // Within the bounds, inside a sub-shape: where an odd number of the
    // sub-shape's edges that have a fill style on one side only cross the ray
    // towards increasing x, counted per style; or inside a path without fill
    // styles by that path's own test.
    bool point_test_local(float x, float y) override;
    void get_bound(rect* bound) override { *bound = m_bound; }

    // The walk of the paths for either tessellator: a new_shape path ends a
    // sub-shape and begins the next, and its own edges (a canvas path's) are
    // walked like any other's.
    void tesselate(float error_tolerance, swfplayer::tesselate::trapezoid_accepter* accepter) const override;
    void tesselate_new(float error_tolerance, swfplayer::tesselate_new::mesh_accepter* accepter) const override;

    // Forgets every mesh set, for an outline that changed.
    void flush_cache();
    // The cached mesh sets: their count, then each set.
    void output_cached_data(tu_file* out, const cache_options& options) override;
    // Replaces the cached mesh sets with those read; a set with a tolerance
    // that is not a positive number is left out.
    void input_cached_data(tu_file* in) override;

    // Styles (sharing bitmaps), paths, bounds and flags; the cached mesh
    // sets stay as they were.
    shape_character_def& operator=(const shape_character_def& other);

    const array<fill_style>& get_fill_styles() const { return m_fill_styles; }
    const array<line_style>& get_line_styles() const { return m_line_styles; }
    const array<path>& get_paths() const { return m_paths; }
    const rect& get_edge_bounds() const { return m_edge_bounds; }
    bool uses_scaling_strokes() const { return m_uses_scaling_strokes; }
    bool uses_non_scaling_strokes() const { return m_uses_non_scaling_strokes; }
    // By decreasing error tolerance.
    const array<mesh_set*>& get_cached_meshes() const { return m_cached_meshes; }

protected:
    // A morph reads its two states into hidden shapes.
    friend class morph2_character_def;

    // A new mesh set is tessellated this much finer than one pixel, so that
    // it serves the scales around the one that made it.
    static constexpr float NEW_SET_MARGIN = 0.75f;
    // One screen pixel in twips of the shape's space, under the matrix at
    // the pixel scale; 0 when the shape does not show (a scale near 0, or a
    // pixel scale that gives no finite tolerance).
    static float pixel_tolerance(const matrix& m, float pixel_scale);

    array<fill_style> m_fill_styles;
    array<line_style> m_line_styles;
    array<path> m_paths;
    rect m_bound;
    rect m_edge_bounds;
    bool m_uses_non_scaling_strokes = false;
    bool m_uses_scaling_strokes = false;

private:
    void read_fill_styles(stream* in, int tag_code, movie_definition_sub* m);
    void read_line_styles(stream* in, int tag_code, movie_definition_sub* m);
    void read_shape_records(stream* in, int tag_code, movie_definition_sub* m);
    bool sub_shape_contains(int begin, int end, float x, float y) const;
    // Keeps the cache sorted: after the sets of equal or larger tolerance.
    void add_to_cache(mesh_set* set) const;
    // The kept set for the tolerance, else a new one kept; null for 0.
    const mesh_set* mesh_for(float tolerance) const;

    mutable array<mesh_set*> m_cached_meshes;
    // Scratch of the point test: the fill styles whose edges the ray crosses.
    mutable array<int> m_crossed_styles;
};

} // namespace swfplayer
