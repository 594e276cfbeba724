/*
 * Connects the player's drawing interface to the engine's video driver. A frame runs from
 * begin_display, which saves the driver's transforms and batching option and installs Flash ones,
 * to end_display, which draws what is queued and restores them. Between the two, style calls fill
 * m_fill, m_line and the shared s_material, with colours passed through the current colour
 * transform as they are set. Vertices wait in m_batcher, so it is flushed wherever the order
 * against other drawing or a read-back matters.
 */
#include "engine_render/render_handler_engine.h"

#include "core/engineMath.h"
#include "engine_render/MaterialRenderer_SwfPlayer.h"
#include "engine_render/bitmap_info_ogl.h"
#include "engine_render/create_render_handler_engine.h"

#include "glesext/GlCheck.h"
#include "swfplayer/rect.h"

#include "video/IMaterialRenderer.h"
#include "video/IVideoDriver.h"

#include <GLES/gl.h>

#include <cmath>
#include <cstring>

namespace swfplayer {

using namespace engine;

// Static, so every handler shares it and it outlives each of them.
video::SMaterial render_handler_engine::s_material;

render_handler* create_render_handler_engine(void* driver)
{
    return new render_handler_engine(static_cast<video::IVideoDriver*>(driver));
}

render_handler_engine::render_handler_engine(video::IVideoDriver* driver) : m_driver(driver), m_batcher(driver)
{
    // This reference keeps the driver alive for the batcher and the blend renderer as well; the
    // destructor drops it last.
    m_driver->grab();
    m_scratch.allocate(256);
    find_or_register_blend_renderer();
}

render_handler_engine::~render_handler_engine()
{
    if (m_blend_renderer)
        m_blend_renderer->drop();
    // The shared material would otherwise go on holding the last texture after this handler is
    // gone.
    s_material.setTexture(0, nullptr);
    m_driver->drop();
}

void render_handler_engine::find_or_register_blend_renderer()
{
    // Registered once per driver: a later handler finds it by name.
    for (u32 i = 0; i < m_driver->getMaterialRendererCount(); ++i) {
        const char* name = m_driver->getMaterialRendererName(i);
        if (!name || std::strcmp(name, MaterialRenderer_SwfPlayer::NAME) != 0)
            continue;
        // The loop does not stop at a match, so the last one wins and the reference to an earlier
        // one is given back.
        if (m_blend_renderer)
            m_blend_renderer->drop();
        m_blend_renderer = m_driver->getMaterialRenderer(i);
        // The driver owns a renderer found by name, so the handler takes a reference of its own. A
        // newly made one starts with one, and the destructor can drop it in both cases.
        m_blend_renderer->grab();
        m_blend_type = int(i);
    }
    if (m_blend_renderer)
        return;
    m_blend_renderer = new MaterialRenderer_SwfPlayer(m_driver);
    m_blend_type = m_driver->addMaterialRenderer(m_blend_renderer, MaterialRenderer_SwfPlayer::NAME);
}

// Bitmaps.

bitmap_info* render_handler_engine::create_bitmap_info_empty()
{
    return new bitmap_info_ogl(m_driver);
}

bitmap_info* render_handler_engine::create_bitmap_info_alpha(int width, int height, unsigned char* data)
{
    return new bitmap_info_ogl(m_driver, width, height, data);
}

bitmap_info* render_handler_engine::create_bitmap_info_rgb(image_rgb* image)
{
    return new bitmap_info_ogl(m_driver, image);
}

bitmap_info* render_handler_engine::create_bitmap_info_rgba(image_rgba* image)
{
    return new bitmap_info_ogl(m_driver, image);
}

bitmap_info* render_handler_engine::create_bitmap_info_texture(video::ITexture* texture)
{
    bitmap_info_ogl* bitmap = new bitmap_info_ogl(m_driver);
    // The bitmap grabs its own reference, so the caller's stays with the caller.
    bitmap->set_texture(texture);
    return bitmap;
}

bitmap_info* render_handler_engine::create_bitmap_info_native(int width, int height, const membuf* data)
{
    return bitmap_info_ogl::create_native(m_driver, width, height, data);
}

bitmap_info* render_handler_engine::create_bitmap_info_target(int width, int height)
{
    return bitmap_info_ogl::create_target(m_driver, width, height);
}

// The frame.

namespace {

core::matrix4 zero_matrix()
{
    // This constructor argument leaves the entries unset, hence the loop.
    core::matrix4 m(core::matrix4::EM4CONST_NOTHING);
    for (u32 i = 0; i < 16; ++i)
        m[i] = 0.0f;
    return m;
}

// x' = x, y' = -y, z' = 0.5 z + 0.5, turned by the driver's orientation so
// that a view point (x, y) lands at (x, -y), (y, x), (-x, y) or (-y, -x).
core::matrix4 flash_projection(int orientation)
{
    core::matrix4 projection = zero_matrix();
    projection[0] = 1.0f;
    projection[5] = -1.0f;
    // The view negates z first, so world z 0 ends at depth 0.5 and z 1 at depth 0.
    projection[10] = 0.5f;
    projection[14] = 0.5f;
    projection[15] = 1.0f;
    float angle;
    switch (orientation) {
    case 1:
        angle = -core::PI / 2;
        break;
    case 2:
        angle = core::PI;
        break;
    case 3:
        angle = core::PI / 2;
        break;
    default:
        return projection;
    }
    core::matrix4 rotation = zero_matrix();
    rotation[0] = float(std::cos(double(angle)));
    rotation[1] = float(std::sin(double(angle)));
    rotation[4] = -rotation[1];
    rotation[5] = rotation[0];
    rotation[10] = 1.0f;
    rotation[15] = 1.0f;
    // The rotation acts on the point first and the flip follows: orientation 1 turns (x, y) into
    // (y, -x), then into (y, x).
    return projection * rotation;
}

// The movie rectangle onto -1..1 in both axes, z negated.
core::matrix4 flash_view(float x0, float x1, float y0, float y1)
{
    core::matrix4 view = zero_matrix();
    // For a movie from 0 to 550 the scale is 2 / 550 and the offset -1, so 0, 275 and 550 land at
    // -1, 0 and 1. Equal edges would divide by zero; begin_display rules them out before calling.
    view[0] = 2.0f / (x1 - x0);
    view[5] = 2.0f / (y1 - y0);
    view[10] = -1.0f;
    view[12] = -(x1 + x0) / (x1 - x0);
    view[13] = -(y1 + y0) / (y1 - y0);
    view[14] = -0.0f;
    view[15] = 1.0f;
    return view;
}

} // namespace

void render_handler_engine::begin_display(rgba /*background*/, int viewport_x, int viewport_y, int viewport_width,
                                          int viewport_height, float x0, float x1, float y0, float y1)
{
    // The edges may come in either order; the view keeps their direction, while these sizes are
    // always positive.
    m_movie_width = std::fabs(x1 - x0);
    m_movie_height = std::fabs(y1 - y0);
    // Saved before the visibility test below, so end_display has valid values to restore even for
    // a frame that draws nothing.
    m_saved_projection = m_driver->getTransform(video::ETS_PROJECTION);
    m_saved_view = m_driver->getTransform(video::ETS_VIEW);
    m_saved_world = m_driver->getTransform(video::ETS_WORLD);
    m_saved_batching = m_driver->getOption(video::EDO_BATCHING);

    m_driver->setViewPort(
        core::rect<s32>(viewport_x, viewport_y, viewport_x + viewport_width, viewport_y + viewport_height));
    m_driver->setColorMask(true, true, true, true);
    // Vertices left from before this frame are dropped, not drawn under the new viewport.
    m_batcher.discard();
    m_driver->setOption(video::EDO_BATCHING, false);
    m_driver->clearBuffers(video::ECB_DEPTH);

    // Mask state starts afresh each frame; the level lists are emptied but stay in place for
    // reuse.
    m_mask_level = 0;
    m_mask_depth = 0.0f;
    m_masks_this_frame = 0;
    for (int i = 0; i < m_level_lists.size(); ++i)
        m_level_lists[i].resize(0);

    // This also clears a solid type left by a mask, which would make set_blend_mode return early.
    s_material.setMaterialType(video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA);
    s_material.setFlag(video::EMF_ZBUFFER, false);
    s_material.setFlag(video::EMF_ZWRITE_ENABLE, false);
    s_material.setFlag(video::EMF_LIGHTING, false);
    s_material.setFlag(video::EMF_FRONT_FACE_CULLING, false);
    s_material.setFlag(video::EMF_BACK_FACE_CULLING, false);

    // An empty (or non-finite) movie rectangle has no view: nothing is drawn.
    m_frame_visible =
        std::isfinite(m_movie_width) && std::isfinite(m_movie_height) && m_movie_width > 0.0f && m_movie_height > 0.0f;
    // The host's transforms stay in force here, and end_display_callback will not install Flash
    // ones either.
    if (!m_frame_visible)
        return;
    m_projection = flash_projection(m_driver->getOrthoOrientation());
    m_view = flash_view(x0, x1, y0, y1);
    m_world = core::IdentityMatrix;
    set_flash_transforms();
}

void render_handler_engine::end_display()
{
    // Must come before the transforms are restored, since the queued vertices are in Flash
    // coordinates.
    m_batcher.flush();
    m_driver->setTransform(video::ETS_PROJECTION, m_saved_projection);
    m_driver->setTransform(video::ETS_VIEW, m_saved_view);
    m_driver->setTransform(video::ETS_WORLD, m_saved_world);
    m_driver->setOption(video::EDO_BATCHING, m_saved_batching);
    // Keeps a later end_display_callback from installing Flash transforms outside a frame.
    m_frame_visible = false;
}

void render_handler_engine::set_flash_transforms()
{
    m_driver->setTransform(video::ETS_PROJECTION, m_projection);
    m_driver->setTransform(video::ETS_VIEW, m_view);
    m_driver->setTransform(video::ETS_WORLD, m_world);
}

void render_handler_engine::begin_display_callback()
{
    // Host drawing comes after all Flash drawing issued so far.
    m_batcher.flush();
}

void render_handler_engine::end_display_callback()
{
    // The host may have changed them.
    if (m_frame_visible)
        set_flash_transforms();
}

void render_handler_engine::set_target(bitmap_info* target)
{
    // A null target, a bitmap of another class and one without a texture all pass null to the
    // driver.
    bitmap_info_ogl* bitmap = dynamic_cast<bitmap_info_ogl*>(target);
    m_driver->setRenderTarget(bitmap ? bitmap->get_texture() : nullptr, video::ECB_COLOR | video::ECB_DEPTH);
}

void render_handler_engine::clear_frame_buffer()
{
    // Through the driver, which knows the depth write mask GL has now.
    const video::SColor color = m_driver->getClearColor();
    // The clear is to transparent black; the driver's own clear colour is put back afterwards.
    m_driver->setClearColor(video::SColor(0, 0, 0, 0));
    m_driver->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH);
    m_driver->setClearColor(color);
}

void render_handler_engine::read_frame_buffer(int x, int y, int width, int height, unsigned char* out)
{
    if (!out || width <= 0 || height <= 0)
        return;
    // First the batcher hands over its vertices, then the driver its own pending work, so the
    // pixels read include everything drawn so far. The buffer needs four bytes a pixel: 100 by 50
    // takes 20000.
    m_batcher.flush();
    m_driver->flush();
    GL_CHECK(glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out));
}

void render_handler_engine::set_context(player_context* context)
{
    m_context = context;
    // The batcher needs the context too, because its flush uploads that context's glyph atlases.
    m_batcher.setContext(context);
}

bool render_handler_engine::is_visible(const rect& bound)
{
    // The size comes from the last begin_display, so the answer is meaningful only after one.
    rect movie;
    movie.m_x_max = m_movie_width;
    movie.m_y_max = m_movie_height;
    return movie.bound_test(bound);
}

void render_handler_engine::reset()
{
    // The driver lets go of the last Flash texture and state.
    m_driver->setMaterial(video::SMaterial());
}

orientation_mode render_handler_engine::get_orientation()
{
    return m_driver->getOrthoOrientation();
}

// Styles.

void render_handler_engine::set_blend_mode(blend_mode::id mode)
{
    // A mask being submitted keeps its solid type.
    if (s_material.getMaterialType() == video::EMT_SOLID)
        return;
    // Modes other than 3, 4 and 13 are drawn with ordinary alpha blending, as is every mode when
    // no blend renderer could be registered.
    if (!MaterialRenderer_SwfPlayer::handles(mode) || m_blend_type < 0) {
        s_material.setMaterialType(video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA);
        return;
    }
    if (s_material.getMaterialType() != video::E_MATERIAL_TYPE(m_blend_type))
        s_material.setMaterialType(video::E_MATERIAL_TYPE(m_blend_type));
    // The blend renderer reads the mode back from this parameter; such small whole numbers survive
    // the float exactly.
    if (s_material.getMaterialTypeParam() != float(mode))
        s_material.setMaterialTypeParam(float(mode));
}

void render_handler_engine::fill_style_disable(int side)
{
    if (side == 0 || side == 1)
        m_fill[side].mode = STYLE_OFF;
}

void render_handler_engine::fill_style_color(int side, const rgba& color)
{
    if (side != 0 && side != 1)
        return;
    m_fill[side].mode = STYLE_COLOR;
    // Transformed now, so a later change of the colour transform does not touch this fill.
    m_fill[side].color = m_cxform.transform(color);
}

void render_handler_engine::fill_style_bitmap(int side, bitmap_info* bi, const matrix& bitmap_matrix,
                                              bitmap_wrap_mode wrap)
{
    if (side != 0 && side != 1)
        return;
    style& fill = m_fill[side];
    fill.mode = wrap == 0 ? STYLE_BITMAP_REPEAT : STYLE_BITMAP_CLAMP;
    fill.bitmap = bi;
    fill.bitmap_matrix = bitmap_matrix;
    // Clamping works on this copy, so m_cxform keeps its full range for later styles.
    fill.color_transform = m_cxform;
    fill.color_transform.clamp();
    // Only the multipliers: offsets do not apply to bitmap fills.
    const float(&cx)[4][2] = fill.color_transform.m_;
    // The conversion truncates: a multiplier of 0.5 gives 127.5 and is stored as 127.
    fill.color =
        rgba(uint8_t(cx[0][0] * 255), uint8_t(cx[1][0] * 255), uint8_t(cx[2][0] * 255), uint8_t(cx[3][0] * 255));
}

void render_handler_engine::line_style_color(rgba color)
{
    m_line.mode = STYLE_COLOR;
    m_line.color = m_cxform.transform(color);
}

} // namespace swfplayer
