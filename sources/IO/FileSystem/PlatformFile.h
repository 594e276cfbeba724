#pragma once
// File operations over the C library that the streams and the save files share.

#include <cstddef>
#include <cstdio>
#include <string>

class PlatformFile
{
public:
    // Who may read a file written here: anyone the process's umask allows,
    // or its owner alone (a file that holds a password).
    enum class Access
    {
        Shared,
        OwnerOnly
    };

    // fopen, refusing anything but a regular file: directories open too, but
    // their reads fail and their measured length is meaningless.
    static std::FILE* openRegular(const char* path, const char* mode);
    // Replaces the file at path with the bytes, or leaves it as it was: the
    // bytes go to a temporary file beside it that is flushed to the disk and
    // then renamed over it. False when any step fails, the system's reason
    // for the first that failed then going to why when given. An OwnerOnly
    // file is made so from its creation, and the rename keeps its mode.
    static bool writeAtomically(const char* path, const void* bytes, size_t size, std::string* why = nullptr,
                                Access access = Access::Shared);
    // A save: writeAtomically, a failure said on the game's log with the
    // file's name (the name a player knows it by) and the reason.
    static bool save(const char* path, const char* name, const void* bytes, size_t size,
                     Access access = Access::Shared);
    // "could not save "<name>": <why>; the file is left as it was".
    static void sayNotSaved(const char* name, const std::string& why);
};
