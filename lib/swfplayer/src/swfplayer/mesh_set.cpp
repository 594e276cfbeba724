/*
 * Turns a tessellated shape into triangle meshes per fill style and stroked line strips, draws
 * them, and saves or restores them as cached data. During tessellation trapezoids gather in one
 * strip builder per style and become meshes only at the end, while line strips enter the set as
 * they arrive; both land in a single layer. The cache writer and reader must keep the same field
 * order.
 */
#include "swfplayer/mesh_set.h"

#include "base/hash.h"
#include "swfplayer/cache_reader.h"
#include "swfplayer/cache_writer.h"
#include "swfplayer/fill_style.h"
#include "swfplayer/line_strip.h"
#include "swfplayer/line_style.h"
#include "swfplayer/log.h"
#include "swfplayer/mesh.h"
#include "swfplayer/point.h"
#include "swfplayer/render.h"
#include "swfplayer/tesselate.h"
#include "swfplayer/tesselating_shape.h"
#include "swfplayer/tri_stripper.h"

namespace swfplayer {

namespace {

// Receives a tessellation: trapezoids go to a strip builder per fill style,
// line strips straight into the set.
class collect_traps : public tesselate::trapezoid_accepter
{
public:
    explicit collect_traps(mesh_set* target) : m_target(target) { }
    ~collect_traps() override
    {
        // Flushing does not free the builders; they belong to this collector until it goes.
        for (auto& entry : m_strippers)
            delete entry.second;
    }

    void accept_trapezoid(int style, const tesselate::trapezoid& tr) override
    {
        // Runs of trapezoids of one style are the rule.
        if (style != m_last_style || !m_last_stripper) {
            if (!m_strippers.get(style, &m_last_stripper)) {
                m_last_stripper = new tri_stripper;
                m_strippers.add(style, m_last_stripper);
            }
            m_last_style = style;
        }
        m_last_stripper->add_trapezoid(point(tr.m_lx0, tr.m_y0), point(tr.m_rx0, tr.m_y0), point(tr.m_lx1, tr.m_y1),
                                       point(tr.m_rx1, tr.m_y1));
    }

    void accept_line_strip(int style, const point coords[], int point_count) override
    {
        // The set starts without layers and a strip is stored in the last one, so a layer has to
        // exist first.
        add_pending_layer();
        line_strip* strip = new line_strip;
        strip->m_style = style;
        strip->m_coords.resize(point_count * 2);
        for (int i = 0; i < point_count; ++i) {
            strip->m_coords[2 * i] = coords[i].m_x;
            strip->m_coords[2 * i + 1] = coords[i].m_y;
        }
        m_target->add_line_strip(strip);
    }

    // Each fill style's strips, joined into one, become its mesh.
    void finish()
    {
        // A shape without line strips gets its layer here, even if it has no fills either.
        add_pending_layer();
        for (auto& entry : m_strippers)
            entry.second->flush(&m_target->expand_styles_to_include(entry.first)->m_triangle_strip);
    }

private:
    void add_pending_layer()
    {
        if (!m_new_layer_pending)
            return;
        m_target->add_layer();
        m_new_layer_pending = false;
    }

    mesh_set* m_target;
    bool m_new_layer_pending = true;
    hash<int, tri_stripper*> m_strippers;
    // This and the next field remember the latest lookup; the null builder, not the -1, marks them
    // as unset.
    int m_last_style = -1;
    tri_stripper* m_last_stripper = nullptr;
};

// Cached-data entries take at least these many bytes.
const int LAYER_BYTES = 8; // slot count, line-strip count
// The presence flag alone, since an empty slot stores nothing more.
const int SLOT_BYTES = 1;
const int LINE_STRIP_BYTES = 8; // style, float count

} // namespace

// A layer owns its meshes and line strips. Mesh slots may be null, which delete accepts.
mesh_set::layer::~layer()
{
    for (mesh* m : m_meshes)
        delete m;
    for (line_strip* s : m_line_strips)
        delete s;
}

mesh_set::mesh_set() = default;

mesh_set::mesh_set(const tesselate::tesselating_shape* shape, float error_tolerance)
    : m_error_tolerance(error_tolerance)
{
    collect_traps accepter(this);
    shape->tesselate(error_tolerance, &accepter);
    // Must run while the collector is alive: until then the set holds line strips but no
    // triangles.
    accepter.finish();
}

void mesh_set::add_layer()
{
    m_layers.resize(m_layers.size() + 1);
}

void mesh_set::add_line_strip(line_strip* strip)
{
    // The layer takes ownership of the strip, and at least one layer must already exist.
    m_layers.back().m_line_strips.push_back(strip);
}

mesh* mesh_set::expand_styles_to_include(int style)
{
    array<mesh*>& meshes = m_layers.back().m_meshes;
    // The slot number is the fill style, so gaps are kept: asking an empty list for style 3 makes
    // four slots and puts a mesh only in the last.
    if (meshes.size() <= style)
        meshes.resize(style + 1);
    if (!meshes[style])
        meshes[style] = new mesh;
    return meshes[style];
}

void mesh_set::display(const matrix& m, const cxform& cx, const styles& with) const
{
    render::set_matrix(m);
    render::set_cxform(cx);
    for (const layer& l : m_layers) {
        // Bounded by the caller's fill count as well, so meshes whose style was not supplied are
        // left undrawn instead of reading past the array.
        for (int style = 0; style < l.m_meshes.size() && style < with.fill_count; ++style) {
            if (l.m_meshes[style])
                l.m_meshes[style]->display(with.fills[style], 1.0f);
        }
        // Strokes follow the fills of their own layer, so they lie on top of them but under the
        // next layer.
        for (const line_strip* strip : l.m_line_strips) {
            if (strip->m_style < 0 || strip->m_style >= with.line_count)
                continue;
            with.lines[strip->m_style].apply(1.0f);
            render::draw_line_strip(strip->m_coords.begin(), strip->m_coords.size() / 2);
        }
    }
}

void mesh_set::output_cached_data(tu_file* out) const
{
    cache_writer w(out);
    w.write_float(m_error_tolerance);
    w.write_int(m_layers.size());
    for (const layer& l : m_layers) {
        w.write_int(l.m_meshes.size());
        for (const mesh* m : l.m_meshes) {
            // The flag holds the place of an empty slot; without it later meshes would come back
            // under the wrong fill style.
            w.write_byte(m ? 1 : 0);
            if (m) {
                w.write_floats(m->m_triangle_strip);
                w.write_floats(m->m_triangle_list);
            }
        }
        w.write_int(l.m_line_strips.size());
        for (const line_strip* strip : l.m_line_strips) {
            w.write_int(strip->m_style);
            w.write_floats(strip->m_coords);
        }
    }
}

bool mesh_set::input_cached_data(cache_reader* in)
{
    m_error_tolerance = in->read_float();
    // Each count is read with the smallest size of its entries, so that a count too large for the
    // data can be told before anything is sized by it.
    const int layers = in->read_count(LAYER_BYTES);
    for (int i = 0; i < layers && !in->failed(); ++i) {
        add_layer();
        layer& l = m_layers.back();
        l.m_meshes.resize(in->read_count(SLOT_BYTES));
        for (mesh*& m : l.m_meshes) {
            m = in->read_byte() ? new mesh : nullptr;
            if (m && in->read_floats(&m->m_triangle_strip))
                in->read_floats(&m->m_triangle_list);
        }
        const int strips = in->read_count(LINE_STRIP_BYTES);
        // Testing for failure on each round ends the loop at the first short read instead of
        // adding strips for the whole count.
        for (int k = 0; k < strips && !in->failed(); ++k) {
            line_strip* strip = new line_strip;
            strip->m_style = in->read_int();
            in->read_floats(&strip->m_coords);
            l.m_line_strips.push_back(strip);
        }
    }
    if (in->failed())
        log_error("cached mesh set: data cut short or counts beyond the data\n");
    // After a failure the set still holds what was read up to then, so the caller has to go by
    // this result.
    return !in->failed();
}

} // namespace swfplayer
