// Engine bitmaps: pixel conversion, the lazy texture, filters, native image
// files, wrapped textures and render targets.

#include "RenderTestSupport.h"

#include "engine_render/bitmap_info_ogl.h"

#include "base/image_rgb.h"
#include "base/image_rgba.h"
#include "swfplayer/smart_ptr.h"

#include "video/ITexture.h"

#include <cstring>

namespace {

using namespace engine;
using swfplayer::bitmap_info;
using swfplayer::bitmap_info_ogl;
using swfplayer::smart_ptr;

// Works on the handler and the call-recording driver of the base fixture, so texture creation is
// checked by counting driver calls.
class BitmapTest : public swfrender::HandlerTest
{
protected:
    int textures_made() const { return int(driver->callsStartingWith("createTexture").size()); }
};

TEST_F(BitmapTest, PixelsBecomeEngineBytesBlueGreenRedAlpha)
{
    swfplayer::image_rgb* rgb = swfplayer::create_rgb(1, 1);
    std::memcpy(rgb->data(), "\x0a\x14\x1e", 3);
    smart_ptr<bitmap_info> from_rgb = handler->create_bitmap_info_rgb(rgb);
    // The source image is deleted before the bitmap is locked, so the bitmap must hold its own
    // copy of the pixels.
    delete rgb;
    swfplayer::image_rgba* rgba = swfplayer::create_rgba(1, 1);
    std::memcpy(rgba->data(), "\x0a\x14\x1e\x28", 4);
    smart_ptr<bitmap_info> from_rgba = handler->create_bitmap_info_rgba(rgba);
    delete rgba;
    const unsigned char alpha[] = { 7, 8, 9, 10 };
    // The array is const and the cast only fits the parameter type, so the call may read these
    // bytes but must not write them.
    smart_ptr<bitmap_info> from_alpha = handler->create_bitmap_info_alpha(2, 2, const_cast<unsigned char*>(alpha));

    const struct
    {
        bitmap_info* bitmap;
        // Only the bytes listed are compared: 10, 20, 30 comes back as 30, 20, 10 with alpha 255
        // added, and the alpha bitmap is checked by its first row, 7 and 8.
        std::vector<unsigned char> bytes;
    } cases[] = { { from_rgb.get_ptr(), { 30, 20, 10, 255 } },
                  { from_rgba.get_ptr(), { 30, 20, 10, 40 } },
                  { from_alpha.get_ptr(), { 7, 8 } } };
    for (const auto& c : cases) {
        unsigned char* pixels = c.bitmap->lock();
        ASSERT_NE(nullptr, pixels);
        EXPECT_EQ(c.bytes, std::vector<unsigned char>(pixels, pixels + c.bytes.size()));
        c.bitmap->unlock();
    }
    EXPECT_EQ(2, from_alpha->get_width());
    EXPECT_EQ(2, from_alpha->get_height());
}

TEST_F(BitmapTest, TexturesAreMadeAtFirstUseWithTheFiltersSetBefore)
{
    swfplayer::image_rgba* image = swfplayer::create_rgba(4, 4);
    smart_ptr<bitmap_info> bitmap = handler->create_bitmap_info_rgba(image);
    delete image;
    smart_ptr<bitmap_info> empty = handler->create_bitmap_info_empty();
    // Set before `layout`, because the texture takes over the filters when it is made.
    bitmap->set_min_filter(6);
    bitmap->set_mag_filter(7);
    EXPECT_EQ(0, textures_made()) << "an undrawn bitmap makes no texture";

    bitmap->layout();
    empty->layout();
    // Two layouts but one texture: the empty bitmap has no pixels to make one from, and its
    // texture stays null.
    EXPECT_EQ(1, textures_made());
    const video::ITexture* texture = static_cast<bitmap_info_ogl*>(bitmap.get_ptr())->get_texture();
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(1, texture->MinFilter);
    EXPECT_EQ(2, texture->MagFilter);
    EXPECT_EQ(nullptr, static_cast<bitmap_info_ogl*>(empty.get_ptr())->get_texture());

    const u32 before = driver->getTextureCount();
    // Drops the bitmap and its texture with it, so the `texture` pointer read above must not be
    // used after this line.
    bitmap = nullptr;
    EXPECT_EQ(before - 1, driver->getTextureCount()) << "given back to the driver's list";
}

} // namespace
