#pragma once
// The rest of an engine file, from its current position, in engine memory:
// what the decoders parse. Files held in memory are not copied.

#include "EngineTypes.h"
#include "io/IReadFile.h"

namespace engine {
namespace video {

class SImageFileBytes
{
public:
    explicit SImageFileBytes(io::IReadFile* file);
    ~SImageFileBytes();
    SImageFileBytes(const SImageFileBytes&) = delete;
    SImageFileBytes& operator=(const SImageFileBytes&) = delete;

    const u8* data() const { return Data; }
    size_t size() const { return Size; }

    // True when the name ends in the extension (with its dot), any case.
    static bool hasExtension(const c8* fileName, const c8* extension);

private:
    const u8* Data = nullptr;
    size_t Size = 0;
    u8* Owned = nullptr;
};

} // namespace video
} // namespace engine
