#pragma once
// Names of files on disk as the game's data spells them. The phone's file
// system ignored case and the data relies on it, and some names use '\' as
// the separator; here an exact name is tried first, and only when it is
// missing is each part of the path matched against the folder's entries
// ignoring ASCII case.

#include "core/string.h"

namespace engine {
namespace io {

class CDiskPath
{
public:
    // The name of an existing file or folder that matches the given one, or
    // "" when there is none. With forWriting, the last part need not exist
    // (its spelling is then kept), only the folders before it.
    static core::stringc resolve(const c8* name, bool forWriting);
};

} // namespace io
} // namespace engine
