#pragma once
// A render handler that writes every call it receives, with its arguments,
// as one line of text ("set_matrix 1 0 0 0 1 0"), and answers bitmaps that
// remember how they were made. Like a real handler it owns the data of a
// native bitmap.

#include "swfplayer/bitmap_info.h"
#include "swfplayer/render_handler.h"

#include <string>
#include <vector>

namespace testsupport {

class RecordingRenderHandler : public swfplayer::render_handler
{
public:
    // A bitmap of the given size that keeps the bytes it was made from:
    // alpha bytes, rows of r, g, b (without padding) or of r, g, b, a, or
    // the native data. Locking hands out those bytes (width x height x
    // bytes_per_pixel of them, filled with 0xCD where the bitmap was made
    // without data, as a device buffer holds garbage), and counts.
    class Bitmap : public swfplayer::bitmap_info
    {
    public:
        Bitmap(int width, int height, std::vector<unsigned char> pixels, int bytes_per_pixel = 1)
            : m_width(width), m_height(height), m_pixels(std::move(pixels)), m_bytes_per_pixel(bytes_per_pixel)
        {
        }
        int get_width() const override { return m_width; }
        int get_height() const override { return m_height; }
        void set_texture(engine::video::ITexture* texture) override { m_texture = texture; }
        void set_writable() override { m_writable = true; }
        unsigned char* lock() override
        {
            ++m_locks;
            m_pixels.resize(size_t(m_width) * m_height * m_bytes_per_pixel, 0xCD);
            return m_pixels.empty() ? nullptr : m_pixels.data();
        }
        void unlock() override { ++m_unlocks; }
        const std::vector<unsigned char>& alpha() const { return m_pixels; }
        const std::vector<unsigned char>& pixels() const { return m_pixels; }
        engine::video::ITexture* texture() const { return m_texture; }
        bool writable() const { return m_writable; }
        int locks() const { return m_locks; }
        int unlocks() const { return m_unlocks; }

    private:
        int m_width;
        int m_height;
        std::vector<unsigned char> m_pixels;
        int m_bytes_per_pixel;
        engine::video::ITexture* m_texture = nullptr;
        bool m_writable = false;
        int m_locks = 0;
        int m_unlocks = 0;
    };

    const std::vector<std::string>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

    swfplayer::bitmap_info* create_bitmap_info_empty() override;
    swfplayer::bitmap_info* create_bitmap_info_alpha(int width, int height, unsigned char* data) override;
    swfplayer::bitmap_info* create_bitmap_info_rgb(swfplayer::image_rgb* image) override;
    swfplayer::bitmap_info* create_bitmap_info_rgba(swfplayer::image_rgba* image) override;
    swfplayer::bitmap_info* create_bitmap_info_texture(engine::video::ITexture* texture) override;
    swfplayer::bitmap_info* create_bitmap_info_native(int width, int height, const swfplayer::membuf* data) override;
    swfplayer::bitmap_info* create_bitmap_info_target(int width, int height) override;
    swfplayer::video_handler* create_video_handler() override;
    void begin_display(swfplayer::rgba background, int viewport_x, int viewport_y, int viewport_width,
                       int viewport_height, float x0, float x1, float y0, float y1) override;
    void end_display() override;
    void set_blend_mode(swfplayer::blend_mode::id mode) override;
    void set_target(swfplayer::bitmap_info* target) override;
    void clear_frame_buffer() override;
    void read_frame_buffer(int x, int y, int width, int height, unsigned char* out) override;
    void set_wire_frame(bool on) override;
    void set_buffer_capacity(buffer_mode mode, int capacity) override;
    void set_context(swfplayer::player_context* context) override;
    void set_matrix(const swfplayer::matrix& m) override;
    void set_cxform(const swfplayer::cxform& cx) override;
    void draw_mesh_strip(const void* coords, int vertex_count) override;
    void draw_triangle_list(const void* coords, int vertex_count) override;
    void draw_line_strip(const void* coords, int vertex_count) override;
    void fill_style_disable(int side) override;
    void fill_style_color(int side, const swfplayer::rgba& color) override;
    void fill_style_bitmap(int side, swfplayer::bitmap_info* bi, const swfplayer::matrix& bitmap_matrix,
                           bitmap_wrap_mode wrap) override;
    void line_style_disable() override;
    void line_style_color(swfplayer::rgba color) override;
    void line_style_width(float width) override;
    void draw_bitmap(const swfplayer::matrix& m, swfplayer::bitmap_info* bi, const swfplayer::rect& coords,
                     const swfplayer::rect& uv_coords, swfplayer::rgba color) override;
    void set_antialiased(bool on) override;
    void begin_submit_mask() override;
    void end_submit_mask() override;
    void disable_mask() override;
    void flush() override;
    void set_cursor(cursor_type cursor) override;
    bool is_visible(const swfplayer::rect& bound) override;
    void open() override;
    void reset() override;
    void set_orientation(swfplayer::orientation_mode mode) override;
    swfplayer::orientation_mode get_orientation() override;
    void begin_display_callback() override;
    void end_display_callback() override;

private:
    void record(const std::string& call) { m_calls.push_back(call); }

    std::vector<std::string> m_calls;
};

} // namespace testsupport
