/*
 * Converts between RGBA buffers and PNG through libpng's simplified png_image interface. The
 * functions share no state: each sets up its own png_image and reports failure by its return
 * value.
 */
#include "packkit/PngImageFile.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace packkit {

namespace {
// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose.
struct FileCloser
{
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;
} // namespace

bool PngImageFile::write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    // The sizes are widened before multiplying so that the product is not computed in int. A
    // longer buffer is accepted and its tail ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4)
        return false;
    FilePtr file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means rows packed without gaps, here width * 4 bytes.
    return png_image_write_to_stdio(&image, file.get(), 0, rgba.data(), 0, nullptr) != 0;
}

std::vector<uint8_t> PngImageFile::encode(int width, int height, const std::vector<uint8_t>& rgba)
{
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4)
        return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call does the writing.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        return {};
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr))
        return {};
    bytes.resize(size);
    return bytes;
}

bool PngImageFile::read(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    // The size depends on the format as well as on the dimensions read from the file, so the
    // format must be set first.
    rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // Set only on success, whereas rgba may already have been resized when a read fails.
    width = int(image.width);
    height = int(image.height);
    return true;
}

} // namespace packkit
