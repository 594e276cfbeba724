#pragma once
// What the disk holds at a path: the one place where the engine, the game and
// the shell ask the operating system about files and folders.

#include "EngineTypes.h"

#include <cstdio>

namespace engine {
namespace os {

enum E_DISK_ENTRY
{
    EDE_NONE, // nothing there, or not reachable
    EDE_FILE, // a regular file
    EDE_FOLDER,
    EDE_OTHER // a device, a pipe or a socket
};

// What is at path, following links.
E_DISK_ENTRY getDiskEntry(const c8* path);

inline bool diskEntryExists(const c8* path)
{
    return getDiskEntry(path) != EDE_NONE;
}

// Whether an open stream reads a regular file (not a folder or a device).
bool isRegularFile(std::FILE* file);

// Sends what the stream wrote (and the C library flushed) to the disk itself.
bool syncToDisk(std::FILE* file);

// The last modification of path in nanoseconds since the epoch; false when
// path cannot be read.
bool getModificationTime(const c8* path, s64& nanoseconds);

// The size in bytes of what is at path; false when path cannot be read.
bool getFileSize(const c8* path, s64& bytes);

// Makes the folder; true when it was made or the name is already taken.
bool makeFolder(const c8* path);

// Calls visit(name, context) for each entry of folder but "." and "..", in
// the order the disk gives, until it returns false; false when the folder
// cannot be read.
using FolderVisitor = bool (*)(const c8* name, void* context);
bool visitFolder(const c8* folder, FolderVisitor visit, void* context);

// visitFolder with a callable bool(const c8* name).
template <class Visit>
bool visitFolder(const c8* folder, Visit visit)
{
    return visitFolder(
        folder, [](const c8* name, void* context) { return (*static_cast<Visit*>(context))(name); }, &visit);
}

} // namespace os
} // namespace engine
