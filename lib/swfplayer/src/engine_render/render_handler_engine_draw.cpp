// The drawing operations of the engine handler: fills and bitmaps are
// transformed on the CPU and batched; lines are drawn at once.

#include "engine_render/bitmap_info_ogl.h"
#include "engine_render/render_handler_engine.h"

#include "swfplayer/rect.h"

#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <algorithm>
#include <cmath>

namespace swfplayer {

using namespace engine;

namespace {

// Engine wrap values.
constexpr u8 WRAP_REPEAT = 0;
constexpr u8 WRAP_CLAMP = 1;
// A clamped bitmap fill uses this value while draw_bitmap uses WRAP_CLAMP, so a texture that
// alternates between the two flushes the batcher at each switch.
constexpr u8 WRAP_CLAMP_TO_EDGE = 2;

// The wrap mode belongs to the texture, not to the material: a pending
// batch that draws the texture with the other mode is drawn first.
void set_wrap(video::ITexture* texture, u8 wrap, BufferedRenderer& batcher)
{
    // Drawing order and batching both depend on this test: the flush must come before the fields
    // change, and a texture that already has the wanted mode leaves the batch open.
    if (texture->WrapU != wrap || texture->WrapV != wrap)
        batcher.flush();
    if (texture->WrapU != wrap) {
        texture->WrapU = wrap;
        texture->PendingParameters |= 0x04;
    }
    if (texture->WrapV != wrap) {
        texture->WrapV = wrap;
        texture->PendingParameters |= 0x08;
    }
}

// Gives null for a null bitmap as well as for one of another class, since dynamic_cast passes null
// through. Callers then draw untextured.
video::ITexture* texture_of(bitmap_info* bi)
{
    bitmap_info_ogl* bitmap = dynamic_cast<bitmap_info_ogl*>(bi);
    if (!bitmap)
        return nullptr;
    // Layout runs before the texture is asked for, and callers read the bitmap's width and height
    // only after this call.
    bitmap->layout();
    return bitmap->get_texture();
}

void set_color(unsigned char* out, rgba color)
{
    out[0] = color.m_r;
    out[1] = color.m_g;
    out[2] = color.m_b;
    out[3] = color.m_a;
}

// Whole pixels (20 twips), truncating toward zero at both steps; values
// beyond any screen are held where an int reaches.
float snap_to_pixel(float twips)
{
    const float limit = 1.0e9f;
    // The clamp comes before the cast because converting an out-of-range float or a NaN to int is
    // undefined; NaN becomes 0. For example, 29.9 becomes 29, then 39 / 20 = 1, giving 20, while
    // 30 gives 40.
    const int value = int(std::max(-limit, std::min(limit, std::isnan(twips) ? 0.0f : twips)));
    return float((value + 10) / 20 * 20);
}

} // namespace

void render_handler_engine::set_layer_texture(video::ITexture* texture)
{
    if (s_material.getTexture(0) != texture)
        s_material.setTexture(0, texture);
}

// Reads the shared material, so the caller must set or clear the layer texture first; otherwise
// the decision rests on the texture of the previous draw.
rgba render_handler_engine::untextured_color(rgba color) const
{
    if (s_material.getTexture(0) || s_material.getMaterialType() != video::E_MATERIAL_TYPE(m_blend_type))
        return color;
    // Adding 127 before the division rounds to the nearest value. A channel of 200 at alpha 128
    // gives (25600 + 127) / 255 = 100. Alpha itself stays unchanged.
    const auto premultiply = [&](uint8_t channel) { return uint8_t((channel * color.m_a + 127) / 255); };
    return rgba(premultiply(color.m_r), premultiply(color.m_g), premultiply(color.m_b), color.m_a);
}

void render_handler_engine::draw_mesh_strip(const void* coords, int vertex_count)
{
    draw_fill(coords, vertex_count, true);
}

void render_handler_engine::draw_triangle_list(const void* coords, int vertex_count)
{
    draw_fill(coords, vertex_count, false);
}

void render_handler_engine::draw_fill(const void* coords, int n, bool strip)
{
    if (!m_frame_visible || !coords || n < 3)
        return;
    // The arrays must have room before apply_fill_texture, which already writes texture
    // coordinates into them for all n points.
    m_scratch.ensure(n + 2);
    const float* xy = static_cast<const float*>(coords);

    // Texture and colour from fill side 0.
    const style& fill = m_fill[0];
    if (fill.mode == STYLE_COLOR)
        set_layer_texture(nullptr);
    else if (fill.mode == STYLE_BITMAP_REPEAT || fill.mode == STYLE_BITMAP_CLAMP)
        apply_fill_texture(xy, n);
    // Chosen after the texture is set, because untextured_color looks at the material's texture.
    // Bitmap fills pass their colour on as it is.
    const rgba color = fill.mode == STYLE_COLOR ? untextured_color(fill.color) : fill.color;
    // The batcher gets the material only once texture and wrap mode are settled; set_wrap may have
    // flushed the batch queued under the earlier material.
    m_batcher.setMaterial(s_material);

    // Movie space on the CPU, at the mask depth.
    const float(&m)[2][3] = m_matrix.m_;
    for (int i = 0; i < n; ++i) {
        const float x = xy[2 * i];
        const float y = xy[2 * i + 1];
        m_scratch.positions[i].set(m[0][0] * x + m[0][1] * y + m[0][2], m[1][0] * x + m[1][1] * y + m[1][2],
                                   m_mask_depth);
        set_color(&m_scratch.colors[i * VertexArrays::COLOR_BYTES], color);
    }
    submit(n, strip);
}

// Prepares the texture side of a bitmap fill: shared material, wrap mode and one coordinate pair
// per point. The coordinates come from the untransformed shape points, so moving the shape with
// m_matrix carries the bitmap along.
void render_handler_engine::apply_fill_texture(const float* xy, int n)
{
    const style& fill = m_fill[0];
    video::ITexture* texture = texture_of(fill.bitmap);
    s_material.setAmbientColor(video::SColor(255, 255, 255, 255));
    set_layer_texture(texture);
    if (texture)
        set_wrap(texture, fill.mode == STYLE_BITMAP_REPEAT ? WRAP_REPEAT : WRAP_CLAMP_TO_EDGE, m_batcher);
    // A bitmap without size has no texture: its coordinates are not read.
    const int width = fill.bitmap ? fill.bitmap->get_width() : 0;
    const int height = fill.bitmap ? fill.bitmap->get_height() : 0;
    // The fill matrix yields bitmap pixels, and this factor turns them into texture units. With a
    // width of 64, pixel 96 becomes 1.5, which a repeating fill shows as 0.5 and a clamped one as
    // the edge. A width of zero gives 0 instead of a division by zero.
    const float to_u = width > 0 ? 1.0f / float(width) : 0.0f;
    const float to_v = height > 0 ? 1.0f / float(height) : 0.0f;
    const float(&m)[2][3] = fill.bitmap_matrix.m_;
    for (int i = 0; i < n; ++i) {
        const float x = xy[2 * i];
        const float y = xy[2 * i + 1];
        m_scratch.tex_coords[i].set((m[0][0] * x + m[0][1] * y + m[0][2]) * to_u,
                                    (m[1][0] * x + m[1][1] * y + m[1][2]) * to_v);
    }
}

void render_handler_engine::submit(int n, bool strip)
{
    // While a nested mask is submitted, the triangles are only intersected and collected here, and
    // end_submit_mask stamps the result. A first-level mask is recorded and still queued, as its
    // own triangles are the stamp.
    if (process_mask_intersection(m_scratch.positions, n, strip))
        return;
    m_batcher.queueBuffer(m_scratch.describe(0), n, 0, strip ? scene::EPT_TRIANGLE_STRIP : scene::EPT_TRIANGLES);
}

void render_handler_engine::draw_line_strip(const void* coords, int n)
{
    // Fewer than two points make no line (and n - 1 primitives would wrap).
    if (!m_frame_visible || !coords || n < 2)
        return;
    // Lines bypass the batcher, so fills queued earlier must reach the driver first or they would
    // cover lines drawn after them.
    m_batcher.flush();
    const float scale = std::fabs(m_matrix.get_x_scale()) + std::fabs(m_matrix.get_y_scale());
    // The mean of the two axis scales times the width in twips, over 20 twips per pixel, and at
    // least one pixel. Scales of 1 and 1 with a width of 40 give 2 * 40 * 0.5 / 20 = 2 pixels.
    const float width = std::max(1.0f, scale * m_line.width * 0.5f / 20.0f);
    if (s_material.getThickness() != width)
        s_material.setThickness(width);
    set_layer_texture(nullptr);
    m_driver->setMaterial(s_material);

    const rgba color = untextured_color(m_line.color);
    const float* xy = static_cast<const float*>(coords);
    const float(&m)[2][3] = m_matrix.m_;
    // Pieces that 16-bit indices address, each starting on the last point
    // of the one before.
    const int piece = BufferedRenderer::MAX_BATCH_VERTICES;
    m_scratch.ensure(std::min(n, piece));
    // Advancing by piece - 1 repeats the joint point, so the line has no gap. If a piece held 100
    // points, 250 points would give 0 to 99, 99 to 198 and 198 to 249. Stopping at n - 1 avoids a
    // last piece of one point.
    for (int first = 0; first < n - 1; first += piece - 1) {
        const int count = std::min(piece, n - first);
        for (int i = 0; i < count; ++i) {
            const float x = xy[2 * (first + i)];
            const float y = xy[2 * (first + i) + 1];
            m_scratch.positions[i].set(m[0][0] * x + m[0][1] * y + m[0][2], m[1][0] * x + m[1][1] * y + m[1][2],
                                       m_mask_depth);
            set_color(&m_scratch.colors[i * VertexArrays::COLOR_BYTES], color);
            m_scratch.indices[i] = static_cast<unsigned short>(i);
        }
        const video::S3DVertexComponentArrays arrays = m_scratch.describe(0);
        m_driver->drawVertexPrimitiveList(&arrays, m_scratch.indices, 0, u32(count), u32(count - 1),
                                          video::EVT_COMPONENT_ARRAYS, scene::EPT_LINE_STRIP, video::EIT_16BIT,
                                          nullptr);
    }
}

void render_handler_engine::draw_bitmap(const matrix& m, bitmap_info* bi, const rect& coords, const rect& uv,
                                        rgba color)
{
    if (!m_frame_visible || color.m_a == 0)
        return;
    const float(&t)[2][3] = m.m_;
    const auto map = [&](float x, float y) {
        return core::vector3df(t[0][0] * x + t[0][1] * y + t[0][2], t[1][0] * x + t[1][1] * y + t[1][2], m_mask_depth);
    };
    const core::vector3df p0 = map(coords.m_x_min, coords.m_y_min);
    const core::vector3df p1 = map(coords.m_x_max, coords.m_y_min);
    const core::vector3df p2 = map(coords.m_x_min, coords.m_y_max);
    // The fourth corner follows from the other three, since an affine matrix maps a rectangle to a
    // parallelogram. The order, top pair then bottom pair, is what a four-point strip needs, and
    // uvs must keep the same order.
    const core::vector3df corners[4] = { p0, p1, p2,
                                         core::vector3df(p1.X + p2.X - p0.X, p1.Y + p2.Y - p0.Y, m_mask_depth) };
    const core::vector2df uvs[4] = {
        { uv.m_x_min, uv.m_y_min }, { uv.m_x_max, uv.m_y_min }, { uv.m_x_min, uv.m_y_max }, { uv.m_x_max, uv.m_y_max }
    };

    video::ITexture* texture = texture_of(bi);
    set_layer_texture(texture);
    if (texture)
        set_wrap(texture, WRAP_CLAMP, m_batcher);
    m_batcher.setMaterial(s_material);

    m_scratch.ensure(4 + 2);
    const rgba vertex_color = untextured_color(color);
    for (int i = 0; i < 4; ++i) {
        // Each corner snaps on its own after the transform, so the bitmap's edges fall on whole
        // pixels of movie space; the mask depth is passed unsnapped.
        m_scratch.positions[i].set(snap_to_pixel(corners[i].X), snap_to_pixel(corners[i].Y), m_mask_depth);
        m_scratch.tex_coords[i] = uvs[i];
        set_color(&m_scratch.colors[i * VertexArrays::COLOR_BYTES], vertex_color);
    }
    submit(4, true);
}

} // namespace swfplayer
