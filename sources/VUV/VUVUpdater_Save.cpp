// The updater's files, written on its socket worker once an answer is whole:
// a configuration replaces the old one only when it reads as a configuration
// (the old one kept as "<name>_old"); a pack is saved only when it matches its
// MD5, then its new-entry marker. A refused answer changes no file.
#include "VUV/VUVUpdater.h"

#include "IO/FileSystem/PlatformFile.h"
#include "VUV/VUVConfigFile.h"
#include "VUV/VUVFiles.h"
#include "VUV/VUVMD5.h"
#include "VUV/VUVTrace.h"

#include <cstdio>
#include <cstring>

namespace vuv {

namespace {

// Every record the configuration counts reads.
bool readsAsConfiguration(const char* path)
{
    VUVConfigFile file;
    if (!file.open(path))
        return false;
    const int32_t count = file.recordCount();
    VUVConfigFile::Record record;
    int32_t read = 0;
    while (file.next(record))
        ++read;
    return read == count;
}

bool documentsPath(const std::string& name, char* path)
{
    return isSafeDataName(name.c_str(), kPathSize) && GetFileName(name.c_str(), true, path);
}

// path becomes the file at from, the file there before moved to keep.
bool replaceKeeping(const char* from, const char* path, const char* keep)
{
    if (fileExists(path)) {
        std::remove(keep);
        if (std::rename(path, keep) != 0)
            return false;
    }
    return std::rename(from, path) == 0;
}

} // namespace

bool VUVUpdater::saveCfgFile(const std::string& name, size_t length)
{
    char path[kPathSize], download[kPathSize], old[kPathSize];
    if (!documentsPath(name, path) || !documentsPath(name + ".download", download) ||
        !documentsPath(name + "_old", old)) {
        trace(1, "Error writing config file!\n");
        return false;
    }
    trace(1, "Writing config file to:%s\n", path);
    if (!PlatformFile::writeAtomically(download, m_receiveBuffer.get(), length)) {
        trace(1, "Error writing config file!\n");
        std::remove(download);
        return false;
    }
    if (!readsAsConfiguration(download)) {
        trace(1, "The downloaded config file is not one: the old one stays\n");
        std::remove(download);
        return false;
    }
    if (!replaceKeeping(download, path, old)) {
        trace(1, "Error writing config file!\n");
        std::remove(download);
        return false;
    }
    return true;
}

bool VUVUpdater::saveDownloadedData(const Job& job, size_t length)
{
    VUVMD5 digest;
    digest.update(m_receiveBuffer.get(), length);
    if (job.md5.size() < 32 || std::strncmp(job.md5.c_str(), digest.finishHex().c_str(), 32) != 0) {
        trace(1, "The pack %s does not match its MD5: it is not saved\n", job.fileName.c_str());
        return false;
    }
    char path[kPathSize];
    if (!documentsPath(job.fileName, path))
        return false;
    trace(1, "Wrote %d bytes\n", static_cast<int>(length));
    if (!PlatformFile::writeAtomically(path, m_receiveBuffer.get(), length)) {
        trace(1, "Cannot write %s\n", path);
        return false;
    }
    // The marker names itself; the pack stands without it.
    char marker[kPathSize];
    if (!documentsPath(job.marker, marker) ||
        !PlatformFile::writeAtomically(marker, job.marker.data(), job.marker.size()))
        trace(1, "Cannot write the marker %s\n", job.marker.c_str());
    return true;
}

} // namespace vuv
