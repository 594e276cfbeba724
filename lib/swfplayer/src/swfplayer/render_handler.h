#pragma once
// The one abstract renderer of the player. The host creates a handler and
// installs it with set_render_handler (see render.h); the player reaches it
// only through the render facade, or through get_render_handler for the
// operations the facade does not forward.

#include "swfplayer/blend_mode.h"
#include "swfplayer/rgba.h"

namespace engine {
namespace video {
class ITexture;
} // namespace video
} // namespace engine

namespace swfplayer {

class bitmap_info;
class cxform;
class image_rgb;
class image_rgba;
class matrix;
class membuf;
class player_context;
class rect;
class video_handler;

// The screen orientation as the engine driver reports it: 0 none, 1 to 3.
typedef int orientation_mode;

class render_handler
{
public:
    // 0 repeats the bitmap, anything else clamps it.
    typedef int bitmap_wrap_mode;
    typedef int buffer_mode;
    typedef int cursor_type;

    virtual ~render_handler() = default;

    // Each creating operation hands its one reference to the caller.
    virtual bitmap_info* create_bitmap_info_empty() = 0;
    // 8-bit alpha pixels row after row; data may be null.
    virtual bitmap_info* create_bitmap_info_alpha(int width, int height, unsigned char* data) = 0;
    virtual bitmap_info* create_bitmap_info_rgb(image_rgb* image) = 0;
    virtual bitmap_info* create_bitmap_info_rgba(image_rgba* image) = 0;
    virtual bitmap_info* create_bitmap_info_texture(engine::video::ITexture* texture) = 0;
    // A pre-encoded engine image file in memory; the bitmap takes over data.
    virtual bitmap_info* create_bitmap_info_native(int width, int height, const membuf* data) = 0;
    virtual bitmap_info* create_bitmap_info_target(int width, int height) = 0;
    virtual video_handler* create_video_handler() = 0;

    // The viewport in device pixels; x0 to y1 the visible movie rectangle in twips.
    virtual void begin_display(rgba background, int viewport_x, int viewport_y, int viewport_width, int viewport_height,
                               float x0, float x1, float y0, float y1) = 0;
    virtual void end_display() = 0;
    virtual void set_blend_mode(blend_mode::id mode) = 0;
    // Null draws to the screen again.
    virtual void set_target(bitmap_info* target) = 0;
    virtual void clear_frame_buffer() = 0;
    virtual void read_frame_buffer(int x, int y, int width, int height, unsigned char* out) = 0;
    virtual void set_wire_frame(bool on) = 0;
    virtual void set_buffer_capacity(buffer_mode mode, int capacity) = 0;
    virtual void set_context(player_context* context) = 0;

    // The matrix and colour transform of the geometry that follows.
    virtual void set_matrix(const matrix& m) = 0;
    virtual void set_cxform(const cxform& cx) = 0;
    // Float x, y pairs in twips.
    virtual void draw_mesh_strip(const void* coords, int vertex_count) = 0;
    virtual void draw_triangle_list(const void* coords, int vertex_count) = 0;
    virtual void draw_line_strip(const void* coords, int vertex_count) = 0;

    // Side 0 is the fill used for drawing, 1 the other of the edge.
    virtual void fill_style_disable(int side) = 0;
    virtual void fill_style_color(int side, const rgba& color) = 0;
    virtual void fill_style_bitmap(int side, bitmap_info* bi, const matrix& bitmap_matrix, bitmap_wrap_mode wrap) = 0;
    virtual void line_style_disable() = 0;
    virtual void line_style_color(rgba color) = 0;
    // Twips.
    virtual void line_style_width(float width) = 0;

    virtual void draw_bitmap(const matrix& m, bitmap_info* bi, const rect& coords, const rect& uv_coords,
                             rgba color) = 0;
    virtual void set_antialiased(bool on) = 0;
    virtual void begin_submit_mask() = 0;
    virtual void end_submit_mask() = 0;
    virtual void disable_mask() = 0;

    virtual void flush() { }
    virtual void set_cursor(cursor_type /*cursor*/) { }
    virtual bool is_visible(const rect& bound) = 0;
    virtual void open() = 0;
    virtual void reset() { }
    virtual void set_orientation(orientation_mode /*mode*/) { }
    virtual orientation_mode get_orientation() { return 0; }
    // Bracket drawing of the host between begin_display and end_display.
    virtual void begin_display_callback() { }
    virtual void end_display_callback() { }
};

} // namespace swfplayer
