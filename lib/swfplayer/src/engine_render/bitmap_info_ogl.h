#pragma once
// The engine handler's bitmap. Pixels are converted into an engine image
// when the bitmap is created; the device texture is made only when the
// bitmap is first drawn or locked (layout), so bitmaps that never show cost
// no texture memory. A texture made through the driver's list (layout, a
// render target) goes back with removeTexture; a wrapped one is dropped.

#include "swfplayer/bitmap_info.h"

namespace engine {
namespace video {
class IImage;
class IVideoDriver;
} // namespace video
} // namespace engine

namespace swfplayer {

class image_base;
class image_rgb;
class image_rgba;
class membuf;

class bitmap_info_ogl : public bitmap_info
{
public:
    // Bytes b, g, r, 255 (A8R8G8B8).
    bitmap_info_ogl(engine::video::IVideoDriver* driver, image_rgb* image);
    // Bytes b, g, r, a (A8R8G8B8).
    bitmap_info_ogl(engine::video::IVideoDriver* driver, image_rgba* image);
    // 8-bit alpha; null data leaves the image as the engine makes it.
    bitmap_info_ogl(engine::video::IVideoDriver* driver, int width, int height, const unsigned char* data);
    // No image: never gets a texture.
    explicit bitmap_info_ogl(engine::video::IVideoDriver* driver);
    // An encoded image file, uploaded at layout; the bitmap owns data.
    static bitmap_info_ogl* create_native(engine::video::IVideoDriver* driver, int width, int height,
                                          const membuf* data);
    // A render target of the driver's list.
    static bitmap_info_ogl* create_target(engine::video::IVideoDriver* driver, int width, int height);
    ~bitmap_info_ogl() override;

    void layout() override;
    unsigned char* lock() override;
    void unlock() override;
    void set_texture(engine::video::ITexture* texture) override;
    int get_width() const override { return m_width; }
    int get_height() const override { return m_height; }
    void set_min_filter(filter_mode mode) override;
    void set_mag_filter(filter_mode mode) override;

    // Null until layout, or when the driver gave none.
    engine::video::ITexture* get_texture() const { return m_texture; }

private:
    void create_image(int format, int width, int height);
    // r, g, b (and a when source_bytes is 4) to the engine's b, g, r, a.
    void copy_to_bgra(const image_base& image, int source_bytes);
    void release_texture();
    void apply_filters();

    bool m_driver_owned = false;
    engine::video::ITexture* m_texture = nullptr;
    engine::video::IImage* m_image = nullptr;
    const membuf* m_native_data = nullptr;
    int m_width = 0;
    int m_height = 0;
    engine::video::IVideoDriver* m_driver;
    filter_mode m_min_filter = 1;
    filter_mode m_mag_filter = 1;
};

} // namespace swfplayer
