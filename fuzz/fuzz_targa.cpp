// Feeds arbitrary bytes to the Targa decoder, which must refuse or decode
// them without reading or writing out of bounds.
#include "io/IReadFile.h"
#include "video/CImageLoaderTGA.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const engine::video::CImageLoaderTGA loader;
    engine::io::IReadFile* file =
        engine::io::createMemoryReadFile(const_cast<uint8_t*>(data), engine::s32(size), "fuzz.tga", false);
    if (!file)
        return 0;
    if (engine::video::IImage* image = loader.loadImage(file)) {
        // Touch every pixel so that a wrong size shows up here.
        const engine::core::dimension2d<engine::s32> size2 = image->getDimension();
        for (engine::s32 y = 0; y < size2.Height; ++y)
            for (engine::s32 x = 0; x < size2.Width; ++x)
                image->getPixel(x, y);
        image->drop();
    }
    file->seek(0);
    loader.isALoadableFileFormat(file);
    file->drop();
    return 0;
}
