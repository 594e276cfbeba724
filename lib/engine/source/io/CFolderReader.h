#pragma once
// An archive that is a folder on disk: names are looked up below the folder
// as the file system spells them.

#include "core/string.h"
#include "io/IFileArchive.h"

namespace engine {
namespace io {

class CFolderReader : public IFileArchive
{
public:
    // With ignorePaths only the last part of a requested name is used. Names
    // on disk are matched ignoring case whatever ignoreCase says, as every
    // plain file is (CDiskPath).
    CFolderReader(const c8* folder, bool ignoreCase, bool ignorePaths);

    IReadFile* openFile(const c8* name) override;
    // 0 when the folder holds the file, -1 otherwise.
    s32 findFile(const c8* name) const override;

private:
    core::stringc pathOf(const c8* name) const;

    core::stringc m_folder;
    bool m_ignorePaths;
};

} // namespace io
} // namespace engine
