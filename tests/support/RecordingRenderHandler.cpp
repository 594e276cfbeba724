/*
 * Turns render handler calls into text so a test can compare what a player drew with a list of
 * expected lines. The text() helpers spell out a colour, matrix or rectangle, line() joins them to
 * the call's name, and the result goes to the end of m_calls, so the list keeps the order of the
 * calls. Nothing is drawn and no render state is kept: queries give fixed answers whatever was set
 * before. The bitmap creators also return a new Bitmap holding a copy of the bytes they were
 * given, which the handler keeps no pointer to.
 */
#include "support/RecordingRenderHandler.h"

#include "base/image_rgb.h"
#include "base/image_rgba.h"
#include "base/membuf.h"
#include "swfplayer/cxform.h"
#include "swfplayer/matrix.h"
#include "swfplayer/rect.h"

#include <sstream>

namespace testsupport {

namespace {

// "name a b c": the call and its arguments, separated by spaces.
template <class... Args>
std::string line(const char* name, const Args&... args)
{
    // Default stream formatting applies: a bool becomes 1 or 0, and a float has at most six
    // significant digits without trailing zeros, so 1.0f reads "1" and 0.25f reads "0.25".
    // Expected lines in tests depend on this.
    std::ostringstream out;
    out << name;
    ((out << ' ' << args), ...);
    return out.str();
}

// The casts to int matter: a stream writes an unsigned char as a character, not as a number.
// Opaque white reads "rgba 255 255 255 255".
std::string text(const swfplayer::rgba& c)
{
    return line("rgba", int(c.m_r), int(c.m_g), int(c.m_b), int(c.m_a));
}

// Row by row, three entries each. The word "matrix" is part of the text, so an identity matrix
// passed to set_matrix is logged as "set_matrix matrix 1 0 0 0 1 0".
std::string text(const swfplayer::matrix& m)
{
    return line("matrix", m.m_[0][0], m.m_[0][1], m.m_[0][2], m.m_[1][0], m.m_[1][1], m.m_[1][2]);
}

// Both x limits come before both y limits, not corner by corner: x from 0 to 480 and y from 0 to
// 320 reads "rect 0 480 0 320".
std::string text(const swfplayer::rect& r)
{
    return line("rect", r.m_x_min, r.m_x_max, r.m_y_min, r.m_y_max);
}

} // namespace

swfplayer::bitmap_info* RecordingRenderHandler::create_bitmap_info_empty()
{
    record("create_bitmap_info_empty");
    return new Bitmap(0, 0, {});
}

// One byte per pixel is copied, 8 bytes for a 4 x 2 bitmap, and the caller keeps its data. With
// null data or a size that is not positive the bitmap keeps the given size but holds no bytes
// until it is locked.
swfplayer::bitmap_info* RecordingRenderHandler::create_bitmap_info_alpha(int width, int height, unsigned char* data)
{
    record(line("create_bitmap_info_alpha", width, height));
    std::vector<unsigned char> alpha;
    if (data && width > 0 && height > 0)
        alpha.assign(data, data + width * height);
    return new Bitmap(width, height, alpha);
}

namespace {

// "name width height" and a bitmap of the image's rows without padding;
// "name" and an empty bitmap for no image.
RecordingRenderHandler::Bitmap* image_bitmap(const char* name, swfplayer::image_base* image, int bytes_per_pixel,
                                             std::vector<std::string>* calls)
{
    // The log line then carries no size, which tells a null image apart from an image of 0 x 0.
    if (!image) {
        calls->push_back(name);
        return new RecordingRenderHandler::Bitmap(0, 0, {});
    }
    // The list is passed in because this free function cannot reach the handler's private
    // record().
    calls->push_back(line(name, image->width(), image->height()));
    std::vector<unsigned char> pixels;
    // Rows are fetched one at a time because an image row may be longer in memory than its pixels.
    // For a 3 x 2 rgb image 9 bytes are taken from each row, 18 in all, and the padding is left
    // behind.
    for (int y = 0; y < image->height(); ++y) {
        const unsigned char* row = swfplayer::scanline(image, y);
        pixels.insert(pixels.end(), row, row + image->width() * bytes_per_pixel);
    }
    return new RecordingRenderHandler::Bitmap(image->width(), image->height(), pixels, bytes_per_pixel);
}

} // namespace

swfplayer::bitmap_info* RecordingRenderHandler::create_bitmap_info_rgb(swfplayer::image_rgb* image)
{
    return image_bitmap("create_bitmap_info_rgb", image, 3, &m_calls);
}

swfplayer::bitmap_info* RecordingRenderHandler::create_bitmap_info_rgba(swfplayer::image_rgba* image)
{
    return image_bitmap("create_bitmap_info_rgba", image, 4, &m_calls);
}

// The texture is neither logged nor stored in the bitmap; its texture() stays null until
// set_texture() is called.
swfplayer::bitmap_info* RecordingRenderHandler::create_bitmap_info_texture(engine::video::ITexture*)
{
    record("create_bitmap_info_texture");
    return new Bitmap(0, 0, {});
}

swfplayer::bitmap_info* RecordingRenderHandler::create_bitmap_info_native(int width, int height,
                                                                          const swfplayer::membuf* data)
{
    // The bytes must be copied before the delete below, since this call takes ownership of data
    // and the caller may not use it afterwards. Null data is logged with a size of 0.
    std::vector<unsigned char> bytes;
    if (data)
        bytes.assign(data->data(), data->data() + data->size());
    delete data;
    record(line("create_bitmap_info_native", width, height, bytes.size()));
    // The bitmap counts one byte per pixel here, so lock() resizes the block to width x height: 8
    // native bytes for a 4 x 4 bitmap become 16, the last 8 of them 0xCD.
    return new Bitmap(width, height, bytes);
}

// A target starts without bytes but with four per pixel, so locking a 2 x 2 target hands out 16
// bytes of 0xCD.
swfplayer::bitmap_info* RecordingRenderHandler::create_bitmap_info_target(int width, int height)
{
    record(line("create_bitmap_info_target", width, height));
    return new Bitmap(width, height, {}, 4);
}

// The caller gets null and has to do without a video handler.
swfplayer::video_handler* RecordingRenderHandler::create_video_handler()
{
    record("create_video_handler");
    return nullptr;
}

void RecordingRenderHandler::begin_display(swfplayer::rgba background, int viewport_x, int viewport_y,
                                           int viewport_width, int viewport_height, float x0, float x1, float y0,
                                           float y1)
{
    record(line("begin_display", text(background), viewport_x, viewport_y, viewport_width, viewport_height, x0, x1, y0,
                y1));
}

void RecordingRenderHandler::end_display()
{
    record("end_display");
}
void RecordingRenderHandler::set_blend_mode(swfplayer::blend_mode::id mode)
{
    record(line("set_blend_mode", int(mode)));
}
// Only whether there is a target is logged, 1 or 0. An address would differ from run to run and
// could not be compared.
void RecordingRenderHandler::set_target(swfplayer::bitmap_info* target)
{
    record(line("set_target", target != nullptr));
}
void RecordingRenderHandler::clear_frame_buffer()
{
    record("clear_frame_buffer");
}

// The output buffer is left untouched, so the caller finds in it what it held before the call.
void RecordingRenderHandler::read_frame_buffer(int x, int y, int width, int height, unsigned char*)
{
    record(line("read_frame_buffer", x, y, width, height));
}

void RecordingRenderHandler::set_wire_frame(bool on)
{
    record(line("set_wire_frame", on));
}

void RecordingRenderHandler::set_buffer_capacity(buffer_mode mode, int capacity)
{
    record(line("set_buffer_capacity", mode, capacity));
}

void RecordingRenderHandler::set_context(swfplayer::player_context* context)
{
    record(line("set_context", context != nullptr));
}

void RecordingRenderHandler::set_matrix(const swfplayer::matrix& m)
{
    record(line("set_matrix", text(m)));
}

// Eight numbers, row by row, with the two entries of a row side by side.
void RecordingRenderHandler::set_cxform(const swfplayer::cxform& cx)
{
    record(line("set_cxform", cx.m_[0][0], cx.m_[0][1], cx.m_[1][0], cx.m_[1][1], cx.m_[2][0], cx.m_[2][1], cx.m_[3][0],
                cx.m_[3][1]));
}

// The coordinates arrive as an untyped pointer and are not read; the line holds the vertex count
// alone. The triangle list and line strip below do the same.
void RecordingRenderHandler::draw_mesh_strip(const void*, int vertex_count)
{
    record(line("draw_mesh_strip", vertex_count));
}
void RecordingRenderHandler::draw_triangle_list(const void*, int vertex_count)
{
    record(line("draw_triangle_list", vertex_count));
}
void RecordingRenderHandler::draw_line_strip(const void*, int vertex_count)
{
    record(line("draw_line_strip", vertex_count));
}
void RecordingRenderHandler::fill_style_disable(int side)
{
    record(line("fill_style_disable", side));
}

void RecordingRenderHandler::fill_style_color(int side, const swfplayer::rgba& color)
{
    record(line("fill_style_color", side, text(color)));
}

// The bitmap is not named in the line, so two fills that differ only in their bitmap read the
// same.
void RecordingRenderHandler::fill_style_bitmap(int side, swfplayer::bitmap_info*,
                                               const swfplayer::matrix& bitmap_matrix, bitmap_wrap_mode wrap)
{
    record(line("fill_style_bitmap", side, text(bitmap_matrix), wrap));
}

void RecordingRenderHandler::line_style_disable()
{
    record("line_style_disable");
}
void RecordingRenderHandler::line_style_color(swfplayer::rgba color)
{
    record(line("line_style_color", text(color)));
}
void RecordingRenderHandler::line_style_width(float width)
{
    record(line("line_style_width", width));
}

void RecordingRenderHandler::draw_bitmap(const swfplayer::matrix& m, swfplayer::bitmap_info*,
                                         const swfplayer::rect& coords, const swfplayer::rect& uv_coords,
                                         swfplayer::rgba color)
{
    record(line("draw_bitmap", text(m), text(coords), text(uv_coords), text(color)));
}

void RecordingRenderHandler::set_antialiased(bool on)
{
    record(line("set_antialiased", on));
}
void RecordingRenderHandler::begin_submit_mask()
{
    record("begin_submit_mask");
}
void RecordingRenderHandler::end_submit_mask()
{
    record("end_submit_mask");
}
void RecordingRenderHandler::disable_mask()
{
    record("disable_mask");
}
void RecordingRenderHandler::flush()
{
    record("flush");
}
void RecordingRenderHandler::set_cursor(cursor_type cursor)
{
    record(line("set_cursor", cursor));
}

// Answers true for any bounds, so a caller that skips invisible shapes goes on to draw them and
// their calls show up in the log.
bool RecordingRenderHandler::is_visible(const swfplayer::rect& bound)
{
    record(line("is_visible", text(bound)));
    return true;
}

void RecordingRenderHandler::open()
{
    record("open");
}
void RecordingRenderHandler::reset()
{
    record("reset");
}
void RecordingRenderHandler::set_orientation(swfplayer::orientation_mode mode)
{
    record(line("set_orientation", mode));
}

// The answer is 0 even after set_orientation() was given another mode.
swfplayer::orientation_mode RecordingRenderHandler::get_orientation()
{
    record("get_orientation");
    return 0;
}

void RecordingRenderHandler::begin_display_callback()
{
    record("begin_display_callback");
}
void RecordingRenderHandler::end_display_callback()
{
    record("end_display_callback");
}

} // namespace testsupport
