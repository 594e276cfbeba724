#include "IO/FileSystem/PlatformFile.h"

#include "os/DiskEntry.h"

#include <string>

std::FILE* PlatformFile::openRegular(const char* path, const char* mode)
{
    std::FILE* file = std::fopen(path, mode);
    if (file && !engine::os::isRegularFile(file)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

bool PlatformFile::writeAtomically(const char* path, const void* bytes, size_t size)
{
    const std::string temporary = std::string(path) + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(bytes, 1, size, file) == size;
    written = std::fflush(file) == 0 && written;
    written = engine::os::syncToDisk(file) && written;
    written = std::fclose(file) == 0 && written;
    if (written && std::rename(temporary.c_str(), path) == 0)
        return true;
    std::remove(temporary.c_str());
    return false;
}
