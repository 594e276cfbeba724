#pragma once
// The render facade: the handler slot and the functions through which the
// player draws. Without a handler every drawing call does nothing and every
// creating call answers a new placeholder bitmap, so movies load and advance
// without a renderer. Installing a handler takes no ownership.

#include "swfplayer/rgba.h"

namespace engine {
namespace video {
class ITexture;
}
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
class render_handler;

// Null uninstalls.
void set_render_handler(render_handler* handler);
render_handler* get_render_handler();

namespace render {

// The placeholder bitmap handed out without a handler.
class bogus_bi;

// Each answers a new bitmap whose one reference the caller takes over.
bitmap_info* create_bitmap_info_empty();
bitmap_info* create_bitmap_info_alpha(int width, int height, unsigned char* data);
bitmap_info* create_bitmap_info_rgb(image_rgb* image);
bitmap_info* create_bitmap_info_rgba(image_rgba* image);
// Wraps an engine texture (the host texture loader's).
bitmap_info* create_bitmap_info_texture(engine::video::ITexture* texture);
// Takes over data (a heap membuf, or null); without a handler it is freed.
bitmap_info* create_bitmap_info_native(int width, int height, const membuf* data);

void begin_display(rgba background, int viewport_x, int viewport_y, int viewport_width, int viewport_height, float x0,
                   float x1, float y0, float y1);
void end_display();
void set_context(player_context* context);
void set_matrix(const matrix& m);
void set_cxform(const cxform& cx);
void draw_mesh_strip(const void* coords, int vertex_count);
void draw_triangle_list(const void* coords, int vertex_count);
void draw_line_strip(const void* coords, int vertex_count);
void fill_style_color(int side, const rgba& color);
void fill_style_bitmap(int side, bitmap_info* bi, const matrix& bitmap_matrix, int wrap);
void line_style_color(rgba color);
void line_style_width(float width);
void draw_bitmap(const matrix& m, bitmap_info* bi, const rect& coords, const rect& uv_coords, rgba color);
void begin_submit_mask();
void end_submit_mask();
void disable_mask();

} // namespace render
} // namespace swfplayer
