/*
 * Routes the player's drawing to whichever render handler the host has installed. One pointer is
 * shared by the whole program and tested on each call, so a handler can be put in, exchanged or
 * taken out between calls. Without one, drawing calls return at once and creating calls make a
 * placeholder, so callers need no test of their own. Nothing is queued or remembered here: a
 * matrix, colour or context set while no handler is installed does not reach one installed later.
 */
#include "swfplayer/render.h"

#include "base/membuf.h"
#include "swfplayer/bogus_bi.h"
#include "swfplayer/render_handler.h"

namespace swfplayer {

namespace {

// A plain pointer without ownership: the host must install null or another handler before it
// destroys this one.
render_handler* s_render_handler = nullptr;

} // namespace

void set_render_handler(render_handler* handler)
{
    s_render_handler = handler;
}

render_handler* get_render_handler()
{
    return s_render_handler;
}

namespace render {

bitmap_info* create_bitmap_info_empty()
{
    // The handler's own empty bitmap is not what the player means here: a
    // 2 x 2 alpha bitmap with only its first pixel opaque.
    unsigned char alpha[4] = { 255, 0, 0, 0 };
    // The pixels live on the stack, so a handler has to finish with or copy them before it
    // returns. Going through the alpha call also gives the placeholder when no handler is
    // installed.
    return create_bitmap_info_alpha(2, 2, alpha);
}

bitmap_info* create_bitmap_info_alpha(int width, int height, unsigned char* data)
{
    // A new placeholder for each call, never a shared one, so the caller can own and release it as
    // it would a real bitmap.
    return s_render_handler ? s_render_handler->create_bitmap_info_alpha(width, height, data) : new bogus_bi;
}

bitmap_info* create_bitmap_info_rgb(image_rgb* image)
{
    return s_render_handler ? s_render_handler->create_bitmap_info_rgb(image) : new bogus_bi;
}

bitmap_info* create_bitmap_info_rgba(image_rgba* image)
{
    return s_render_handler ? s_render_handler->create_bitmap_info_rgba(image) : new bogus_bi;
}

bitmap_info* create_bitmap_info_texture(engine::video::ITexture* texture)
{
    return s_render_handler ? s_render_handler->create_bitmap_info_texture(texture) : new bogus_bi;
}

bitmap_info* create_bitmap_info_native(int width, int height, const membuf* data)
{
    if (s_render_handler)
        return s_render_handler->create_bitmap_info_native(width, height, data);
    // Ownership of data passed to this function with the call, and no handler is there to take it
    // on. Deleting null is harmless, so an empty request needs no test.
    delete data;
    return new bogus_bi;
}

void begin_display(rgba background, int viewport_x, int viewport_y, int viewport_width, int viewport_height, float x0,
                   float x1, float y0, float y1)
{
    // Begin and end are forwarded separately and not paired here; exchanging the handler between
    // them would give the new one an end without its begin.
    if (s_render_handler)
        s_render_handler->begin_display(background, viewport_x, viewport_y, viewport_width, viewport_height, x0, x1, y0,
                                        y1);
}

void end_display()
{
    if (s_render_handler)
        s_render_handler->end_display();
}

void set_context(player_context* context)
{
    if (s_render_handler)
        s_render_handler->set_context(context);
}

void set_matrix(const matrix& m)
{
    if (s_render_handler)
        s_render_handler->set_matrix(m);
}

void set_cxform(const cxform& cx)
{
    if (s_render_handler)
        s_render_handler->set_cxform(cx);
}

void draw_mesh_strip(const void* coords, int vertex_count)
{
    if (s_render_handler)
        s_render_handler->draw_mesh_strip(coords, vertex_count);
}

void draw_triangle_list(const void* coords, int vertex_count)
{
    if (s_render_handler)
        s_render_handler->draw_triangle_list(coords, vertex_count);
}

void draw_line_strip(const void* coords, int vertex_count)
{
    if (s_render_handler)
        s_render_handler->draw_line_strip(coords, vertex_count);
}

void fill_style_color(int side, const rgba& color)
{
    if (s_render_handler)
        s_render_handler->fill_style_color(side, color);
}

void fill_style_bitmap(int side, bitmap_info* bi, const matrix& bitmap_matrix, int wrap)
{
    // The bitmap is handed on as it is: no reference is taken here, so the caller's own must last
    // through the call.
    if (s_render_handler)
        s_render_handler->fill_style_bitmap(side, bi, bitmap_matrix, wrap);
}

void line_style_color(rgba color)
{
    if (s_render_handler)
        s_render_handler->line_style_color(color);
}

void line_style_width(float width)
{
    if (s_render_handler)
        s_render_handler->line_style_width(width);
}

void draw_bitmap(const matrix& m, bitmap_info* bi, const rect& coords, const rect& uv_coords, rgba color)
{
    if (s_render_handler)
        s_render_handler->draw_bitmap(m, bi, coords, uv_coords, color);
}

void begin_submit_mask()
{
    if (s_render_handler)
        s_render_handler->begin_submit_mask();
}

void end_submit_mask()
{
    if (s_render_handler)
        s_render_handler->end_submit_mask();
}

void disable_mask()
{
    if (s_render_handler)
        s_render_handler->disable_mask();
}

} // namespace render
} // namespace swfplayer
