/*
 * Turns a shape's paths into triangle meshes and answers whether a point lies inside the shape.
 * Drawing derives an error tolerance from the matrix and pixel scale, then looks for a cached mesh
 * set that suits it or tessellates a new one. The cache is owned here and ordered from coarse to
 * fine, which the lookup relies on. It can be written out and read back, so that a loaded shape
 * need not be tessellated again. Point tests work on the paths themselves and leave the cache
 * alone.
 */
#include "swfplayer/shape_character_def.h"

#include "swfplayer/cache_reader.h"
#include "swfplayer/cache_writer.h"
#include "swfplayer/character.h"
#include "swfplayer/log.h"
#include "swfplayer/matrix.h"
#include "swfplayer/mesh_set.h"
#include "swfplayer/tesselate.h"
#include "swfplayer/tesselate_new.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace swfplayer {

// Largest curve error in screen pixels; raising it gives coarser meshes with fewer vertices.
const float s_curve_max_pixel_error = 1.0f;

namespace {

const float TWIPS_PER_PIXEL = 20.0f;
// Scales below this draw nothing.
const float MIN_SCALE = 1e-6f;
// A cached set serves tolerances up to this many times its own.
const float COARSEST_REUSE = 3.0f;
// A cached mesh set takes at least its tolerance and its layer count.
const int MESH_SET_BYTES = 8;

// The entry points of one of the two tessellators.
template <class accepter_t>
struct tessellator
{
    // Both tessellators offer the same five free functions, differing only in the accepter type,
    // so a table of pointers lets walk_paths serve both. They must be called in the order shape,
    // path, segments, end of path, end of shape.
    void (*begin_shape)(accepter_t*, float);
    void (*begin_path)(int, int, int, float, float);
    void (*add_curve_segment)(float, float, float, float);
    void (*end_path)();
    void (*end_shape)();
};

// Style indices become 0-based, -1 for none: also the -1 that a new-styles
// record leaves until the next style change.
int tessellator_style(int index)
{
    // The movie counts styles from 1: index 3 becomes 2, while 0 and -1 both become -1.
    return index > 0 ? index - 1 : -1;
}

template <class accepter_t>
void walk_paths(const array<path>& paths, float error_tolerance, accepter_t* accepter, const tessellator<accepter_t>& t)
{
    t.begin_shape(accepter, error_tolerance);
    for (const path& p : paths) {
        // Closes the shape so far and opens another, so paths on either side of the mark are not
        // tessellated together. A mark on the first path merely ends an empty shape.
        if (p.m_new_shape) {
            t.end_shape();
            t.begin_shape(accepter, error_tolerance);
        }
        t.begin_path(tessellator_style(p.m_fill0), tessellator_style(p.m_fill1), tessellator_style(p.m_line), p.m_ax,
                     p.m_ay);
        for (const edge& e : p.m_edges)
            t.add_curve_segment(e.m_cx, e.m_cy, e.m_ax, e.m_ay);
        t.end_path();
    }
    t.end_shape();
}

// Whether some style occurs an odd number of times.
bool any_odd_count(array<int>* styles)
{
    // Sorting brings equal styles together so that each run can be counted: 2, 1, 2, 1, 1 becomes
    // 1, 1, 1, 2, 2, and the run of three makes the answer true. The caller's array is reordered.
    std::sort(styles->begin(), styles->end());
    for (int i = 0; i < styles->size();) {
        int run = i + 1;
        while (run < styles->size() && (*styles)[run] == (*styles)[i])
            ++run;
        if ((run - i) % 2 == 1)
            return true;
        i = run;
    }
    return false;
}

} // namespace

shape_character_def::shape_character_def(player* owner) : character_def(owner) { }

shape_character_def::~shape_character_def()
{
    flush_cache();
}

shape_character_def& shape_character_def::operator=(const shape_character_def& other)
{
    if (this == &other)
        return *this;
    // The cached meshes are not copied: each definition deletes its own sets, so shared pointers
    // would be freed twice.
    m_fill_styles = other.m_fill_styles;
    m_line_styles = other.m_line_styles;
    m_paths = other.m_paths;
    m_bound = other.m_bound;
    m_edge_bounds = other.m_edge_bounds;
    m_uses_non_scaling_strokes = other.m_uses_non_scaling_strokes;
    m_uses_scaling_strokes = other.m_uses_scaling_strokes;
    return *this;
}

// Drawing

namespace {

float parent_pixel_scale(character* instance)
{
    character* parent = instance->get_parent();
    return parent ? parent->get_pixel_scale() : 1.0f;
}

} // namespace

void shape_character_def::display(character* instance)
{
    display(instance->get_world_matrix(), instance->get_world_cxform(), parent_pixel_scale(instance), m_fill_styles,
            m_line_styles);
}

void shape_character_def::prepare_meshes(character* instance)
{
    prepare(instance->get_world_matrix(), parent_pixel_scale(instance));
}

// The curve error allowed in the shape's own twips: at matrix scale 2 and pixel scale 1 it is 20 /
// 2 / 1 = 10. The answer 0 means draw nothing, and covers a vanishing scale as well as results
// that are infinite, negative or NaN.
float shape_character_def::pixel_tolerance(const matrix& m, float pixel_scale)
{
    const float scale = m.get_max_scale();
    if (std::fabs(scale) < MIN_SCALE)
        return 0;
    const float tolerance = TWIPS_PER_PIXEL / scale / pixel_scale * s_curve_max_pixel_error;
    return tolerance > 0 && tolerance <= FLT_MAX ? tolerance : 0;
}

void shape_character_def::display(const matrix& m, const cxform& cx, float pixel_scale, const array<fill_style>& fills,
                                  const array<line_style>& lines) const
{
    display(m, cx, pixel_scale, mesh_set::styles(fills, lines));
}

void shape_character_def::display(const matrix& m, const cxform& cx, float pixel_scale,
                                  const mesh_set::styles& with) const
{
    // Sets are looked up by tolerance alone and the styles come with the call, so one set can be
    // drawn with different styles.
    if (const mesh_set* set = mesh_for(pixel_tolerance(m, pixel_scale)))
        set->display(m, cx, with);
}

void shape_character_def::prepare(const matrix& m, float pixel_scale) const
{
    // The result is dropped on purpose: the call fills the cache, so that a later display at this
    // scale need not tessellate.
    mesh_for(pixel_tolerance(m, pixel_scale));
}

const mesh_set* shape_character_def::mesh_for(float tolerance) const
{
    if (tolerance == 0)
        return nullptr;
    // Goes from coarse to fine. With sets of 12, 6 and 1, a request for 10 skips 12 as too coarse
    // and takes 6, since 10 is within 3 x 6. A request for 4 skips 12 and 6, then stops at 1, as 4
    // exceeds 3 x 1; later sets would be finer still, so a new one is made.
    for (const mesh_set* set : m_cached_meshes) {
        const float cached = set->get_error_tolerance();
        if (tolerance <= cached)
            continue;
        if (tolerance > COARSEST_REUSE * cached)
            break;
        return set;
    }
    mesh_set* set = new mesh_set(this, tolerance * NEW_SET_MARGIN);
    add_to_cache(set);
    return set;
}

// Takes ownership of the set and keeps the coarse-to-fine order on which the early stop in
// mesh_for depends.
void shape_character_def::add_to_cache(mesh_set* set) const
{
    int at = 0;
    while (at < m_cached_meshes.size() && m_cached_meshes[at]->get_error_tolerance() >= set->get_error_tolerance())
        ++at;
    m_cached_meshes.insert(at, set);
}

// Pointers obtained from mesh_for are dead after this.
void shape_character_def::flush_cache()
{
    for (mesh_set* set : m_cached_meshes)
        delete set;
    m_cached_meshes.resize(0);
}

// Tessellation

void shape_character_def::tesselate(float error_tolerance, swfplayer::tesselate::trapezoid_accepter* accepter) const
{
    namespace t = swfplayer::tesselate;
    static const tessellator<t::trapezoid_accepter> entry_points = { t::begin_shape, t::begin_path,
                                                                     t::add_curve_segment, t::end_path, t::end_shape };
    walk_paths(m_paths, error_tolerance, accepter, entry_points);
}

void shape_character_def::tesselate_new(float error_tolerance, swfplayer::tesselate_new::mesh_accepter* accepter) const
{
    namespace t = swfplayer::tesselate_new;
    static const tessellator<t::mesh_accepter> entry_points = { t::begin_shape, t::begin_path, t::add_curve_segment,
                                                                t::end_path, t::end_shape };
    walk_paths(m_paths, error_tolerance, accepter, entry_points);
}

// Point test

bool shape_character_def::point_test_local(float x, float y)
{
    // The bounds rule out most far points before any edge is looked at.
    if (!m_bound.point_test(x, y))
        return false;
    int begin = 0;
    // Runs one past the last path so that the final sub-shape is tested too. With five paths and a
    // mark on path 3, the ranges are 0 to 3 and 3 to 5, ends excluded. Without paths the loop is
    // skipped and the answer is false.
    for (int i = 1; i <= m_paths.size(); ++i) {
        if (i < m_paths.size() && !m_paths[i].m_new_shape)
            continue;
        if (sub_shape_contains(begin, i, x, y))
            return true;
        begin = i;
    }
    return false;
}

// A region's outline may be split over several paths (every style change
// starts one), so the crossings of a fill style are counted over all the
// sub-shape's edges that bound it: those with the style on one side only.
bool shape_character_def::sub_shape_contains(int begin, int end, float x, float y) const
{
    // A scratch member, emptied for each sub-shape: crossings counted in one must not affect the
    // next.
    m_crossed_styles.resize(0);
    for (int i = begin; i < end; ++i) {
        const path& p = m_paths[i];
        // Paths without any fill have no style to count by, so each is tested as an outline of its
        // own.
        if (p.m_fill0 <= 0 && p.m_fill1 <= 0) {
            if (p.point_test(x, y))
                return true;
            continue;
        }
        // The same fill on both sides is no border; counting it would add two and leave the parity
        // as it was.
        if (p.m_fill0 == p.m_fill1)
            continue;
        float x0 = p.m_ax;
        float y0 = p.m_ay;
        for (const edge& e : p.m_edges) {
            // A curve can meet the ray twice, which leaves the point on the same side, so only an
            // odd number counts.
            if (path::ray_crossings(x, y, x0, y0, e) % 2 == 1) {
                // An edge between two fills counts for both. From inside region 1 with region 2 to
                // its right, the ray meets the shared edge and the far edge of 2: style 1 is
                // counted once, style 2 twice, and the odd 1 means inside. From left of both, each
                // is counted twice and the point is outside.
                if (p.m_fill0 > 0)
                    m_crossed_styles.push_back(p.m_fill0);
                if (p.m_fill1 > 0)
                    m_crossed_styles.push_back(p.m_fill1);
            }
            // Each edge starts where the last one ended, so this must advance whether or not the
            // ray crossed.
            x0 = e.m_ax;
            y0 = e.m_ay;
        }
    }
    return any_odd_count(&m_crossed_styles);
}

// Cached data

void shape_character_def::output_cached_data(tu_file* out, const cache_options& /*options*/)
{
    // The count comes first, then the sets; input_cached_data reads them in the same order.
    cache_writer(out).write_int(m_cached_meshes.size());
    for (const mesh_set* set : m_cached_meshes)
        set->output_cached_data(out);
}

void shape_character_def::input_cached_data(tu_file* in)
{
    flush_cache();
    cache_reader reader(in);
    // The smallest size of a set lets the reader refuse a count that the data cannot hold, before
    // any set is made.
    const int count = reader.read_count(MESH_SET_BYTES);
    if (reader.failed())
        log_error("cached shape data: more mesh sets than the data holds\n");
    for (int i = 0; i < count && !reader.failed(); ++i) {
        mesh_set* set = new mesh_set;
        const bool read = set->input_cached_data(&reader);
        const float tolerance = set->get_error_tolerance();
        // A NaN tolerance would pass both tests in mesh_for and serve any request that reached it,
        // so only positive finite ones are kept. A set with a bad tolerance is dropped and reading
        // goes on; a failed reader ends the loop.
        if (read && tolerance > 0 && tolerance <= FLT_MAX) {
            // Inserting by tolerance keeps the cache ordered whatever order the data has.
            add_to_cache(set);
            continue;
        }
        if (read)
            log_error("cached shape data: mesh set of tolerance %g left out\n", double(tolerance));
        delete set;
    }
}

} // namespace swfplayer
