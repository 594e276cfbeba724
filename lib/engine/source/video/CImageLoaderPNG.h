#pragma once
// PNG decoder over libpng: images with alpha become A8R8G8B8, others R8G8B8.

#include "video/IImageLoader.h"

namespace engine {
namespace video {

class CImageLoaderPNG : public IImageLoader
{
public:
    bool isALoadableFileExtension(const c8* fileName) const override;
    bool isALoadableFileFormat(io::IReadFile* file) const override;
    IImage* loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace engine
