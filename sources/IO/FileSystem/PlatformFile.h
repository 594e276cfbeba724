#pragma once
// File operations over the C library that the streams and the save files share.

#include <cstddef>
#include <cstdio>
#include <string>

class PlatformFile
{
public:
    // fopen, refusing anything but a regular file: directories open too, but
    // their reads fail and their measured length is meaningless.
    static std::FILE* openRegular(const char* path, const char* mode);
    // Replaces the file at path with the bytes, or leaves it as it was: the
    // bytes go to a temporary file beside it that is flushed to the disk and
    // then renamed over it. False when any step fails, the system's reason
    // for the first that failed then going to why when given.
    static bool writeAtomically(const char* path, const void* bytes, size_t size, std::string* why = nullptr);
};
