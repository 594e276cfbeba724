#include "io/CFileList.h"

#include <dirent.h>
#include <sys/stat.h>

namespace engine {
namespace io {

CFileList::CFileList(const c8* workingDirectory)
{
    core::stringc folder(workingDirectory);
    if (folder.empty() || folder[folder.size() - 1] != '/')
        folder += '/';
    DIR* directory = opendir(".");
    if (!directory)
        return;
    while (const dirent* entry = readdir(directory)) {
        const core::stringc name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat status;
        const bool isFolder = stat(entry->d_name, &status) == 0 && S_ISDIR(status.st_mode);
        m_files.push_back(SEntry{name, folder + name, isFolder});
    }
    closedir(directory);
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
