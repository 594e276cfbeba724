#pragma once
// Targa decoder: colour-mapped, true-colour and grey images, plain or
// run-length encoded, either row order. Colour-mapped and 32-bit images
// become A8R8G8B8, 24-bit and grey ones R8G8B8, 16-bit ones A1R5G5B5.

#include "video/IImageLoader.h"

namespace engine {
namespace video {

class CImageLoaderTGA : public IImageLoader
{
public:
    bool isALoadableFileExtension(const c8* fileName) const override;
    // Targa has no magic number: a plausible header, or the version 2 footer.
    bool isALoadableFileFormat(io::IReadFile* file) const override;
    IImage* loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace engine
