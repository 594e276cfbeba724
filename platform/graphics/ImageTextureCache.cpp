/*
 * Keeps one GL texture per picture, looked up by the picture's address but checked against a weak
 * reference, since an address can be used again. A miss in get uploads the pixels, and collect
 * drops entries whose picture is gone; the cache itself does not keep a picture alive.
 */
#include "platform/graphics/ImageTextureCache.h"

#include "platform/graphics/GlTextures.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

ImageTextureCache::~ImageTextureCache()
{
    for (auto& [image, entry] : m_entries)
        GL_CHECK(glDeleteTextures(1, &entry.texture.name));
}

ImageTextureCache::Texture& ImageTextureCache::get(const ImageRef& image)
{
    Entry& entry = m_entries[image.get()];
    // A picture made where a released one lay gets its own texture.
    if (entry.texture.name && entry.image.lock() != image) {
        GL_CHECK(glDeleteTextures(1, &entry.texture.name));
        entry.texture.name = 0;
    }
    // Zero means a new entry or one just emptied above. The fresh Texture also puts filter back to
    // GL_LINEAR, as the new texture has it.
    if (!entry.texture.name) {
        entry.image = image;
        entry.texture = upload(*image);
    }
    return entry.texture;
}

void ImageTextureCache::collect()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.image.expired()) {
            GL_CHECK(glDeleteTextures(1, &it->second.texture.name));
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

ImageTextureCache::Texture ImageTextureCache::upload(const Image& image)
{
    const int w = image.width(), h = image.height();
    const int pw = PowerOfTwo(w), ph = PowerOfTwo(h);
    std::vector<uint8_t> padded(size_t(pw) * ph * 4);
    const uint8_t* src = image.pixels().data();
    for (int y = 0; y < ph; ++y) {
        // Rows past the last repeat it. The picture must not be empty, or h - 1 would name no row.
        const uint8_t* row = src + size_t(std::min(y, h - 1)) * w * 4;
        uint8_t* out = padded.data() + size_t(y) * pw * 4;
        std::memcpy(out, row, size_t(w) * 4);
        for (int x = w; x < pw; ++x)
            std::memcpy(out + size_t(x) * 4, row + size_t(w - 1) * 4, 4);
    }
    Texture texture;
    // A 100 x 60 picture is padded to 128 x 64, so u = 0.78125 and v = 0.9375.
    texture.u = float(w) / pw;
    texture.v = float(h) / ph;
    texture.name = NewClampedTexture();
    GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, 4));
    GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pw, ph, 0, GL_RGBA, GL_UNSIGNED_BYTE, padded.data()));
    return texture;
}

} // namespace platform
