#pragma once
// How an attribute exchange is meant: for a file, for an editor, with
// relative paths. Objects write some keys only for one of these uses.

#include "EngineTypes.h"

namespace engine {
namespace io {

enum E_ATTRIBUTE_READ_WRITE_FLAGS : s32
{
    EARWF_FOR_FILE = 1,
    EARWF_FOR_EDITOR = 2,
    EARWF_USE_RELATIVE_PATHS = 4
};

struct SAttributeReadWriteOptions
{
    s32 Flags = 0;
    // Base of relative file names, or null.
    const c8* Filename = nullptr;
};

} // namespace io
} // namespace engine
