/*
 * Finds the program, data and Documents folders and opens files in them as handles over C streams.
 * Folder strings other than the fallbacks are built with a closing slash, so a path is made by
 * appending a name. The two static folders are worked out on first use and copied into the members
 * by the constructor, so a later setter call does not reach a file system already made. All three
 * open methods go through _open, which wraps the C stream in a _FileHandle that closeFile deletes.
 */
#include "IO/FileSystem/FileSystemIPhone.h"

#include "IO/FileSystem/PlatformFile.h"
#include "os/DiskEntry.h"
#include "platform/log/Log.h"

#include <cstdio>
#include <cstdlib>

std::string FileSystemIPhone::s_bundlePath;
std::string FileSystemIPhone::s_documentsPath;

namespace {

// Adds the slash only when it is missing: "/a" and "/a/" both give "/a/", and an empty path gives
// "/".
std::string asFolder(const char* path)
{
    std::string folder(path);
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// Cuts after the last slash, so "/x/game" gives "/x/".
std::string executableFolder()
{
    char path[engine::os::MAX_DISK_PATH];
    if (!engine::os::getProgramPath(path, sizeof path))
        return "./";
    const std::string program(path);
    return program.substr(0, program.rfind('/') + 1);
}

} // namespace

// A platform file handle; reads and writes as the file system opened it.
class FileSystemIPhone::_FileHandle : public IFileStream
{
public:
    _FileHandle(std::FILE* file, bool canRead, bool canWrite) : m_file(file), m_canRead(canRead), m_canWrite(canWrite)
    {
    }
    // The handle owns the C stream, which must not be null; _open returns before making a handle
    // when opening failed.
    ~_FileHandle() override { std::fclose(m_file); }

    uint64_t size() const override
    {
        // Measures by seeking to the end and back, so the caller's position is kept; a failed
        // ftello counts as size 0.
        const off_t pos = ftello(m_file);
        fseeko(m_file, 0, SEEK_END);
        const off_t end = ftello(m_file);
        fseeko(m_file, pos, SEEK_SET);
        return end < 0 ? 0 : end;
    }
    bool canRead() const override { return m_canRead; }
    bool canWrite() const override { return m_canWrite; }

    uint64_t read(unsigned char* dst, uint64_t n) override
    {
        if (!m_canRead)
            return 0;
        switchDirection(false);
        return std::fread(dst, 1, n, m_file);
    }
    uint64_t write(const unsigned char* src, uint64_t n) override
    {
        if (!m_canWrite)
            return 0;
        switchDirection(true);
        return std::fwrite(src, 1, n, m_file);
    }
    void seek(uint64_t pos) override { fseeko(m_file, static_cast<off_t>(pos), SEEK_SET); }
    uint64_t tell() const override
    {
        const off_t pos = ftello(m_file);
        return pos < 0 ? 0 : pos;
    }

private:
    // C streams need a positioning call between a write and a read.
    void switchDirection(bool writing)
    {
        // A seek by 0 moves nothing but meets the C rule for update streams. A handle starts out
        // as reading, so its first write seeks too.
        if (writing != m_writing)
            fseeko(m_file, 0, SEEK_CUR);
        m_writing = writing;
    }

    std::FILE* m_file;
    bool m_canRead;
    bool m_canWrite;
    bool m_writing = false;
};

FileSystemIPhone::FileSystemIPhone()
{
    _getPaths();
}

void FileSystemIPhone::_getPaths()
{
    // The resources path is built from m_rootPath, so the root comes first.
    m_rootPath = getBundlePath();
    m_resourcesPath = m_rootPath + "_packMac/";
    m_savePath = getDocumentsPath();
}

void FileSystemIPhone::setBundlePath(const char* path)
{
    // Null stores an empty string, which getBundlePath takes as not set and works out again.
    s_bundlePath = path ? asFolder(path) : std::string();
}

const std::string& FileSystemIPhone::getBundlePath()
{
    if (s_bundlePath.empty())
        s_bundlePath = executableFolder();
    return s_bundlePath;
}

void FileSystemIPhone::setDocumentsPath(const char* path)
{
    s_documentsPath = path ? asFolder(path) : std::string();
}

const std::string& FileSystemIPhone::getDocumentsPath()
{
    if (s_documentsPath.empty()) {
        const char* configured = std::getenv("SKATE_DOCUMENTS");
        // An empty SKATE_DOCUMENTS counts as unset. For the bundle "/x/app/" the default is
        // "/x/app/../Documents/". The result is kept, so changing the bundle folder afterwards
        // does not move it.
        s_documentsPath = configured && *configured ? asFolder(configured) : getBundlePath() + "../Documents/";
    }
    return s_documentsPath;
}

bool FileSystemIPhone::makeDocumentsFolder()
{
    // Makes every missing folder on the way, as "mkdir -p" does.
    const std::string& path = getDocumentsPath();
    // Starting at index 1 skips the root slash. The path ends in a slash, so the last folder is
    // covered too: "/a/b/" tries "/a", then "/a/b".
    for (size_t end = path.find('/', 1); end != std::string::npos; end = path.find('/', end + 1)) {
        const std::string folder = path.substr(0, end);
        if (!engine::os::makeFolder(folder.c_str()))
            return false;
    }
    return engine::os::isWritableFolder(path.c_str());
}

void FileSystemIPhone::closeFile(IFileStream*& handle)
{
    // Deleting null does nothing, so a handle already closed and cleared may be passed again.
    delete handle;
    handle = nullptr;
}

IFileStream* FileSystemIPhone::openFile(const char* name)
{
    return _open(m_rootPath, name, false);
}

IFileStream* FileSystemIPhone::openResource(const char* name)
{
    return _open(m_resourcesPath, name, false);
}

IFileStream* FileSystemIPhone::openSavefile(const char* name)
{
    // The folder has to exist before _open can create a file in it; the result of _open alone
    // decides what the caller gets.
    makeDocumentsFolder();
    return _open(m_savePath, name, true);
}

IFileStream* FileSystemIPhone::_open(const std::string& dir, const char* name, bool forUpdate)
{
    const std::string path = dir + name;
    // "r+b" keeps the contents but needs an existing file, while "w+b" creates one and would empty
    // an existing one, so it comes second.
    std::FILE* file = PlatformFile::openRegular(path.c_str(), forUpdate ? "r+b" : "rb");
    if (!file && forUpdate) {
        std::printf("File \"%s\" might not exists... trying to create it.\n  (%s)\n", name, dir.c_str());
        file = PlatformFile::openRegular(path.c_str(), "w+b");
        if (file)
            platform::Log::system("Path is %s\n", path.c_str());
    }
    if (!file) {
        std::printf("error opening %s\n  at %s\n", name, dir.c_str());
        return nullptr;
    }
    return new _FileHandle(file, true, forUpdate);
}

bool FileSystemIPhone::isFileNewerThan(const char* a, const char* b) const
{
    engine::s64 first = 0;
    engine::s64 second = 0;
    // False also when the times are equal or either one could not be read.
    return engine::os::getModificationTime(a, first) && engine::os::getModificationTime(b, second) && first > second;
}
