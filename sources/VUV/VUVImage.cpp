#include "VUV/VUVImage.h"

#include "Core/Logs.h"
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

// The loader of the file's format, PNG or JPEG; null for neither.
const video::IImageLoader* loaderFor(io::IReadFile* file)
{
    // Made once and kept for the process: they hold no state between calls.
    static video::IImageLoader* const png = video::createImageLoaderPNG();
    static video::IImageLoader* const jpeg = video::createImageLoaderJPG();
    for (const video::IImageLoader* loader : { png, jpeg }) {
        file->seek(0);
        const bool loadable = loader->isALoadableFileFormat(file);
        file->seek(0);
        if (loadable)
            return loader;
    }
    return nullptr;
}

// Decodes the bytes as the file of that name (the decoders name it when they
// fail); bytes that are neither a PNG nor a JPEG are named here, as the file
// when they are a file of their own, else as a picture in it.
VUVImageRef decodeFile(const uint8_t* bytes, int length, const char* name, bool ownFile)
{
    io::IReadFile* file =
        bytes && length > 0 ? io::createMemoryReadFile(const_cast<uint8_t*>(bytes), length, name, false) : nullptr;
    const video::IImageLoader* loader = file ? loaderFor(file) : nullptr;
    video::IImage* image = loader ? loader->loadImage(file) : nullptr;
    if (file)
        file->drop();
    if (!loader)
        Logs::errorf("\"%s\" is damaged: %s neither a PNG nor a JPEG image; it is not shown", name,
                     ownFile ? "it is" : "a picture in it is");
    if (!image)
        return nullptr;
    VUVImageRef result = convert(*image);
    image->drop();
    return result;
}

} // namespace

VUVImageRef imageFromBuffer(const uint8_t* bytes, int length, const char* file)
{
    return decodeFile(bytes, length, file, false);
}

VUVImageRef loadDemoIcon(const char* demoCode)
{
    char path[kPathSize];
    std::string bytes;
    if (!demoFilePath(demoCode, "_icon.png", path) || !readWholeFile(path, bytes))
        return nullptr;
    const std::string name = std::string(demoCode) + "_icon.png";
    return decodeFile(reinterpret_cast<const uint8_t*>(bytes.data()), int(bytes.size()), name.c_str(), true);
}

} // namespace vuv
