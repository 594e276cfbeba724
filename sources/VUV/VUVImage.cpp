#include "VUV/VUVImage.h"

#include "VUV/VUVFiles.h"
#include "VUV/VUVTrace.h"
#include "io/IReadFile.h"
#include "video/IImageLoader.h"

namespace vuv {

namespace {

using namespace engine;

// The decoded pixels, premultiplied by their alpha.
VUVImageRef convert(video::IImage& image)
{
    const auto size = image.getDimension();
    std::vector<uint8_t> rgba(size_t(size.Width) * size_t(size.Height) * 4);
    uint8_t* out = rgba.data();
    for (s32 y = 0; y < size.Height; ++y) {
        for (s32 x = 0; x < size.Width; ++x, out += 4) {
            const video::SColor pixel = image.getPixel(x, y);
            const u32 alpha = pixel.getAlpha();
            out[0] = uint8_t((pixel.getRed() * alpha + 127) / 255);
            out[1] = uint8_t((pixel.getGreen() * alpha + 127) / 255);
            out[2] = uint8_t((pixel.getBlue() * alpha + 127) / 255);
            out[3] = uint8_t(alpha);
        }
    }
    return std::make_shared<VUVImage>(size.Width, size.Height, std::move(rgba));
}

video::IImage* decode(io::IReadFile* file)
{
    // Made once and kept for the process: they hold no state between calls.
    static video::IImageLoader* const png = video::createImageLoaderPNG();
    static video::IImageLoader* const jpeg = video::createImageLoaderJPG();
    for (const video::IImageLoader* loader : { png, jpeg }) {
        file->seek(0);
        if (!loader->isALoadableFileFormat(file))
            continue;
        file->seek(0);
        return loader->loadImage(file);
    }
    return nullptr;
}

} // namespace

VUVImageRef imageFromBuffer(const uint8_t* bytes, int length)
{
    if (!bytes || length <= 0)
        return nullptr;
    io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(bytes), length, "vuv image", false);
    if (!file)
        return nullptr;
    video::IImage* image = decode(file);
    file->drop();
    if (!image)
        return nullptr;
    VUVImageRef result = convert(*image);
    image->drop();
    return result;
}

VUVImageRef loadDemoIcon(const char* demoCode)
{
    char path[kPathSize];
    std::string bytes;
    if (!demoFilePath(demoCode, "_icon.png", path) || !readWholeFile(path, bytes))
        return nullptr;
    return imageFromBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()));
}

} // namespace vuv
