/*
 * Compresses an RGB image in memory with libjpeg, one row at a time, and returns a copy of the
 * result. The library's standard error handler ends the process on a fatal error, so no failure is
 * returned from the compression itself.
 */
#include "packkit/JpegImageFile.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace packkit {

std::vector<uint8_t> JpegImageFile::encode(int width, int height, const std::vector<uint8_t>& rgb, int quality)
{
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3)
        return {};
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(rgb.data()) + size_t(info.next_scanline) * size_t(width) * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The buffer and its size are final only after jpeg_finish_compress. libjpeg allocates it with
    // malloc and leaves it to the caller, hence the copy and the free.
    std::vector<uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

} // namespace packkit
