#pragma once
// What the disk holds at a path: the one place where the engine, the game,
// the platform layer and the shell ask the operating system about files,
// folders and paths. Built as a library of its own (disk_entry) that needs
// nothing else of the engine, so the platform layer links it alone.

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

// A new empty file at path open for writing ("wb") that only its owner may
// read or write (mode 0600), made after removing any file already there (not
// a folder), so that no one holds it open from before; null when it cannot.
std::FILE* createOwnerOnlyFile(const c8* path);

// The last modification of path in nanoseconds since the epoch; false when
// path cannot be read.
bool getModificationTime(const c8* path, s64& nanoseconds);

// The size in bytes of what is at path; false when path cannot be read.
bool getFileSize(const c8* path, s64& bytes);

// Whether path is a folder this process may make files in.
bool isWritableFolder(const c8* path);

// Makes the folder; true when it was made or the name is already taken.
bool makeFolder(const c8* path);

// Room for any path the functions below write, terminating zero included.
constexpr u32 MAX_DISK_PATH = 4096;

// Each writes a zero-terminated path into buffer (size bytes) and answers
// true, or leaves buffer empty and answers false when the system cannot tell
// or the path does not fit.
// The working directory.
bool getWorkingDirectory(c8* buffer, u32 size);
// The absolute path of what is at path, every link, "." and ".." resolved;
// false when nothing is there.
bool getRealPath(const c8* path, c8* buffer, u32 size);
// The running program's file.
bool getProgramPath(c8* buffer, u32 size);

// Makes folder the working directory; false when it cannot.
bool changeWorkingDirectory(const c8* folder);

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
