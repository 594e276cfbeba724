#include "os/DiskEntry.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace os {

namespace {

E_DISK_ENTRY entryOf(const struct stat& status)
{
    if (S_ISREG(status.st_mode))
        return EDE_FILE;
    if (S_ISDIR(status.st_mode))
        return EDE_FOLDER;
    return EDE_OTHER;
}

bool isDotEntry(const c8* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

} // namespace

E_DISK_ENTRY getDiskEntry(const c8* path)
{
    struct stat status;
    if (!path || stat(path, &status) != 0)
        return EDE_NONE;
    return entryOf(status);
}

bool isRegularFile(std::FILE* file)
{
    struct stat status;
    return file && fstat(fileno(file), &status) == 0 && entryOf(status) == EDE_FILE;
}

bool syncToDisk(std::FILE* file)
{
    return file && fsync(fileno(file)) == 0;
}

bool getModificationTime(const c8* path, s64& nanoseconds)
{
    struct stat status;
    if (!path || stat(path, &status) != 0)
        return false;
    nanoseconds = s64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return true;
}

bool getFileSize(const c8* path, s64& bytes)
{
    struct stat status;
    if (!path || stat(path, &status) != 0)
        return false;
    bytes = s64(status.st_size);
    return true;
}

bool makeFolder(const c8* path)
{
    return path && (mkdir(path, 0755) == 0 || errno == EEXIST);
}

bool visitFolder(const c8* folder, FolderVisitor visit, void* context)
{
    DIR* directory = opendir(folder);
    if (!directory)
        return false;
    while (const dirent* entry = readdir(directory)) {
        if (!isDotEntry(entry->d_name) && !visit(entry->d_name, context))
            break;
    }
    closedir(directory);
    return true;
}

} // namespace os
} // namespace engine
