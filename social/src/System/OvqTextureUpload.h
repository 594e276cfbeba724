#pragma once
// Makes a GL texture of parsed or decoded pixels in the current context.
// Paletted data goes up compressed when the GL has
// GL_OES_compressed_paletted_texture (asked once) and is expanded to
// RGBA 5551 here otherwise; both give the same pixels.

#include "System/OvqTexturePixels.h"

#include <GLES/gl.h>

namespace orvix {

// The new texture, bound, with both filters set to filter.
GLuint OVQUploadTexture(const OvqTexturePixels& pixels, GLint filter);

// The largest texture side of the current context.
int OVQMaxTextureSize();

// How paletted data goes up: AUTO asks the GL; the others force one path
// (tests compare the two).
enum class OvqPaletteUpload
{
    AUTO,
    COMPRESSED,
    EXPANDED
};
void OVQSetPaletteUpload(OvqPaletteUpload mode);
// Whether paletted data goes up compressed under the current mode.
bool OVQUploadsPalettesCompressed();

} // namespace orvix
