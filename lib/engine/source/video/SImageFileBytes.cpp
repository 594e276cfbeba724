/*
 * Offers the rest of a file as one run of bytes. A file that exposes its buffer is viewed in place
 * and must outlive this object; otherwise the bytes are read into a block that the destructor
 * frees. With no file or nothing left to read, the data stays null and the size 0.
 */
#include "video/SImageFileBytes.h"

#include "MemHint.h"

#include <cctype>
#include <cstring>

namespace engine {
namespace video {

SImageFileBytes::SImageFileBytes(io::IReadFile* file)
{
    if (!file)
        return;
    const s32 position = file->getPos();
    const s32 size = file->getSize();
    if (position < 0 || size <= position)
        return;
    long bufferPosition = 0;
    if (const void* buffer = file->getBuffer(&bufferPosition)) {
        Data = static_cast<const u8*>(buffer) + bufferPosition;
        Size = size_t(size - bufferPosition);
        return;
    }
    Owned = static_cast<u8*>(operator new[](size_t(size - position), EMH_DEFAULT));
    const s32 read = file->read(Owned, u32(size - position));
    Data = Owned;
    // A short read shrinks Size to the bytes that arrived, and a failed one makes it 0.
    Size = read > 0 ? size_t(read) : 0;
}

SImageFileBytes::~SImageFileBytes()
{
    if (Owned)
        operator delete[](Owned, EMH_DEFAULT);
}

bool SImageFileBytes::hasExtension(const c8* fileName, const c8* extension)
{
    if (!fileName || !extension)
        return false;
    const size_t nameLength = std::strlen(fileName);
    const size_t extensionLength = std::strlen(extension);
    if (nameLength < extensionLength)
        return false;
    const c8* tail = fileName + nameLength - extensionLength;
    for (size_t i = 0; i < extensionLength; ++i) {
        // The casts matter because tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(tail[i])) != std::tolower(static_cast<unsigned char>(extension[i])))
            return false;
    }
    return true;
}

} // namespace video
} // namespace engine
