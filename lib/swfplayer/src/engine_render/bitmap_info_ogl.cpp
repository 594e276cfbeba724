/*
 * Carries a bitmap from its source pixels to a device texture. Until then it holds either an
 * engine image or encoded file data; layout turns that into a texture and frees the source, while
 * set_texture replaces whatever is held. At most one of the three forms remains after either call.
 * The m_driver_owned flag records how the texture must be given back, and filter modes are
 * remembered so that they can be chosen before a texture exists.
 */
#include "engine_render/bitmap_info_ogl.h"

#include "base/image_base.h"
#include "base/image_rgb.h"
#include "base/image_rgba.h"
#include "base/membuf.h"

#include "io/IReadFile.h"
#include "video/IImage.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace swfplayer {

using namespace engine;

namespace {

// Filter modes 0 to 7 to the engine's filter codes; 6 and 7 are the
// player's aliases of linear and nearest-mipmap-nearest.
const u8 s_filter_map[8] = { 0, 1, 2, 3, 4, 5, 1, 2 };

// Modes outside the table fall back to code 1, so mode 9 acts like mode 1.
u8 engine_filter(bitmap_info::filter_mode mode)
{
    return s_filter_map[mode >= 0 && mode < 8 ? mode : 1];
}

// The field must belong to the given texture. The dirty bit is raised only on a real change, so
// setting the same filter again leaves no pending work.
void set_filter(u8& field, u32 dirty_bit, u8 value, video::ITexture* texture)
{
    if (field == value)
        return;
    field = value;
    texture->PendingParameters |= dirty_bit;
}

} // namespace

bitmap_info_ogl::bitmap_info_ogl(video::IVideoDriver* driver) : m_driver(driver) { }

bitmap_info_ogl::bitmap_info_ogl(video::IVideoDriver* driver, image_rgb* image) : m_driver(driver)
{
    copy_to_bgra(*image, 3);
}

bitmap_info_ogl::bitmap_info_ogl(video::IVideoDriver* driver, image_rgba* image) : m_driver(driver)
{
    copy_to_bgra(*image, 4);
}

void bitmap_info_ogl::copy_to_bgra(const image_base& image, int source_bytes)
{
    // A failed creation leaves m_image null and the bitmap without a size.
    create_image(video::ECF_A8R8G8B8, image.width(), image.height());
    if (!m_image)
        return;
    unsigned char* out = static_cast<unsigned char*>(m_image->lock());
    const u32 out_pitch = m_image->getPitch();
    for (int y = 0; y < m_height; ++y) {
        // Both row starts are computed from their own pitch, since either side may pad its rows. A
        // source pixel 10, 20, 30 is written as 30, 20, 10, 255.
        const unsigned char* in = image.data() + size_t(y) * image.pitch();
        unsigned char* row = out + size_t(y) * out_pitch;
        for (int x = 0; x < m_width; ++x, in += source_bytes, row += 4) {
            row[0] = in[2];
            row[1] = in[1];
            row[2] = in[0];
            row[3] = source_bytes == 4 ? in[3] : 255;
        }
    }
    m_image->unlock();
}

bitmap_info_ogl::bitmap_info_ogl(video::IVideoDriver* driver, int width, int height, const unsigned char* data)
    : m_driver(driver)
{
    create_image(video::ECF_A8, width, height);
    if (!m_image || !data)
        return;
    unsigned char* out = static_cast<unsigned char*>(m_image->lock());
    const u32 out_pitch = m_image->getPitch();
    // The source rows are packed, m_width bytes each, while the image may have a wider pitch.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(out + size_t(y) * out_pitch, data + size_t(y) * m_width, size_t(m_width));
    m_image->unlock();
}

bitmap_info_ogl* bitmap_info_ogl::create_native(video::IVideoDriver* driver, int width, int height, const membuf* data)
{
    bitmap_info_ogl* bitmap = new bitmap_info_ogl(driver);
    // From here the bitmap deletes the data, in layout or in set_texture. The size is taken from
    // the caller and not checked against the encoded image.
    bitmap->m_native_data = data;
    bitmap->m_width = width;
    bitmap->m_height = height;
    return bitmap;
}

bitmap_info_ogl* bitmap_info_ogl::create_target(video::IVideoDriver* driver, int width, int height)
{
    bitmap_info_ogl* bitmap = new bitmap_info_ogl(driver);
    // Held by the driver's list alone, which removeTexture empties.
    bitmap->m_texture = driver->addRenderTargetTexture(core::dimension2d<s32>(width, height), "swfplayer_target");
    // Makes release_texture use removeTexture instead of dropping a reference this bitmap never
    // took.
    bitmap->m_driver_owned = true;
    bitmap->m_width = width;
    bitmap->m_height = height;
    return bitmap;
}

bitmap_info_ogl::~bitmap_info_ogl()
{
    // Passing null releases the texture, image or encoded data, whichever is still held.
    set_texture(nullptr);
}

void bitmap_info_ogl::create_image(int format, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    m_image = m_driver->createImage(video::ECOLOR_FORMAT(format), core::dimension2d<s32>(width, height));
    if (!m_image)
        return;
    // The size is stored only on success, so width and height stay 0 when there is no image.
    m_width = width;
    m_height = height;
}

void bitmap_info_ogl::layout()
{
    // Repeated calls are cheap: once a texture exists there is nothing left to convert.
    if (m_texture)
        return;
    if (m_image) {
        m_texture = m_driver->addTexture("image", m_image);
        m_driver_owned = true;
        // The image is dropped even if the driver returned no texture, so a failed upload is not
        // tried again; the encoded branch does the same with its data.
        m_image->drop();
        m_image = nullptr;
    } else if (m_native_data) {
        // Each bitmap's file gets a name of its own, so that two bitmaps of
        // equal data are not taken for one texture.
        char name[64];
        std::snprintf(name, sizeof(name), "bitmap_info_ogl_0x%" PRIxPTR, reinterpret_cast<uintptr_t>(this));
        io::IReadFile* file = io::createMemoryReadFile(const_cast<unsigned char*>(m_native_data->data()),
                                                       m_native_data->size(), name, false);
        if (file) {
            m_texture = m_driver->getTexture(file, false);
            file->drop();
        }
        m_driver_owned = true;
        // Deleted only after the file is dropped, because the file reads from this memory.
        delete m_native_data;
        m_native_data = nullptr;
    }
    if (m_texture)
        apply_filters();
}

unsigned char* bitmap_info_ogl::lock()
{
    // Locking forces the texture into being, even for a bitmap that was never drawn. The result is
    // null when there is none.
    layout();
    return m_texture ? static_cast<unsigned char*>(m_texture->lock(false)) : nullptr;
}

void bitmap_info_ogl::unlock()
{
    if (m_texture)
        m_texture->unlock();
}

void bitmap_info_ogl::set_texture(video::ITexture* texture)
{
    // Grabbed first: the given texture may be the one released.
    if (texture)
        texture->grab();
    release_texture();
    if (m_image)
        m_image->drop();
    m_image = nullptr;
    delete m_native_data;
    m_native_data = nullptr;
    if (!texture)
        return;
    // The reference grabbed above now belongs to the bitmap; release_texture cleared
    // m_driver_owned, so it will be dropped and not removed from the driver.
    m_texture = texture;
    m_width = texture->getSize().Width;
    m_height = texture->getSize().Height;
}

void bitmap_info_ogl::release_texture()
{
    if (!m_texture)
        return;
    if (m_driver_owned)
        m_driver->removeTexture(m_texture);
    else
        m_texture->drop();
    m_texture = nullptr;
    m_driver_owned = false;
}

void bitmap_info_ogl::set_min_filter(filter_mode mode)
{
    // Stored even without a texture, so that layout can apply it later.
    m_min_filter = mode;
    if (m_texture)
        set_filter(m_texture->MinFilter, video::ITexture::EPP_MIN_FILTER, engine_filter(mode), m_texture);
}

void bitmap_info_ogl::set_mag_filter(filter_mode mode)
{
    m_mag_filter = mode;
    if (m_texture)
        set_filter(m_texture->MagFilter, video::ITexture::EPP_MAG_FILTER, engine_filter(mode), m_texture);
}

void bitmap_info_ogl::apply_filters()
{
    set_min_filter(m_min_filter);
    set_mag_filter(m_mag_filter);
}

} // namespace swfplayer
