#pragma once
// The GL textures of the pictures the views show, one per picture, made on
// first use. Pictures are padded to power-of-two sizes (GL ES 1.1 asks no
// more), their edge pixels repeated into the padding so filtering at the
// edges stays clean. A texture goes when its picture is no longer held.

#include "platform/graphics/Image.h"

#include <GLES/gl.h>

#include <unordered_map>

namespace platform {

class ImageTextureCache
{
public:
    struct Texture
    {
        GLuint name = 0;
        // The picture's extent in texture coordinates.
        float u = 1.0f;
        float v = 1.0f;
        // The filter the texture was last given (SetFilter).
        GLint filter = GL_LINEAR;
    };

    ImageTextureCache() = default;
    ~ImageTextureCache();
    ImageTextureCache(const ImageTextureCache&) = delete;
    ImageTextureCache& operator=(const ImageTextureCache&) = delete;

    // The picture's texture, uploaded on first use in the current context.
    Texture& get(const ImageRef& image);
    // Deletes the textures of pictures nobody holds any more.
    void collect();
    size_t size() const { return m_entries.size(); }

private:
    struct Entry
    {
        std::weak_ptr<const Image> image;
        Texture texture;
    };

    static Texture upload(const Image& image);

    std::unordered_map<const Image*, Entry> m_entries;
};

} // namespace platform
