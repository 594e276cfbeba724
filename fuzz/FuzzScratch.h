#pragma once
// A private scratch folder for fuzz targets whose readers take file names:
// each input is written to a file there and read back by name.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// The folder (with a trailing "/"), made on first use.
inline const std::string& FuzzScratchFolder()
{
    static const std::string folder = [] {
        char name[] = "/tmp/skate-fuzz-XXXXXX";
        const char* made = mkdtemp(name);
        return std::string(made ? made : "/tmp") + "/";
    }();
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
