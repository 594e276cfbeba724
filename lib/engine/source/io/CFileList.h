#pragma once
// The entries of the working directory at the time of creation, sorted by
// name ("." and ".." left out); full names are built on the path given.

#include "core/array.h"
#include "core/string.h"
#include "io/IFileList.h"

namespace engine {
namespace io {

class CFileList : public IFileList
{
public:
    explicit CFileList(const c8* workingDirectory);

    u32 getFileCount() const override { return m_files.size(); }
    const c8* getFileName(u32 index) const override;
    const c8* getFullFileName(u32 index) const override;
    bool isDirectory(u32 index) const override;

private:
    struct SEntry
    {
        core::stringc name;
        core::stringc fullName;
        bool isDirectory;
        bool operator<(const SEntry& other) const { return name < other.name; }
    };

    core::array<SEntry> m_files;
};

} // namespace io
} // namespace engine
