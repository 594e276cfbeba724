#pragma once
// JPEG decoder over libjpeg: colour and grey images become R8G8B8.

#include "video/IImageLoader.h"

namespace engine {
namespace video {

class CImageLoaderJPG : public IImageLoader
{
public:
    bool isALoadableFileExtension(const c8* fileName) const override;
    bool isALoadableFileFormat(io::IReadFile* file) const override;
    IImage* loadImage(io::IReadFile* file) const override;
};

} // namespace video
} // namespace engine
