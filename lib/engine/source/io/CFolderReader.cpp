/*
 * Puts the folder in front of a requested name and leaves the search to the disk code. Nothing is
 * indexed, so files added to the folder later are found as well.
 */
#include "io/CFolderReader.h"

#include "io/CDiskPath.h"
#include "os/DiskEntry.h"

namespace engine {
namespace io {

CFolderReader::CFolderReader(const c8* folder, bool, bool ignorePaths) : m_folder(folder), m_ignorePaths(ignorePaths)
{
    // pathOf only concatenates, so the '/' must be there already. An empty folder stays empty,
    // since a '/' would turn relative names into absolute ones.
    if (!m_folder.empty() && m_folder[m_folder.size() - 1] != '/')
        m_folder += '/';
}

IReadFile* CFolderReader::openFile(const c8* name)
{
    return name ? createReadFile(pathOf(name).c_str()) : nullptr;
}

s32 CFolderReader::findFile(const c8* name) const
{
    if (!name)
        return -1;
    const core::stringc onDisk = CDiskPath::resolve(pathOf(name).c_str(), false);
    // A subfolder of that name does not count as a file.
    return !onDisk.empty() && os::getDiskEntry(onDisk.c_str()) == os::EDE_FILE ? 0 : -1;
}

core::stringc CFolderReader::pathOf(const c8* name) const
{
    core::stringc relative(name);
    if (m_ignorePaths)
        relative = relative.subString(relative.findLastChar("/\\", 2) + 1, s32(relative.size()));
    return m_folder + relative;
}

} // namespace io
} // namespace engine
