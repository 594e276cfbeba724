#pragma once
// An image decoder the driver asks in turn: first by file extension, then by
// the file's contents.

#include "IReferenceCounted.h"
#include "io/IReadFile.h"
#include "video/IImage.h"

namespace engine {
namespace video {

class IImageLoader : public virtual IReferenceCounted
{
public:
    // Larger images are refused: no texture of the game comes near it, and
    // a corrupt header must not make the decoder allocate gigabytes.
    static constexpr s32 MaxImageDimension = 4096;

    virtual bool isALoadableFileExtension(const c8* fileName) const = 0;
    // Reads from the file's current position; the caller rewinds afterwards.
    virtual bool isALoadableFileFormat(io::IReadFile* file) const = 0;
    // A new image with one reference for the caller, or null (the reason is
    // logged).
    virtual IImage* loadImage(io::IReadFile* file) const = 0;
};

// The PNG (libpng) and JPEG (libjpeg) decoders the driver uses, for callers
// that decode pictures without a driver; one reference for the caller.
IImageLoader* createImageLoaderPNG();
IImageLoader* createImageLoaderJPG();

} // namespace video
} // namespace engine
