/*
 * Holds one 2D texture in GL ES 1.x, made from an image, from a native texture file, or empty as a
 * render target. An image is converted by takeImage, sent by copyTexture through uploadLevel and
 * then dropped unless its format keeps its pixels; a later lock therefore reads them back through
 * a framebuffer, and unlock sends the edits up again. Filter and wrap changes collect as bits in
 * PendingParameters until updateParameters sends them to whichever texture is bound. copyTexture
 * leaves this texture bound, and its callers then let the driver restore its own binding.
 */
#include "video/CCommonGLTexture.h"

#include "CProcessBufferHeap.h"
#include "io/IReadFile.h"
#include "os/Printer.h"
#include "video/CColorConverter.h"
#include "video/CCommonGLDriver.h"
#include "video/CImage.h"
#include "video/CNativeTextureFile.h"
#include "video/CPVRTCDecoder.h"
#include "video/GLCheck.h"

#include <GLES/glext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine {
namespace video {

namespace {

// Indexed by MinFilter: 1 gives GL_LINEAR and 3 gives GL_LINEAR_MIPMAP_NEAREST. Entries 2 to 5
// read mip levels, and GL treats a texture without its full set of levels as incomplete under
// them.
const GLint FilterMap[6] = { GL_NEAREST,
                             GL_LINEAR,
                             GL_NEAREST_MIPMAP_NEAREST,
                             GL_LINEAR_MIPMAP_NEAREST,
                             GL_NEAREST_MIPMAP_LINEAR,
                             GL_LINEAR_MIPMAP_LINEAR };
// Indexed by WrapU and WrapV. GL ES 1.x has clamping to the edge only, so entries 1 to 3 are the
// same.
const GLint WrapModeMap[5] = { GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE,
                               GL_MIRRORED_REPEAT_OES };

// Smallest power of two not below value: 100 gives 128, 128 stays, and zero or less gives 1. The
// bound of 2^30 keeps the shift inside s32, so larger values give 2^30 as well.
s32 nextPowerOfTwo(s32 value)
{
    s32 result = 1;
    while (result < value && result < (1 << 30))
        result <<= 1;
    return result;
}

// The colour format a texture is made in, from the image's and the options.
ECOLOR_FORMAT targetFormat(ECOLOR_FORMAT source, const CCommonGLDriver* driver)
{
    // Depth is settled first and alpha afterwards: with neither the 32-bit nor the no-alpha
    // option, an R5G6B5 image becomes A1R5G5B5; with the no-alpha option alone, that step is
    // turned back into R5G6B5.
    ECOLOR_FORMAT format = ECF_A8R8G8B8;
    switch (source) {
    case ECF_A1R5G5B5:
    case ECF_R5G6B5:
        format = driver->getOption(EDO_TEXTURE_ALWAYS_32_BIT) ? ECF_A8R8G8B8 : ECF_A1R5G5B5;
        break;
    case ECF_R8G8B8:
    case ECF_A8R8G8B8:
        format = driver->getOption(EDO_TEXTURE_ALWAYS_16_BIT | EDO_TEXTURE_OPTIMIZED_FOR_SPEED) ? ECF_A1R5G5B5
                                                                                                : ECF_A8R8G8B8;
        break;
    case ECF_A8:
        // Returns early, so that the no-alpha option below cannot replace a format that is nothing
        // but alpha.
        return ECF_A8;
    default:
        break;
    }
    if (driver->getOption(EDO_TEXTURE_NO_ALPHA_CHANNEL))
        format = format == ECF_A1R5G5B5 ? ECF_R5G6B5 : ECF_R8G8B8;
    return format;
}

// GL ES reads no alpha texture back (GL_ALPHA is not colour-renderable), so
// a texture of this format keeps its pixels for lock.
bool keepsPixels(ECOLOR_FORMAT format)
{
    return format == ECF_A8;
}

// Formats whose words GL ES takes only in another order.
bool needsReordering(ECOLOR_FORMAT format)
{
    return format == ECF_A8R8G8B8 || format == ECF_A1R5G5B5;
}

// Copies rows into GL's order: A8R8G8B8 words (blue first in memory) as RGBA
// bytes, A1R5G5B5 words as RGBA 5551; bottom row first when flipping.
void reorderRows(const u8* source, u8* target, s32 width, s32 height, u32 pitch, ECOLOR_FORMAT format, bool flip)
{
    for (s32 y = 0; y < height; ++y) {
        // Both buffers hold rows of pitch bytes without gaps; when flipping, output row 0 comes
        // from input row height - 1.
        const u8* in = source + u32(flip ? height - 1 - y : y) * pitch;
        u8* out = target + u32(y) * pitch;
        if (format == ECF_A8R8G8B8) {
            for (s32 x = 0; x < width; ++x, in += 4, out += 4) {
                // Opaque red, the word 0xFFFF0000, lies in memory as 00 00 FF FF and leaves as FF
                // 00 00 FF.
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = in[3];
            }
        } else if (format == ECF_A1R5G5B5) {
            for (s32 x = 0; x < width; ++x, in += 2, out += 2) {
                u16 word;
                // Copying by memcpy asks no two-byte alignment of either buffer.
                std::memcpy(&word, in, 2);
                // Rotating left by one moves alpha from bit 15 to bit 0: opaque red 0xFC00 becomes
                // 0xF801.
                word = u16((word << 1) | (word >> 15));
                std::memcpy(out, &word, 2);
            }
        } else {
            std::memcpy(out, in, pitch);
        }
    }
}

// Sets GL_UNPACK_ALIGNMENT to 1 for the length of an upload when rows are
// not whole words, and puts the previous value back.
class UnpackAlignment
{
public:
    explicit UnpackAlignment(u32 rowBytes)
    {
        GL_CHECK(glGetIntegerv(GL_UNPACK_ALIGNMENT, &Previous));
        // GL rounds each row up to the alignment, so nine-byte rows under an alignment of 4 would
        // be read 12 bytes apart. When rowBytes is already a multiple, both strides agree and
        // nothing needs changing.
        if (rowBytes % u32(Previous) != 0)
            GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    }
    ~UnpackAlignment() { GL_CHECK(glPixelStorei(GL_UNPACK_ALIGNMENT, Previous)); }
    // A copy would put the old alignment back a second time, perhaps during another upload.
    UnpackAlignment(const UnpackAlignment&) = delete;
    UnpackAlignment& operator=(const UnpackAlignment&) = delete;

private:
    // GL's initial value; it also keeps the modulo in the constructor from dividing by zero if the
    // query writes nothing.
    GLint Previous = 4;
};

// Reads the native file after its tags; a refused file is logged with the
// rule it broke.
bool readNative(io::IReadFile* file, CNativeTextureFile& native)
{
    if (native.read(file))
        return true;
    c8 text[96];
    std::snprintf(text, sizeof text, "Native texture refused (%s)", CNativeTextureFile::describe(native.getRefusal()));
    os::Printer::log(text, file->getFileName(), ELL_ERROR);
    return false;
}

} // namespace

// Makes the texture from an image in a fixed order: takeImage settles size and format, the mip-map
// bit is set before copyTexture looks at it, and the GL name exists before copyTexture binds it. A
// null image or a side of zero or less is logged and ends the work before a GL name is made.
CCommonGLTexture::CCommonGLTexture(IImage* image, const c8* name, CCommonGLDriver* driver)
    : ITexture(name), Driver(driver)
{
    if (!image) {
        os::Printer::log("No image for OpenGL texture.", ELL_ERROR);
        return;
    }
    SourceSize = image->getDimension();
    if (SourceSize.Width <= 0 || SourceSize.Height <= 0) {
        os::Printer::log("Invalid size of image for OpenGL Texture.", ELL_ERROR);
        return;
    }
    takeImage(image);
    if (Driver->getOption(EDO_TEXTURE_CREATE_MIP_MAPS))
        PendingParameters |= MipMapBit;
    GL_CHECK(glGenTextures(1, &TextureName));
    copyTexture(true);
    // From the drop on, getSize answers with SourceSize and getPitch with 0 until a lock makes a
    // new image.
    if (!keepsPixels(Image->getColorFormat())) {
        Image->drop();
        Image = nullptr;
    }
    Driver->restoreActiveTextureBinding();
}

// Keeps the image, or a copy in the texture's size and format; a copy as well
// where the pixels stay with the texture, so the caller's edits never reach
// them.
void CCommonGLTexture::takeImage(IImage* image)
{
    // Without EVDF_TEXTURE_NPOT both sides are rounded up, so a 100x60 image is scaled to 128x64
    // while SourceSize stays 100x60.
    TextureSize = Driver->queryFeature(EVDF_TEXTURE_NPOT)
        ? SourceSize
        : core::dimension2d<s32>(nextPowerOfTwo(SourceSize.Width), nextPowerOfTwo(SourceSize.Height));
    const ECOLOR_FORMAT format = targetFormat(image->getColorFormat(), Driver);
    if (TextureSize != SourceSize) {
        Image = new CImage(format, TextureSize);
        image->copyToScaling(Image);
    } else if (format == image->getColorFormat() && !keepsPixels(format)) {
        // Sharing the caller's image works because the constructor uploads and drops it before
        // returning; the grab pairs with that drop.
        Image = image;
        Image->grab();
    } else {
        Image = new CImage(format, image);
    }
}

// Loads a native texture file through one chain of conditions, where the first failure ends the
// work: all tag bytes read, tags recognised, file accepted by readNative, levels sent by
// loadNative. The order matters, as readNative goes on from where the tags end. After a failure
// the object has no GL texture.
CCommonGLTexture::CCommonGLTexture(io::IReadFile* file, const c8* name, CCommonGLDriver* driver)
    : ITexture(name), Driver(driver)
{
    if (Driver->getOption(EDO_TEXTURE_CREATE_MIP_MAPS))
        PendingParameters |= MipMapBit;
    u8 tags[CNativeTextureFile::TagSize];
    CNativeTextureFile native;
    if (!file || file->read(tags, sizeof tags) != s32(sizeof tags) || !CNativeTextureFile::hasTags(tags) ||
        !readNative(file, native) || !loadNative(native)) {
        Driver->restoreActiveTextureBinding();
        return;
    }
    // A single level cannot serve a filter that reads mip levels, so the bit is cleared before
    // MinFilter is chosen from it.
    if (native.getLevelCount() < 2)
        PendingParameters &= ~MipMapBit;
    MagFilter = 1;
    MinFilter = (PendingParameters & MipMapBit) ? 3 : 1;
    PendingParameters |= 0x3;
    // Relies on loadNative leaving the texture bound, as does the commit that follows.
    updateParameters();
    forceCommitToVRAM();
    Driver->restoreActiveTextureBinding();
}

// Makes storage to draw into, with undefined pixels at first. Where GL has framebuffer objects one
// is attached; without it, unbindRTT fills the texture by copying from the colour buffer.
CCommonGLTexture::CCommonGLTexture(const core::dimension2d<s32>& size, const c8* name, CCommonGLDriver* driver)
    : ITexture(name), Driver(driver), SourceSize(size), TextureSize(size)
{
    PendingParameters |= RenderTargetBit;
    WrapU = WrapV = 1;
    MinFilter = 1;
    GL_CHECK(glGenTextures(1, &TextureName));
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, TextureName));
    GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.Width, size.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
    // GL starts every texture with a minification filter that reads mip levels; with level 0 alone
    // this one would be incomplete.
    GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    if (Driver->getExtensionFunctions().hasFramebufferObject())
        createFrameBuffer();
    Driver->restoreActiveTextureBinding();
}

// Needs the GL context to be current. Each name is tested, since construction may have stopped
// early or createFrameBuffer may have given its objects up; an image is still held by alpha
// textures and after a lock.
CCommonGLTexture::~CCommonGLTexture()
{
    const glesext::GlesExtensions& fbo = Driver->getExtensionFunctions();
    if (FrameBufferName)
        GL_CHECK(fbo.deleteFramebuffers(1, &FrameBufferName));
    if (DepthBufferName)
        GL_CHECK(fbo.deleteRenderbuffers(1, &DepthBufferName));
    if (TextureName)
        GL_CHECK(glDeleteTextures(1, &TextureName));
    if (Image)
        Image->drop();
}

// Attaches the texture as colour and a 16-bit renderbuffer as depth. The OES extension wants all
// attachments of one size, so the depth buffer takes SourceSize, which equals the texture's size
// for a render target. Level 0 must have its storage before this runs.
void CCommonGLTexture::createFrameBuffer()
{
    const glesext::GlesExtensions& fbo = Driver->getExtensionFunctions();
    GL_CHECK(fbo.genRenderbuffers(1, &DepthBufferName));
    GL_CHECK(fbo.bindRenderbuffer(GL_RENDERBUFFER_OES, DepthBufferName));
    GL_CHECK(
        fbo.renderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, SourceSize.Width, SourceSize.Height));
    GL_CHECK(fbo.genFramebuffers(1, &FrameBufferName));
    GL_CHECK(fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, FrameBufferName));
    GL_CHECK(fbo.framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, TextureName, 0));
    GL_CHECK(
        fbo.framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, DepthBufferName));
    if (!checkFBOStatus()) {
        // The texture stays, and is filled by copying instead.
        char names[96];
        std::snprintf(names, sizeof names, "FBO=%u, Color=%u, Depth=%u, Stencil=%u", FrameBufferName, TextureName,
                      DepthBufferName, 0u);
        os::Printer::print(names);
        GL_CHECK(fbo.deleteFramebuffers(1, &FrameBufferName));
        GL_CHECK(fbo.deleteRenderbuffers(1, &DepthBufferName));
        // Zero names send bindRTT, unbindRTT and the destructor down their paths without a
        // framebuffer.
        FrameBufferName = DepthBufferName = 0;
    }
    // Ends on framebuffer 0, whichever was bound before.
    GL_CHECK(fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, 0));
}

// Judges the framebuffer bound at the time, so createFrameBuffer calls it before unbinding. A
// status listed here logs its own message and then the general one; an unlisted status logs the
// general one alone.
bool CCommonGLTexture::checkFBOStatus() const
{
    const GLenum status = GL_CHECK(Driver->getExtensionFunctions().checkFramebufferStatus(GL_FRAMEBUFFER_OES));
    const c8* message = nullptr;
    switch (status) {
    case GL_FRAMEBUFFER_COMPLETE_OES:
        return true;
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_OES:
        message = "FBO has one or several incomplete image attachments";
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_OES:
        message = "FBO missing an image attachment";
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_OES:
        message = "FBO has one or several image attachments with different dimensions";
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_OES:
        message = "FBO has one or several image attachments with different internal formats";
        break;
    case GL_FRAMEBUFFER_UNSUPPORTED_OES:
        message = "FBO format unsupported";
        break;
    default:
        break;
    }
    if (message)
        os::Printer::log(message, ELL_ERROR);
    os::Printer::log("FBO error", ELL_ERROR);
    return false;
}

// While an image is held its size counts, which is that of the GL texture: a 100x60 source scaled
// to 128x64 is given as 128x64 then, and as 100x60 otherwise.
const core::dimension2d<s32>& CCommonGLTexture::getSize() const
{
    return Image ? Image->getDimension() : SourceSize;
}

// Zero means that no image is held at present.
u32 CCommonGLTexture::getPitch() const
{
    return Image ? Image->getPitch() : 0;
}

// Leaves the GL formats in members that uploadLevel and regenerateMipMapLevels read, so it has to
// succeed before either sends anything. GL ES wants the internal and the pixel format to match,
// hence the equal pairs. An unlisted format is logged and changes no member.
bool CCommonGLTexture::setFormats(ECOLOR_FORMAT format)
{
    switch (format) {
    case ECF_A1R5G5B5:
        InternalFormat = GL_RGBA, PixelFormat = GL_RGBA, PixelType = GL_UNSIGNED_SHORT_5_5_5_1;
        return true;
    case ECF_R5G6B5:
        InternalFormat = GL_RGB, PixelFormat = GL_RGB, PixelType = GL_UNSIGNED_SHORT_5_6_5;
        return true;
    case ECF_R8G8B8:
        InternalFormat = GL_RGB, PixelFormat = GL_RGB, PixelType = GL_UNSIGNED_BYTE;
        return true;
    case ECF_A8R8G8B8:
        InternalFormat = GL_RGBA, PixelFormat = GL_RGBA, PixelType = GL_UNSIGNED_BYTE;
        return true;
    case ECF_A8:
        InternalFormat = GL_ALPHA, PixelFormat = GL_ALPHA;
        return true;
    default:
        os::Printer::log("Unsupported texture format", ELL_ERROR);
        return false;
    }
}

// Sends level 0 from Image: as new storage for a new texture, otherwise over the storage already
// there, which must then have the same size. Smaller levels are built here for a new texture only;
// after an edit they change through GL's automatic update or when regenerateMipMapLevels runs.
void CCommonGLTexture::copyTexture(bool newTexture)
{
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, TextureName));
    if (!Image) {
        os::Printer::log("No image for OpenGL texture to upload", ELL_ERROR);
        return;
    }
    const ECOLOR_FORMAT format = Image->getColorFormat();
    if (!setFormats(format))
        return;
    const core::dimension2d<s32> size = Image->getDimension();
    if (newTexture) {
        AutomaticMipmapUpdate = (PendingParameters & MipMapBit) && Driver->queryFeature(EVDF_MIP_MAP_AUTO_UPDATE);
        // The switch has to be on before level 0 arrives, because GL builds the other levels when
        // level 0 changes.
        if (AutomaticMipmapUpdate)
            GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE));
        else
            regenerateMipMapLevels();
        MinFilter = (PendingParameters & MipMapBit) ? 3 : 1;
        MagFilter = 1;
        // Bits 0x1 and 0x2 mark the two filters as unsent; the next updateParameters passes them
        // on.
        PendingParameters |= 0x3;
    }
    uploadLevel(0, Image->lock(), size.Width, size.Height, format, !newTexture);
    forceCommitToVRAM();
    Image->unlock();
}

// Sends one level to the bound texture in the formats chosen by setFormats. The pitch is worked
// out from the width, so the pixels must come in rows without gaps. Where GL wants another word
// order, or the bottom row first, the rows go through a temporary buffer.
void CCommonGLTexture::uploadLevel(GLint level, const void* pixels, s32 width, s32 height, ECOLOR_FORMAT format,
                                   bool subImage)
{
    const u32 pitch = u32(width) * SColorFormatInfo::of(format).bytesPerPixel();
    // Render targets lie bottom row first in GL, as GL draws them; storeReadPixels turns them
    // round again on the way back.
    const bool flip = isRenderTarget();
    u8* reordered = nullptr;
    if (needsReordering(format) || flip) {
        reordered = static_cast<u8*>(allocProcessBuffer(size_t(pitch) * u32(height)));
        reorderRows(static_cast<const u8*>(pixels), reordered, width, height, pitch, format, flip);
        pixels = reordered;
    }
    UnpackAlignment alignment(pitch);
    if (subImage)
        GL_CHECK(glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, PixelFormat, PixelType, pixels));
    else
        GL_CHECK(glTexImage2D(GL_TEXTURE_2D, level, InternalFormat, width, height, 0, PixelFormat, PixelType, pixels));
    releaseProcessBuffer(reordered);
}

// Scales each smaller level from the full image and sends it, halving both sides until both are 1:
// an 8x2 image gives 4x1, 2x1 and 1x1. Does nothing when GL updates the levels itself, when mip
// maps are off or when no image is held. The texture stays bound afterwards.
void CCommonGLTexture::regenerateMipMapLevels()
{
    if (AutomaticMipmapUpdate || !(PendingParameters & MipMapBit) || !Image)
        return;
    core::dimension2d<s32> size = Image->getDimension();
    if (size.Width <= 1 && size.Height <= 1)
        return;
    const ECOLOR_FORMAT format = Image->getColorFormat();
    const u32 bytesPerPixel = SColorFormatInfo::of(format).bytesPerPixel();
    // Has the size of level 0, so each smaller level fits in it.
    u8* scratch = static_cast<u8*>(allocProcessBuffer(Image->getImageDataSizeInBytes()));
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, TextureName));
    for (GLint level = 1; size.Width > 1 || size.Height > 1; ++level) {
        size.Width = std::max(size.Width / 2, 1);
        size.Height = std::max(size.Height / 2, 1);
        Image->copyToScaling(scratch, size.Width, size.Height, format, u32(size.Width) * bytesPerPixel);
        uploadLevel(level, scratch, size.Width, size.Height, format, false);
    }
    releaseProcessBuffer(scratch);
    updateParameters();
    forceCommitToVRAM();
    Image->unlock();
}

// Creates the GL texture and fills it from the file. Success leaves it bound for the constructor's
// next steps; failure deletes it and sets name and sizes back to 0, even if some levels had
// already gone up.
bool CCommonGLTexture::loadNative(const CNativeTextureFile& file)
{
    GL_CHECK(glGenTextures(1, &TextureName));
    if (!TextureName)
        return false;
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, TextureName));
    SourceSize = TextureSize = core::dimension2d<s32>(s32(file.getWidth()), s32(file.getHeight()));
    if (uploadNativeLevels(file))
        return true;
    SourceSize = TextureSize = core::dimension2d<s32>(0, 0);
    GL_CHECK(glDeleteTextures(1, &TextureName));
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, 0));
    TextureName = 0;
    return false;
}

// Every level straight from the file's block, except PVRTC without GL
// support (decoded to RGBA bytes) and 1-5-5-5 words (turned into 5-5-5-1).
bool CCommonGLTexture::uploadNativeLevels(const CNativeTextureFile& file)
{
    const CNativeTextureFile::SFormat& format = file.getFormat();
    const bool decode = format.isCompressed() &&
        !Driver->queryOpenGLFeature(CCommonGLExtensionHandler::EGL_IMG_texture_compression_pvrtc);
    // The decoder writes four bytes a pixel, so decoding replaces all three format values with
    // plain RGBA.
    InternalFormat = decode ? GL_RGBA : GLint(file.getInternalFormat());
    PixelFormat = decode ? GL_RGBA : format.PixelFormat;
    PixelType = decode ? GL_UNSIGNED_BYTE : format.PixelType;

    // Levels of odd sizes have rows that are not whole words.
    UnpackAlignment alignment(1);
    const CNativeTextureFile::SLevel& top = file.getLevel(0);
    const bool scratchNeeded = decode || format.RotateToRGBA5551;
    // One buffer, sized for level 0, serves all levels, so none may be larger than the first;
    // decoding a 64x64 texture takes 64 * 64 * 4 = 16384 bytes. If it cannot be allocated, ok
    // starts false and no level is sent.
    u8* scratch = scratchNeeded
        ? static_cast<u8*>(allocProcessBuffer(decode ? size_t(top.Width) * top.Height * 4 : top.Size))
        : nullptr;
    bool ok = !scratchNeeded || scratch;
    for (u32 i = 0; ok && i < file.getLevelCount(); ++i) {
        const CNativeTextureFile::SLevel& level = file.getLevel(i);
        const GLsizei w = GLsizei(level.Width), h = GLsizei(level.Height);
        if (decode) {
            // A level that fails to decode stops the loop, and loadNative then deletes the
            // texture.
            ok = CPVRTCDecoder(level.Data, level.Width, level.Height, format.Type == CNativeTextureFile::EPT_PVRTC_2)
                     .decode(scratch);
            if (ok)
                GL_CHECK(
                    glTexImage2D(GL_TEXTURE_2D, GLint(i), InternalFormat, w, h, 0, PixelFormat, PixelType, scratch));
        } else if (format.isCompressed()) {
            GL_CHECK(glCompressedTexImage2D(GL_TEXTURE_2D, GLint(i), GLenum(InternalFormat), w, h, 0,
                                            GLsizei(level.Size), level.Data));
        } else if (format.RotateToRGBA5551) {
            // Word order does not depend on rows, so the level goes through as a single row: 32
            // bytes for 4x4 pixels make a row of 16 words.
            reorderRows(level.Data, scratch, s32(level.Size / 2), 1, level.Size, ECF_A1R5G5B5, false);
            GL_CHECK(glTexImage2D(GL_TEXTURE_2D, GLint(i), InternalFormat, w, h, 0, PixelFormat, PixelType, scratch));
        } else {
            GL_CHECK(
                glTexImage2D(GL_TEXTURE_2D, GLint(i), InternalFormat, w, h, 0, PixelFormat, PixelType, level.Data));
        }
    }
    releaseProcessBuffer(scratch);
    return ok;
}

// Gives access to the pixels in an image made on first need and kept after unlock, so a second
// lock of an ordinary texture reads nothing back. Returns null, with no image held, when GL cannot
// deliver the pixels.
void* CCommonGLTexture::lock(bool readOnly)
{
    // GL holds the pixels: they are read back when the texture keeps none
    // (alpha textures keep theirs from creation on) and they are not the
    // transparent black of an empty texture, and every time for a render
    // target, which GL draws into.
    const bool fresh = !Image;
    if (fresh)
        Image = new CImage(getColorFormat(), TextureSize.Width > 0 ? TextureSize : SourceSize);
    if (fresh && MadeEmpty)
        Image->fill(SColor(0, 0, 0, 0));
    const bool readBack = (fresh && !MadeEmpty) || (isRenderTarget() && FrameBufferName);
    if (readBack && !readBackPixels()) {
        os::Printer::log("Texture pixels cannot be read back from GL, lock refused", getName().c_str(), ELL_ERROR);
        Image->drop();
        Image = nullptr;
        return nullptr;
    }
    // Once set, the flag lasts until unlock clears it, and that unlock uploads nothing.
    ReadOnlyLock = ReadOnlyLock || readOnly;
    return Image->lock();
}

// Reads the texture through a framebuffer, as GL ES has no call that reads a texture directly: its
// own for a render target, a temporary one otherwise. Image must already exist, because its size
// and format decide what is read. The framebuffer bound before is put back whether or not the read
// succeeds.
bool CCommonGLTexture::readBackPixels()
{
    const glesext::GlesExtensions& fbo = Driver->getExtensionFunctions();
    const ECOLOR_FORMAT format = Image->getColorFormat();
    if (!TextureName || !fbo.hasFramebufferObject() || !setFormats(format))
        return false;
    Driver->flush();
    GLint previous = 0;
    GL_CHECK(glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previous));
    GLuint framebuffer = FrameBufferName;
    if (!framebuffer) {
        GL_CHECK(fbo.genFramebuffers(1, &framebuffer));
        GL_CHECK(fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer));
        GL_CHECK(fbo.framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, TextureName, 0));
    } else {
        GL_CHECK(fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer));
    }
    const core::dimension2d<s32> size = Image->getDimension();
    const u32 rgbaPitch = u32(size.Width) * 4;
    u8* rgba = nullptr;
    if (GL_CHECK(fbo.checkFramebufferStatus(GL_FRAMEBUFFER_OES)) == GL_FRAMEBUFFER_COMPLETE_OES)
        rgba = static_cast<u8*>(allocProcessBuffer(size_t(rgbaPitch) * u32(size.Height)));
    if (rgba) {
        GLint alignment = 4;
        GL_CHECK(glGetIntegerv(GL_PACK_ALIGNMENT, &alignment));
        // Rows of four-byte pixels are always multiples of 4, so they come without gaps; under an
        // alignment of 8, a 12-byte row of three pixels would take 16 and overrun the buffer.
        GL_CHECK(glPixelStorei(GL_PACK_ALIGNMENT, 4));
        GL_CHECK(glReadPixels(0, 0, size.Width, size.Height, GL_RGBA, GL_UNSIGNED_BYTE, rgba));
        GL_CHECK(glPixelStorei(GL_PACK_ALIGNMENT, alignment));
    }
    GL_CHECK(fbo.bindFramebuffer(GL_FRAMEBUFFER_OES, GLuint(previous)));
    // The names differ only when the framebuffer was made for this read.
    if (framebuffer != FrameBufferName)
        GL_CHECK(fbo.deleteFramebuffers(1, &framebuffer));
    // Null covers both an incomplete framebuffer and a failed allocation, tested here so that the
    // binding is restored first.
    if (!rgba)
        return false;
    storeReadPixels(rgba);
    releaseProcessBuffer(rgba);
    return true;
}

// RGBA bytes, bottom row first for a render target, into the image's format.
void CCommonGLTexture::storeReadPixels(u8* rgba)
{
    const core::dimension2d<s32> size = Image->getDimension();
    const ECOLOR_FORMAT format = Image->getColorFormat();
    const u32 rgbaPitch = u32(size.Width) * 4;
    // RGBA bytes and A8R8G8B8 words differ by the red-blue swap alone.
    for (u32 i = 0; i < rgbaPitch * u32(size.Height); i += 4)
        std::swap(rgba[i], rgba[i + 2]);
    u8* target = static_cast<u8*>(Image->lock());
    const u32 pitch = Image->getPitch();
    for (s32 y = 0; y < size.Height; ++y) {
        // Undoes the bottom-up order of a render target: with 4 rows, output row 0 comes from
        // input row 3.
        const u8* in = rgba + u32(isRenderTarget() ? size.Height - 1 - y : y) * rgbaPitch;
        u8* out = target + u32(y) * pitch;
        if (format == ECF_A8) {
            for (s32 x = 0; x < size.Width; ++x)
                out[x] = in[4 * x + 3];
        } else {
            // Goes row by row because the two pitches differ by format: three pixels take 12 bytes
            // in rgba but 6 in a 16-bit image.
            CColorConverter::convert_viaFormat(in, ECF_A8R8G8B8, size.Width, out, format);
        }
    }
    Image->unlock();
}

// Sends the edited image up unless the lock was read-only or there is no GL texture. The image
// stays held for later locks.
void CCommonGLTexture::unlock()
{
    if (!Image)
        return;
    Image->unlock();
    if (!ReadOnlyLock && TextureName) {
        copyTexture(false);
        Driver->restoreActiveTextureBinding();
    }
    ReadOnlyLock = false;
}

// Replaces level 0 with a part of the colour buffer, sized by the area. GL takes the corner as the
// lower left one in window coordinates, so the caller has to give the area that way. Clearing
// MadeEmpty lets a fresh lock read the new pixels instead of assuming transparent black.
void CCommonGLTexture::copyPixelsFromColorBuffer(const core::rect<s32>& area)
{
    MadeEmpty = false;
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, TextureName));
    GL_CHECK(glCopyTexImage2D(GL_TEXTURE_2D, 0, GLenum(InternalFormat), area.UpperLeftCorner.X, area.UpperLeftCorner.Y,
                              area.getWidth(), area.getHeight(), 0));
    Driver->restoreActiveTextureBinding();
}

// The flag shares a word with the pending parameter bits. It decides the row order in uploadLevel
// and storeReadPixels, but makes no framebuffer and does not turn pixels already stored.
void CCommonGLTexture::setIsRenderTarget(bool on)
{
    PendingParameters = on ? (PendingParameters | RenderTargetBit) : (PendingParameters & ~RenderTargetBit);
}

// Directs drawing at the texture, or, without a framebuffer, at the corner of the current colour
// buffer that unbindRTT copies later. The viewport set here is not put back by unbindRTT.
void CCommonGLTexture::bindRTT()
{
    MadeEmpty = false;
    GL_CHECK(glViewport(0, 0, TextureSize.Width, TextureSize.Height));
    if (FrameBufferName)
        GL_CHECK(Driver->getExtensionFunctions().bindFramebuffer(GL_FRAMEBUFFER_OES, FrameBufferName));
}

// With a framebuffer the drawing is already in the texture, and framebuffer 0 is bound, not the
// one before bindRTT. Without one, the drawn corner is copied now, so this must run before
// anything else draws over it.
void CCommonGLTexture::unbindRTT()
{
    if (FrameBufferName) {
        GL_CHECK(Driver->getExtensionFunctions().bindFramebuffer(GL_FRAMEBUFFER_OES, 0));
        return;
    }
    GL_CHECK(glBindTexture(GL_TEXTURE_2D, TextureName));
    GL_CHECK(glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, TextureSize.Width, TextureSize.Height, 0));
    Driver->restoreActiveTextureBinding();
}

// Sends the changed parameters to the bound texture, so the caller binds this one first. A filter
// number above 5 counts as 5, and a wrap mode above 4 as 0, which repeats.
void CCommonGLTexture::updateParameters()
{
    const u32 pending = PendingParameters;
    if (pending & 0x01)
        GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, FilterMap[std::min<u32>(MinFilter, 5)]));
    if (pending & 0x02) // magnification knows no mip levels
        GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, MagFilter ? GL_LINEAR : GL_NEAREST));
    if (pending & 0x04)
        GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapModeMap[WrapU < 5 ? WrapU : 0]));
    if (pending & 0x08)
        GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapModeMap[WrapV < 5 ? WrapV : 0]));
    if ((pending & 0x10) && Driver->queryOpenGLFeature(CCommonGLExtensionHandler::EGL_EXT_texture_filter_anisotropic))
        GL_CHECK(glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                                 std::min(MaxAnisotropy, Driver->getMaxAnisotropy())));
    // In GL the bias belongs to the texture unit's environment, not to the texture, so it goes
    // through the driver to the unit.
    if ((pending & 0x20) && Driver->queryOpenGLFeature(CCommonGLExtensionHandler::EGL_EXT_texture_lod_bias))
        Driver->setTextureEnv(GL_TEXTURE_LOD_BIAS_EXT, GLfloat(LODBias));
    PendingParameters &= ~PendingMask;
}

// Draws one point that changes nothing on screen with the bound texture, so
// that GL commits the texture now rather than at its first use in a frame.
// Every state touched is noted and put back.
void CCommonGLTexture::forceCommitToVRAM() const
{
    GLint clientUnit = GL_TEXTURE0;
    GL_CHECK(glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientUnit));
    const GLboolean normals = GL_CHECK(glIsEnabled(GL_NORMAL_ARRAY));
    const GLboolean colors = GL_CHECK(glIsEnabled(GL_COLOR_ARRAY));
    const GLboolean vertices = GL_CHECK(glIsEnabled(GL_VERTEX_ARRAY));
    // Arrays left on would be read by the draw below from whatever address they last had.
    GL_CHECK(glDisableClientState(GL_NORMAL_ARRAY));
    GL_CHECK(glDisableClientState(GL_COLOR_ARRAY));
    GL_CHECK(glEnableClientState(GL_VERTEX_ARRAY));
    u32 unitArrays = 0;
    // Notes the units whose coordinate arrays were on as bits, so units 1 and 3 give 2 + 8 = 10.
    // The limit of 32 keeps the shift inside the word.
    for (u32 unit = 1; unit < Driver->getMaxTextureUnits() && unit < 32; ++unit) {
        GL_CHECK(glClientActiveTexture(GL_TEXTURE0 + unit));
        if (GL_CHECK(glIsEnabled(GL_TEXTURE_COORD_ARRAY))) {
            unitArrays |= 1u << unit;
            GL_CHECK(glDisableClientState(GL_TEXTURE_COORD_ARRAY));
        }
    }
    GL_CHECK(glClientActiveTexture(GL_TEXTURE0));
    const GLboolean unit0Array = GL_CHECK(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    GL_CHECK(glEnableClientState(GL_TEXTURE_COORD_ARRAY));

    GLint arrayBuffer = 0, elementBuffer = 0;
    GL_CHECK(glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer));
    GL_CHECK(glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer));
    // With a buffer bound, GL would take the address of origin below as an offset into that
    // buffer.
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    GL_CHECK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0));
    struct SArray
    {
        GLint Size = 0, Type = 0, Stride = 0;
        void* Pointer = nullptr;
    } vertex, texture;
    GL_CHECK(glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &vertex.Size));
    GL_CHECK(glGetIntegerv(GL_VERTEX_ARRAY_TYPE, &vertex.Type));
    GL_CHECK(glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &vertex.Stride));
    GL_CHECK(glGetPointerv(GL_VERTEX_ARRAY_POINTER, &vertex.Pointer));
    // Read while client unit 0 is selected, so these values are that unit's.
    GL_CHECK(glGetIntegerv(GL_TEXTURE_COORD_ARRAY_SIZE, &texture.Size));
    GL_CHECK(glGetIntegerv(GL_TEXTURE_COORD_ARRAY_TYPE, &texture.Type));
    GL_CHECK(glGetIntegerv(GL_TEXTURE_COORD_ARRAY_STRIDE, &texture.Stride));
    GL_CHECK(glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &texture.Pointer));

    const GLboolean texturing = GL_CHECK(glIsEnabled(GL_TEXTURE_2D));
    const GLboolean blending = GL_CHECK(glIsEnabled(GL_BLEND));
    GLint blendSource = GL_ONE, blendTarget = GL_ZERO;
    GL_CHECK(glGetIntegerv(GL_BLEND_SRC, &blendSource));
    GL_CHECK(glGetIntegerv(GL_BLEND_DST, &blendTarget));
    GLboolean depthMask = GL_TRUE;
    GL_CHECK(glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask));
    GL_CHECK(glEnable(GL_TEXTURE_2D));
    GL_CHECK(glEnable(GL_BLEND));
    // Zero times the new colour plus one times the old leaves the colour buffer as it was; the
    // depth mask does the same for depth.
    GL_CHECK(glBlendFunc(GL_ZERO, GL_ONE));
    GL_CHECK(glDepthMask(GL_FALSE));

    static const GLshort origin[2] = { 0, 0 };
    GL_CHECK(glVertexPointer(2, GL_SHORT, 0, origin));
    GL_CHECK(glTexCoordPointer(2, GL_SHORT, 0, origin));
    GL_CHECK(glDrawArrays(GL_POINTS, 0, 1));

    GL_CHECK(glDepthMask(depthMask));
    GL_CHECK(glBlendFunc(GLenum(blendSource), GLenum(blendTarget)));
    if (!blending)
        GL_CHECK(glDisable(GL_BLEND));
    if (!texturing)
        GL_CHECK(glDisable(GL_TEXTURE_2D));
    // The buffers go back before the pointers, since each pointer call ties its array to the
    // buffer bound at that moment.
    GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer)));
    GL_CHECK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(elementBuffer)));
    GL_CHECK(glVertexPointer(vertex.Size, GLenum(vertex.Type), vertex.Stride, vertex.Pointer));
    GL_CHECK(glTexCoordPointer(texture.Size, GLenum(texture.Type), texture.Stride, texture.Pointer));
    if (normals)
        GL_CHECK(glEnableClientState(GL_NORMAL_ARRAY));
    if (colors)
        GL_CHECK(glEnableClientState(GL_COLOR_ARRAY));
    if (!vertices)
        GL_CHECK(glDisableClientState(GL_VERTEX_ARRAY));
    // Client unit 0 is still selected here, which this call and glTexCoordPointer above need; the
    // loop over the other units therefore comes after.
    if (!unit0Array)
        GL_CHECK(glDisableClientState(GL_TEXTURE_COORD_ARRAY));
    for (u32 unit = 1; unit < 32; ++unit) {
        if (unitArrays & (1u << unit)) {
            GL_CHECK(glClientActiveTexture(GL_TEXTURE0 + unit));
            GL_CHECK(glEnableClientState(GL_TEXTURE_COORD_ARRAY));
        }
    }
    // Comes last, as the loop above moves the client unit.
    GL_CHECK(glClientActiveTexture(GLenum(clientUnit)));
}

} // namespace video
} // namespace engine
