/*
 * Turns a JPEG file into a CImage of tightly packed red, green, blue bytes. loadImage takes the
 * file's bytes from SImageFileBytes and hands them to decode(), which drives libjpeg and returns a
 * pixel block that the image then owns. libjpeg's fatal errors do not come back as return values:
 * they jump to the setjmp in decode(), which frees what was built and returns null. The reason
 * travels in SErrorManager::Message, which loadImage logs.
 */
#include "video/CImageLoaderJPG.h"

#include "MemHint.h"
#include "core/string.h"
#include "os/Printer.h"
#include "video/CImage.h"
#include "video/SImageFileBytes.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace engine {
namespace video {

namespace {

// libjpeg reports fatal errors by calling error_exit, which must not
// return: it jumps back into decode() with the message.
struct SErrorManager
{
    // Must stay the first member: libjpeg only knows the address of Manager, and onError casts
    // that address back to the whole SErrorManager.
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    c8 Message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr info)
{
    SErrorManager* errors = reinterpret_cast<SErrorManager*>(info->err);
    info->err->format_message(info, errors->Message);
    std::longjmp(errors->Jump, 1);
}

// Replaces libjpeg's default, which can print to stderr. Warnings about damaged data are dropped
// and do not fail the decode.
void onMessage(j_common_ptr, int) { }

// Decodes into rows of bytes red, green, blue; only trivially destructible
// objects live between setjmp and the jump. Null with the reason in errors.
u8* decode(const u8* data, size_t size, SErrorManager& errors, s32& width, s32& height)
{
    jpeg_decompress_struct info;
    // Volatile because it is assigned after setjmp; an ordinary local changed in between has an
    // indeterminate value after the jump, and the block could not be freed.
    u8* volatile pixels = nullptr;
    info.err = jpeg_std_error(&errors.Manager);
    // Follows jpeg_std_error, which fills in every handler and would overwrite these two.
    errors.Manager.error_exit = onError;
    errors.Manager.emit_message = onMessage;
    if (setjmp(errors.Jump)) {
        jpeg_destroy_decompress(&info);
        if (pixels)
            operator delete[](pixels, EMH_DEFAULT);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    // libjpeg reads straight from data without copying it, so the bytes must outlive the decode.
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (info.num_components != 1 && info.num_components != 3) {
        std::snprintf(errors.Message, sizeof errors.Message, "unsupported colour space");
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    if (info.image_width > JDIMENSION(IImageLoader::MaxImageDimension) ||
        info.image_height > JDIMENSION(IImageLoader::MaxImageDimension)) {
        std::snprintf(errors.Message, sizeof errors.Message, "image is too large");
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    // Has to sit between jpeg_read_header, which sets a default output space, and
    // jpeg_start_decompress, which acts on it. Grey images are expanded to three bytes per pixel
    // here.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = s32(info.output_width);
    height = s32(info.output_height);
    const size_t rowBytes = size_t(width) * 3;
    pixels = static_cast<u8*>(operator new[](rowBytes* size_t(height), EMH_DEFAULT));
    // jpeg_read_scanlines advances output_scanline itself, so the row address is worked out anew
    // each time: at width 640, scanline 2 starts at byte 3840.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + rowBytes * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels;
}

} // namespace

bool CImageLoaderJPG::isALoadableFileExtension(const c8* fileName) const
{
    return SImageFileBytes::hasExtension(fileName, ".jpg") || SImageFileBytes::hasExtension(fileName, ".jpeg");
}

bool CImageLoaderJPG::isALoadableFileFormat(io::IReadFile* file) const
{
    u8 head[3];
    return file && file->read(head, sizeof head) == s32(sizeof head) && head[0] == 0xFF && head[1] == 0xD8 &&
        head[2] == 0xFF;
}

IImage* CImageLoaderJPG::loadImage(io::IReadFile* file) const
{
    if (!file)
        return nullptr;
    const SImageFileBytes bytes(file);
    if (bytes.size() == 0) {
        os::Printer::log("JPEG file is empty", file->getFileName(), ELL_ERROR);
        return nullptr;
    }
    SErrorManager errors;
    errors.Message[0] = 0;
    s32 width = 0;
    s32 height = 0;
    u8* pixels = decode(bytes.data(), bytes.size(), errors, width, height);
    if (!pixels) {
        core::stringc text("Could not decode JPEG image (");
        text += errors.Message;
        text += ")";
        os::Printer::log(text.c_str(), file->getFileName(), ELL_ERROR);
        return nullptr;
    }
    return new CImage(ECF_R8G8B8, core::dimension2d<s32>(width, height), pixels);
}

IImageLoader* createImageLoaderJPG()
{
    return new CImageLoaderJPG();
}

} // namespace video
} // namespace engine
