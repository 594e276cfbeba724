#pragma once
// A private scratch folder for fuzz targets whose readers take file names:
// each input is written to a file there and read back by name.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// The folder (with a trailing "/"), made on first use; in memory where there
// is a memory file system, since writing each input to a disk costs more
// than most readers spend on it.
inline const std::string& FuzzScratchFolder()
{
    static const std::string folder = [] {
        const std::string parent = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string name = parent + "/skate-fuzz-XXXXXX";
        const char* made = mkdtemp(name.data());
        return (made ? name : parent) + "/";
    }();
    // Memory is not given back with the process: the folder goes at exit.
    static const bool removedAtExit = [] {
        return std::atexit([] {
                   if (FuzzScratchFolder().find("/skate-fuzz-") != std::string::npos)
                       std::system(("rm -rf '" + FuzzScratchFolder() + "'").c_str());
               }) == 0;
    }();
    (void)removedAtExit;
    return folder;
}

// Writes the bytes to the scratch file `name`; its full path.
inline std::string WriteFuzzFile(const char* name, const uint8_t* data, size_t size)
{
    const std::string path = FuzzScratchFolder() + name;
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return path;
}
