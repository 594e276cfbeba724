/*
 * Answers questions about files and folders and makes or changes them through POSIX calls,
 * reporting failure by return value. Paths are looked up afresh on each call, while the stream
 * functions ask the open descriptor. The functions that return a path share one copy step, which
 * empties the caller's buffer when the path is missing or too long.
 */
#include "os/DiskEntry.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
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

// Copies text into buffer when it fits; else (or for null) leaves buffer empty.
bool copyPath(const c8* text, c8* buffer, u32 size)
{
    if (!buffer || size == 0)
        return false;
    const size_t length = text ? std::strlen(text) : size;
    // The terminator needs a place too: a buffer of 4 takes "abc" but not "abcd".
    if (length >= size) {
        buffer[0] = 0;
        return false;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnonnull"
    // A null text took the branch above (its length counts as the size).
    std::memcpy(buffer, text, length + 1);
#pragma GCC diagnostic pop
    return true;
}

} // namespace

// Links are followed, so a link counts as what it leads to and a dangling one as EDE_NONE.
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

// Only what the kernel already has is synced; the caller must flush the stream's own buffer first.
bool syncToDisk(std::FILE* file)
{
    return file && fsync(fileno(file)) == 0;
}

std::FILE* createOwnerOnlyFile(const c8* path)
{
    // Removing an old file first keeps its permissions and contents from carrying over; a missing
    // one is no error.
    if (!path || (unlink(path) != 0 && errno != ENOENT))
        return nullptr;
    // O_EXCL makes the call fail if the name has reappeared since the unlink, even as a link.
    const int descriptor = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0)
        return nullptr;
    std::FILE* file = fdopen(descriptor, "wb");
    // Once fdopen succeeds the stream owns the descriptor; until then it must be closed here.
    if (!file)
        close(descriptor);
    return file;
}

bool getModificationTime(const c8* path, s64& nanoseconds)
{
    struct stat status;
    if (!path || stat(path, &status) != 0)
        return false;
    // Widened before multiplying; 1.5 seconds gives 1500000000. On failure the output is left
    // untouched.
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

bool isWritableFolder(const c8* path)
{
    // Creating entries in a folder takes search permission as well as write permission.
    return getDiskEntry(path) == EDE_FOLDER && access(path, W_OK | X_OK) == 0;
}

bool makeFolder(const c8* path)
{
    // An existing entry counts as success; parent folders are not created.
    return path && (mkdir(path, 0755) == 0 || errno == EEXIST);
}

bool getWorkingDirectory(c8* buffer, u32 size)
{
    c8 path[MAX_DISK_PATH];
    return copyPath(getcwd(path, sizeof path), buffer, size);
}

bool getRealPath(const c8* path, c8* buffer, u32 size)
{
    // With a null buffer realpath allocates the result by malloc, hence the free below, which
    // accepts null after a failure.
    c8* resolved = path ? realpath(path, nullptr) : nullptr;
    const bool copied = copyPath(resolved, buffer, size);
    std::free(resolved);
    return copied;
}

bool getProgramPath(c8* buffer, u32 size)
{
    c8 path[MAX_DISK_PATH];
    // A link as long as the room may have been cut.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || length >= ssize_t(sizeof path))
        return copyPath(nullptr, buffer, size);
    // readlink writes no terminator.
    path[length] = 0;
    return copyPath(path, buffer, size);
}

bool changeWorkingDirectory(const c8* folder)
{
    return folder && chdir(folder) == 0;
}

// A visitor that returns false ends the walk early, which still counts as success; false means the
// folder could not be opened.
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
