#pragma once
// The engine render handler: draws Flash content with the engine's video
// driver inside its 2D pass. Shape vertices are transformed on the CPU into
// movie space and handed to a batcher that draws one batch per material;
// one shared engine material (s_material) describes every Flash draw. Blend
// modes multiply, screen and overlay use a material renderer of the
// player's own; masks stamp depth values (see render_handler_engine_mask.cpp).
//
// Layout: render_handler_engine.cpp holds the frame, the styles and the
// bitmaps; render_handler_engine_draw.cpp the drawing operations;
// render_handler_engine_mask.cpp the masks.

#include "engine_render/BufferedRenderer.h"
#include "engine_render/VertexArrays.h"

#include "base/array.h"
#include "swfplayer/cxform.h"
#include "swfplayer/matrix.h"
#include "swfplayer/point.h"
#include "swfplayer/render_handler.h"

#include "core/CMatrix4.h"

namespace engine {
namespace video {
class IMaterialRenderer;
class IVideoDriver;
} // namespace video
} // namespace engine

namespace swfplayer {

class render_handler_engine : public render_handler
{
public:
    // Fill and line modes.
    enum style_mode
    {
        STYLE_OFF = 0,
        STYLE_COLOR = 1,
        STYLE_BITMAP_REPEAT = 2,
        STYLE_BITMAP_CLAMP = 3
    };

    // The mask depth step, and the submissions one frame's depth range holds.
    static constexpr float MASK_DEPTH_STEP = 0.001f;
    static constexpr int MAX_MASKS_PER_FRAME = 3000;
    // Points stamped per queued piece: whole triangles.
    static constexpr int STAMP_GROUP = 255;

    explicit render_handler_engine(engine::video::IVideoDriver* driver);
    ~render_handler_engine() override;

    // Bitmaps.
    bitmap_info* create_bitmap_info_empty() override;
    bitmap_info* create_bitmap_info_alpha(int width, int height, unsigned char* data) override;
    bitmap_info* create_bitmap_info_rgb(image_rgb* image) override;
    bitmap_info* create_bitmap_info_rgba(image_rgba* image) override;
    bitmap_info* create_bitmap_info_texture(engine::video::ITexture* texture) override;
    bitmap_info* create_bitmap_info_native(int width, int height, const membuf* data) override;
    bitmap_info* create_bitmap_info_target(int width, int height) override;
    video_handler* create_video_handler() override { return nullptr; }

    // The frame.
    void begin_display(rgba background, int viewport_x, int viewport_y, int viewport_width, int viewport_height,
                       float x0, float x1, float y0, float y1) override;
    void end_display() override;
    void begin_display_callback() override;
    void end_display_callback() override;
    void set_target(bitmap_info* target) override;
    void clear_frame_buffer() override;
    void read_frame_buffer(int x, int y, int width, int height, unsigned char* out) override;
    void set_wire_frame(bool on) override { m_batcher.setWireFrame(on); }
    void set_buffer_capacity(buffer_mode mode, int capacity) override { m_batcher.setBufferCapacity(mode, capacity); }
    void set_context(player_context* context) override;
    void flush() override { m_batcher.flush(); }
    bool is_visible(const rect& bound) override;
    void open() override { }
    void reset() override;
    orientation_mode get_orientation() override;
    void set_antialiased(bool /*on*/) override { }

    // Styles.
    void set_matrix(const matrix& m) override { m_matrix = m; }
    void set_cxform(const cxform& cx) override { m_cxform = cx; }
    void set_blend_mode(blend_mode::id mode) override;
    void fill_style_disable(int side) override;
    void fill_style_color(int side, const rgba& color) override;
    void fill_style_bitmap(int side, bitmap_info* bi, const matrix& bitmap_matrix, bitmap_wrap_mode wrap) override;
    void line_style_disable() override { m_line.mode = STYLE_OFF; }
    void line_style_color(rgba color) override;
    void line_style_width(float width) override { m_line.width = width; }

    // Drawing.
    void draw_mesh_strip(const void* coords, int vertex_count) override;
    void draw_triangle_list(const void* coords, int vertex_count) override;
    void draw_line_strip(const void* coords, int vertex_count) override;
    void draw_bitmap(const matrix& m, bitmap_info* bi, const rect& coords, const rect& uv_coords, rgba color) override;

    // Masks.
    void begin_submit_mask() override;
    void end_submit_mask() override;
    void disable_mask() override;
    // Takes the transformed positions of one draw while a nested mask is
    // submitted (true: consumed, not to be queued); records a first-level
    // mask's triangles.
    bool process_mask_intersection(const engine::core::vector3df* positions, int n, bool strip);

    // The engine material of every Flash draw, shared by all handlers.
    static engine::video::SMaterial s_material;

    int get_mask_level() const { return m_mask_level; }
    float get_mask_depth() const { return m_mask_depth; }
    // The triangles (point triples) of mask level k >= 1.
    const array<point>& get_mask_triangles(int level) const { return m_level_lists[level - 1]; }
    int get_blend_material_type() const { return m_blend_type; }
    const BufferedRenderer& get_batcher() const { return m_batcher; }

private:
    struct style
    {
        int mode = STYLE_OFF;
        rgba color;
        bitmap_info* bitmap = nullptr; // kept alive by the fill style that set it
        matrix bitmap_matrix;
        cxform color_transform;
        float width = 0.0f; // lines, twips
    };

    void find_or_register_blend_renderer();
    void set_flash_transforms();
    void set_layer_texture(engine::video::ITexture* texture);
    // Colour of untextured geometry: premultiplied under a blend mode, whose
    // combiner stage runs only for textured draws.
    rgba untextured_color(rgba color) const;
    // Shared path of strips and triangle lists.
    void draw_fill(const void* coords, int n, bool strip);
    void apply_fill_texture(const float* coords, int n);
    // Offers the positions to the mask code, else queues them.
    void submit(int n, bool strip);

    void enter_submitting_state();
    void enter_masked_state();
    // Queues a level's triangles as white triangle lists at the mask depth.
    void stamp(const array<point>& triangles);
    void intersect_with_level(const array<point>& enclosing, array<point>* out);

    player_context* m_context = nullptr;
    engine::video::IVideoDriver* m_driver;
    engine::core::matrix4 m_saved_projection;
    engine::core::matrix4 m_saved_view;
    engine::core::matrix4 m_saved_world;
    engine::core::matrix4 m_projection;
    engine::core::matrix4 m_view;
    engine::core::matrix4 m_world;
    BufferedRenderer m_batcher;
    engine::video::IMaterialRenderer* m_blend_renderer = nullptr;
    int m_blend_type = -1;
    bool m_saved_batching = false;
    float m_movie_width = 0.0f;
    float m_movie_height = 0.0f;
    // False for a frame whose movie rectangle is empty: nothing is drawn.
    bool m_frame_visible = false;
    matrix m_matrix;
    cxform m_cxform;

    int m_mask_level = 0;
    float m_mask_depth = 0.0f;
    int m_masks_this_frame = 0;
    bool m_mask_overflow_logged = false;
    array<array<point>> m_level_lists;
    array<point> m_temp_list;

    VertexArrays m_scratch;

    style m_fill[2];
    style m_line;
};

} // namespace swfplayer
