/*
 * Creates a texture, binds it and fills it from tightly packed pixels, sending paletted data
 * either whole as a compressed image or expanded to 16-bit colours first. A mode shared by the
 * whole file decides which; in its automatic setting the extension list of the context decides. An
 * upload leaves the new texture bound and the unpack alignment as it was before.
 */
#include "System/OvqTextureUpload.h"

#include "glesext/GlCheck.h"

#include <GLES/glext.h>

#include <cstring>

namespace orvix {

namespace {

OvqPaletteUpload s_paletteUpload = OvqPaletteUpload::AUTO;

// Rows of any byte length: the data is packed without row padding.
class UnpackAlignment
{
public:
    UnpackAlignment()
    {
        GL_CHECK(glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_previous));
        GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    }
    ~UnpackAlignment() { GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, m_previous)); }

private:
    GLint m_previous = 4;
};

void UploadPaletted(const OvqTexturePixels& pixels)
{
    if (OVQUploadsPalettesCompressed()) {
        GL_CHECK(glCompressedTexImage2D(GL_TEXTURE_2D, 0, pixels.format, pixels.width, pixels.height, 0,
                                        GLsizei(pixels.data.size()), pixels.data.data()));
        return;
    }
    const std::vector<uint16_t> expanded = OVQExpandPalette(pixels);
    GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels.width, pixels.height, 0, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1,
                          expanded.data()));
}

} // namespace

void OVQSetPaletteUpload(OvqPaletteUpload mode)
{
    s_paletteUpload = mode;
}

bool OVQUploadsPalettesCompressed()
{
    if (s_paletteUpload != OvqPaletteUpload::AUTO)
        return s_paletteUpload == OvqPaletteUpload::COMPRESSED;
    // Asked at the first call in AUTO mode and kept for the process, so a context must be current
    // by then. A null extension list counts as no support.
    static const bool supported = [] {
        const char* extensions = reinterpret_cast<const char*>(GL_CHECK(glGetString(GL_EXTENSIONS)));
        return extensions && std::strstr(extensions, "GL_OES_compressed_paletted_texture") != nullptr;
    }();
    return supported;
}

int OVQMaxTextureSize()
{
    GLint size = 0;
    GL_CHECK(glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size));
    return size;
}

GLuint OVQUploadTexture(const OvqTexturePixels& pixels, GLint filter)
{
    GLuint texture = 0;
    GL_CHECK(glGenTextures(1, &texture));
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, texture));
    {
        UnpackAlignment packed;
        if (pixels.IsPaletted())
            UploadPaletted(pixels);
        else
            GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, pixels.format, pixels.width, pixels.height, 0, pixels.format,
                                  pixels.type, pixels.data.data()));
    }
    // Only level 0 is uploaded, while the GL's default minifying filter expects mipmaps: without a
    // filter set here the texture would be incomplete.
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter));
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter));
    return texture;
}

} // namespace orvix
