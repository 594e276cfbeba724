// Masks through the depth buffer. Each mask stamps a depth of its own (0.001
// above the last, so later masks win the less-or-equal test) where it
// covers the screen, and the masked content is drawn at that depth with an
// equal test. A nested mask stamps only the intersection of its triangles
// with those of the enclosing level, so content shows only where every
// enclosing mask covers; closing it restamps the enclosing level at the
// current depth for the rest of the enclosing content.

#include "engine_render/render_handler_engine.h"

#include "swfplayer/gpc.h"
#include "swfplayer/log.h"

#include "video/IVideoDriver.h"

#include <algorithm>
#include <cassert>

namespace swfplayer {

using namespace engine;

namespace {

// Depth functions of the material.
constexpr u32 DEPTH_EQUAL = 2;
constexpr u32 DEPTH_LESS_EQUAL = 3;

// The triangles of a strip or a list of n points, at(i) giving point i.
template <typename At>
void append_triangles(At at, int n, bool strip, array<point>* out)
{
    const int step = strip ? 1 : 3;
    for (int i = 2; i < n; i += step) {
        out->push_back(at(i - 2));
        out->push_back(at(i - 1));
        out->push_back(at(i));
    }
}

bool boxes_overlap(const point* a, const point* b)
{
    const auto [ax0, ax1] = std::minmax({ a[0].m_x, a[1].m_x, a[2].m_x });
    const auto [bx0, bx1] = std::minmax({ b[0].m_x, b[1].m_x, b[2].m_x });
    const auto [ay0, ay1] = std::minmax({ a[0].m_y, a[1].m_y, a[2].m_y });
    const auto [by0, by1] = std::minmax({ b[0].m_y, b[1].m_y, b[2].m_y });
    return ax0 <= bx1 && bx0 <= ax1 && ay0 <= by1 && by0 <= ay1;
}

} // namespace

void render_handler_engine::enter_submitting_state()
{
    s_material.setFlag(video::EMF_ZBUFFER, true);
    s_material.setZBufferFunc(DEPTH_LESS_EQUAL);
    s_material.setFlag(video::EMF_ZWRITE_ENABLE, true);
    s_material.setMaterialType(video::EMT_SOLID);
    m_driver->setColorMask(false, false, false, false);
}

void render_handler_engine::enter_masked_state()
{
    s_material.setFlag(video::EMF_ZBUFFER, true);
    s_material.setZBufferFunc(DEPTH_EQUAL);
    s_material.setFlag(video::EMF_ZWRITE_ENABLE, false);
    s_material.setMaterialType(video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA);
    m_driver->setColorMask(true, true, true, true);
}

void render_handler_engine::begin_submit_mask()
{
    m_batcher.flush();
    ++m_mask_level;
    // The depth range holds MAX_MASKS_PER_FRAME steps; later masks share
    // the last depth.
    if (m_masks_this_frame < MAX_MASKS_PER_FRAME) {
        m_mask_depth += MASK_DEPTH_STEP;
        ++m_masks_this_frame;
    } else if (!m_mask_overflow_logged) {
        log_error("more than %d masks in one frame: later masks share the last depth\n", MAX_MASKS_PER_FRAME);
        m_mask_overflow_logged = true;
    }
    if (m_level_lists.size() < m_mask_level)
        m_level_lists.resize(m_mask_level);
    assert(m_mask_depth <= MAX_MASKS_PER_FRAME * MASK_DEPTH_STEP + MASK_DEPTH_STEP);
    m_level_lists[m_mask_level - 1].resize(0);
    enter_submitting_state();
}

bool render_handler_engine::process_mask_intersection(const core::vector3df* positions, int n, bool strip)
{
    if (m_mask_level < 1 || s_material.getMaterialType() != video::EMT_SOLID || n < 3)
        return false;
    m_temp_list.resize(0);
    append_triangles([positions](int i) { return point(positions[i].X, positions[i].Y); }, n, strip, &m_temp_list);
    if (m_mask_level == 1) {
        // Drawn as it is; its triangles bound the masks nested in it.
        array<point>& level = m_level_lists[0];
        for (int i = 0; i < m_temp_list.size(); ++i)
            level.push_back(m_temp_list[i]);
        return false;
    }
    intersect_with_level(m_level_lists[m_mask_level - 2], &m_level_lists[m_mask_level - 1]);
    return true;
}

void render_handler_engine::intersect_with_level(const array<point>& enclosing, array<point>* out)
{
    for (int t = 0; t + 2 < m_temp_list.size(); t += 3) {
        point* subject_points = &m_temp_list[t];
        for (int u = 0; u + 2 < enclosing.size(); u += 3) {
            point clip_points[3] = { enclosing[u], enclosing[u + 1], enclosing[u + 2] };
            // Triangles whose boxes miss each other have no intersection.
            if (!boxes_overlap(subject_points, clip_points))
                continue;
            gpc_contour subject_contour = { 3, subject_points };
            gpc_contour clip_contour = { 3, clip_points };
            gpc_polygon subject = { 1, nullptr, &subject_contour };
            gpc_polygon clip = { 1, nullptr, &clip_contour };
            gpc_tristrip result = { 0, nullptr };
            s_gpc_stack_offset = 0;
            gpc_tristrip_clip(GPC_INT, &subject, &clip, &result);
            // Two convex triangles meet in one convex polygon: one strip.
            if (result.num_strips >= 1) {
                const point* strip = result.strips[0].vertices;
                append_triangles([strip](int i) { return strip[i]; }, result.strips[0].num_vertices, true, out);
            }
        }
    }
}

void render_handler_engine::stamp(const array<point>& triangles)
{
    set_layer_texture(nullptr);
    m_batcher.setMaterial(s_material);
    m_scratch.ensure(STAMP_GROUP + 2);
    for (int first = 0; first < triangles.size(); first += STAMP_GROUP) {
        const int count = std::min(STAMP_GROUP, triangles.size() - first);
        for (int i = 0; i < count; ++i) {
            const point& p = triangles[first + i];
            m_scratch.positions[i].set(p.m_x, p.m_y, m_mask_depth);
            m_scratch.tex_coords[i].set(0.0f, 0.0f);
            unsigned char* color = &m_scratch.colors[i * VertexArrays::COLOR_BYTES];
            color[0] = color[1] = color[2] = color[3] = 255;
        }
        m_batcher.queueBuffer(m_scratch.describe(0), count, 0, scene::EPT_TRIANGLES);
    }
    m_batcher.flush();
}

void render_handler_engine::end_submit_mask()
{
    // A nested mask stamps the intersection it collected instead of itself.
    if (m_mask_level >= 2)
        stamp(m_level_lists[m_mask_level - 1]);
    m_batcher.flush();
    enter_masked_state();
}

void render_handler_engine::disable_mask()
{
    m_batcher.flush();
    if (m_mask_level == 0)
        return;
    m_level_lists[m_mask_level - 1].resize(0);
    --m_mask_level;
    s_material.setFlag(video::EMF_ZBUFFER, false);
    s_material.setFlag(video::EMF_ZWRITE_ENABLE, false);
    m_driver->setColorMask(true, true, true, true);
    if (m_mask_level == 0)
        return;
    // The enclosing mask's area takes the current depth, at which the rest
    // of its content draws.
    enter_submitting_state();
    stamp(m_level_lists[m_mask_level - 1]);
    enter_masked_state();
}

} // namespace swfplayer
