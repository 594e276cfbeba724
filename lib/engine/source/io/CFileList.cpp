/*
 * Reads the current folder once, in the constructor, and then answers by position from that sorted
 * copy, so later changes on disk do not show.
 */
#include "io/CFileList.h"

#include "os/DiskEntry.h"

namespace engine {
namespace io {

CFileList::CFileList(const c8* workingDirectory)
{
    core::stringc folder(workingDirectory);
    if (folder.empty() || folder[folder.size() - 1] != '/')
        folder += '/';
    const bool listed = os::visitFolder(".", [&](const c8* entry) {
        const core::stringc name(entry);
        // The type is asked for by the bare entry name, relative to the current folder; the path
        // passed in shapes only the full names.
        m_files.push_back(SEntry{ name, folder + name, os::getDiskEntry(entry) == os::EDE_FOLDER });
        return true;
    });
    if (!listed)
        return;
    m_files.sort();
}

const c8* CFileList::getFileName(u32 index) const
{
    return index < m_files.size() ? m_files[index].name.c_str() : nullptr;
}

const c8* CFileList::getFullFileName(u32 index) const
{
    return index < m_files.size() ? m_files[index].fullName.c_str() : nullptr;
}

bool CFileList::isDirectory(u32 index) const
{
    return index < m_files.size() && m_files[index].isDirectory;
}

} // namespace io
} // namespace engine
