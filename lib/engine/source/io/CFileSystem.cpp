/*
 * Finds files by asking the archives first and the disk last, and builds readers, writers and
 * lists on what it opens. Archives are asked by kind, zip, pak and then folder, and within a kind
 * in the order they were added, so an archived file hides one of the same name on disk. Plain
 * files go through open, which falls back to CDiskPath when the exact name fails. The file system
 * owns one reference to each archive. Helpers that open a file for a reader or writer drop their
 * own reference once it is made.
 */
#include "io/CFileSystem.h"

#include "io/CDiskPath.h"
#include "io/CFileList.h"
#include "io/CFolderReader.h"
#include "io/CPakReader.h"
#include "io/CXMLReader.h"
#include "io/CXMLWriter.h"
#include "io/CZipReader.h"
#include "os/DiskEntry.h"

namespace engine {
namespace io {

// One buffer shared by all instances; each call of getWorkingDirectory overwrites it.
c8 CFileSystem::WorkingDirectory[1024] = "";

namespace {

// Position of the last '/' or '\', -1 when there is none.
s32 lastSeparator(const core::stringc& fileName)
{
    return fileName.findLastChar("/\\", 2);
}

} // namespace

CFileSystem::~CFileSystem()
{
    for (core::array<IFileArchive*>& list : m_archives)
        for (u32 i = 0; i < list.size(); ++i)
            list[i]->drop();
}

std::FILE* CFileSystem::open(const c8* fileName, const c8* mode)
{
    if (!fileName)
        return nullptr;
    // Writing to the name as spelt would make a file whose name holds '\'.
    const bool reading = mode[0] == 'r';
    // For reading, the exact name costs no folder scan when it exists, so the search by parts is
    // left for a miss.
    if (reading)
        if (std::FILE* file = std::fopen(fileName, mode))
            return file;
    // Modes that start with 'w' or 'a' count as writing: the file itself may be missing, but the
    // folders before it must exist, or the result is null.
    const core::stringc onDisk = CDiskPath::resolve(fileName, !reading);
    return onDisk.empty() ? nullptr : std::fopen(onDisk.c_str(), mode);
}

// The first archive that can open the name wins. One that knows the name but returns null is
// passed over, and the search goes on to the next archive and finally the disk.
IReadFile* CFileSystem::createAndOpenFile(const c8* fileName)
{
    if (!fileName)
        return nullptr;
    for (core::array<IFileArchive*>& list : m_archives)
        for (u32 i = 0; i < list.size(); ++i)
            if (IReadFile* file = list[i]->openFile(fileName))
                return file;
    return createReadFile(fileName);
}

IReadFile* CFileSystem::createMemoryReadFile(void* memory, s32 length, const c8* fileName, bool deleteMemoryWhenDropped)
{
    return memory ? io::createMemoryReadFile(memory, length, fileName, deleteMemoryWhenDropped) : nullptr;
}

IWriteFile* CFileSystem::createAndWriteFile(const c8* fileName, bool append)
{
    return createWriteFile(fileName, append);
}

template <class Reader>
bool CFileSystem::addArchive(core::array<IFileArchive*>& list, const c8* fileName, bool ignoreCase, bool ignorePaths)
{
    // Opening goes through the archives already added, so a pak inside a zip can be added once the
    // zip is.
    IReadFile* file = createAndOpenFile(fileName);
    if (!file)
        return false;
    IFileArchive* reader = CArchiveReader::open<Reader>(file, ignoreCase, ignorePaths);
    // The reader grabbed the file for itself, so this drops only the local reference. If the scan
    // failed, the reader has already let go, and this drop gives up the one still held here.
    file->drop();
    if (!reader)
        return false;
    list.push_back(reader);
    return true;
}

bool CFileSystem::addZipFileArchive(const c8* fileName, bool ignoreCase, bool ignorePaths)
{
    return addArchive<CZipReader>(m_archives[EAK_ZIP], fileName, ignoreCase, ignorePaths);
}

bool CFileSystem::addPakFileArchive(const c8* fileName, bool ignoreCase, bool ignorePaths)
{
    return addArchive<CPakReader>(m_archives[EAK_PAK], fileName, ignoreCase, ignorePaths);
}

// A folder reader has no directory to scan, so there is nothing that could fail here and the
// result is always true.
bool CFileSystem::addFolderFileArchive(const c8* folder, bool ignoreCase, bool ignorePaths)
{
    m_archives[EAK_FOLDER].push_back(new CFolderReader(folder, ignoreCase, ignorePaths));
    return true;
}

const c8* CFileSystem::getWorkingDirectory()
{
    os::getWorkingDirectory(WorkingDirectory, sizeof(WorkingDirectory));
    return WorkingDirectory;
}

// The name is tried as spelt first; only after a failure is it matched ignoring case and with '\'
// as a separator.
bool CFileSystem::changeWorkingDirectoryTo(const c8* newDirectory)
{
    if (!newDirectory)
        return false;
    if (os::changeWorkingDirectory(newDirectory))
        return true;
    const core::stringc onDisk = CDiskPath::resolve(newDirectory, false);
    return !onDisk.empty() && os::changeWorkingDirectory(onDisk.c_str());
}

core::stringc CFileSystem::getAbsolutePath(const core::stringc& fileName) const
{
    c8 resolved[os::MAX_DISK_PATH];
    // A path that cannot be resolved comes back unchanged, so the result is not certain to be
    // absolute.
    return os::getRealPath(fileName.c_str(), resolved, sizeof(resolved)) ? core::stringc(resolved) : fileName;
}

// Both separators count: "a/b\c.txt" gives "a/b", and a bare "c.txt" gives ".".
core::stringc CFileSystem::getFileDir(const core::stringc& fileName) const
{
    const s32 separator = lastSeparator(fileName);
    return separator < 0 ? core::stringc(".") : fileName.subString(0, separator);
}

core::stringc CFileSystem::getFileBasename(const core::stringc& fileName, bool keepExtension) const
{
    core::stringc name = fileName.subString(lastSeparator(fileName) + 1, s32(fileName.size()));
    // The folder is cut off first, so a dot in a folder name is not taken for the extension. Only
    // the last dot counts: "ui/menu.tar.gz" gives "menu.tar" without its extension.
    const s32 dot = keepExtension ? -1 : name.findLast('.');
    return dot < 0 ? name : name.subString(0, dot);
}

IXMLReader* CFileSystem::createXMLReader(const c8* fileName)
{
    return readWith(fileName, &io::createXMLReader);
}

IXMLReader* CFileSystem::createXMLReader(IReadFile* file)
{
    return io::createXMLReader(file);
}

IXMLReaderUTF8* CFileSystem::createXMLReaderUTF8(const c8* fileName)
{
    return readWith(fileName, &io::createXMLReaderUTF8);
}

IXMLReaderUTF8* CFileSystem::createXMLReaderUTF8(IReadFile* file)
{
    return io::createXMLReaderUTF8(file);
}

IXMLWriter* CFileSystem::createXMLWriter(const c8* fileName)
{
    IWriteFile* file = createAndWriteFile(fileName);
    if (!file)
        return nullptr;
    IXMLWriter* writer = io::createXMLWriter(file);
    file->drop();
    return writer;
}

IXMLWriter* CFileSystem::createXMLWriter(IWriteFile* file)
{
    return io::createXMLWriter(file);
}

// The local reference is dropped after create has returned, so a reader that needs the file later
// must hold a reference of its own.
template <class Reader>
Reader* CFileSystem::readWith(const c8* fileName, Reader* (*create)(IReadFile*))
{
    IReadFile* file = createAndOpenFile(fileName);
    if (!file)
        return nullptr;
    Reader* reader = create(file);
    file->drop();
    return reader;
}

IFileList* CFileSystem::createFileList()
{
    // The list copies the path into its own strings, so reuse of the shared buffer does not affect
    // it.
    return new CFileList(getWorkingDirectory());
}

// Follows the search order of createAndOpenFile, but asks the archives for their index only,
// without opening the entry. On disk, existing means that the file can be opened for reading.
bool CFileSystem::existFile(const c8* fileName) const
{
    if (!fileName)
        return false;
    for (const core::array<IFileArchive*>& list : m_archives)
        for (u32 i = 0; i < list.size(); ++i)
            if (list[i]->findFile(fileName) >= 0)
                return true;
    std::FILE* file = open(fileName, "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

} // namespace io
} // namespace engine
