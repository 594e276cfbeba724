/*
 * Opens regular files and replaces whole files by way of a temporary one. save runs
 * writeAtomically and reports a failure through sayNotSaved. Each step of the write hands its
 * outcome to noteStep, and failed turns the kept error into text.
 */
#include "IO/FileSystem/PlatformFile.h"

#include "Core/Logs.h"

#include "os/DiskEntry.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// Keeps the error of the first step that failed.
void noteStep(bool done, int& error)
{
    // A step may fail without setting errno; EIO then stands in, so a nonzero error marks the
    // failure.
    if (!done && error == 0)
        error = errno != 0 ? errno : EIO;
}

bool failed(int error, std::string* why)
{
    if (why)
        *why = std::strerror(error);
    return false;
}

} // namespace

std::FILE* PlatformFile::openRegular(const char* path, const char* mode)
{
    std::FILE* file = std::fopen(path, mode);
    if (file && !engine::os::isRegularFile(file)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

bool PlatformFile::writeAtomically(const char* path, const void* bytes, size_t size, std::string* why, Access access)
{
    // The temporary sits in the target's folder because rename cannot cross file systems.
    const std::string temporary = std::string(path) + ".tmp";
    std::FILE* file = access == Access::OwnerOnly ? engine::os::createOwnerOnlyFile(temporary.c_str())
                                                  : std::fopen(temporary.c_str(), "wb");
    int error = 0;
    noteStep(file != nullptr, error);
    if (!file)
        return failed(error, why);
    // Later steps run even after a failure, so the file gets closed. fflush must precede
    // syncToDisk, or bytes still in the C library's buffer would miss the sync.
    noteStep(std::fwrite(bytes, 1, size, file) == size, error);
    noteStep(std::fflush(file) == 0, error);
    noteStep(engine::os::syncToDisk(file), error);
    noteStep(std::fclose(file) == 0, error);
    if (error == 0) {
        noteStep(std::rename(temporary.c_str(), path) == 0, error);
        if (error == 0)
            return true;
    }
    // The reason is already held in error, so remove may change errno.
    std::remove(temporary.c_str());
    return failed(error, why);
}

bool PlatformFile::save(const char* path, const char* name, const void* bytes, size_t size, Access access)
{
    std::string why;
    if (writeAtomically(path, bytes, size, &why, access))
        return true;
    sayNotSaved(name, why);
    return false;
}

void PlatformFile::sayNotSaved(const char* name, const std::string& why)
{
    Logs::errorf("could not save \"%s\": %s; the file is left as it was", name, why.c_str());
}
