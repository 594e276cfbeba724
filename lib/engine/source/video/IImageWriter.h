#pragma once
// An image encoder the driver asks by file extension.

#include "IReferenceCounted.h"
#include "io/IWriteFile.h"
#include "video/IImage.h"

namespace engine {
namespace video {

class IImageWriter : public virtual IReferenceCounted
{
public:
    virtual bool isAWriteableFileExtension(const c8* fileName) const = 0;
    // param: a format-specific quality or option value.
    virtual bool writeImage(io::IWriteFile* file, IImage* image, u32 param = 0) const = 0;
};

} // namespace video
} // namespace engine
