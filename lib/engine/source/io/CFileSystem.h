#pragma once
// The engine file system over the C library and POSIX.

#include "core/array.h"
#include "io/IFileArchive.h"
#include "io/IFileSystem.h"

#include <cstdio>

namespace engine {
namespace io {

class CFileSystem : public IFileSystem
{
public:
    ~CFileSystem() override;

    IReadFile* createAndOpenFile(const c8* fileName) override;
    IReadFile* createMemoryReadFile(void* memory, s32 length, const c8* fileName,
                                    bool deleteMemoryWhenDropped = false) override;
    IWriteFile* createAndWriteFile(const c8* fileName, bool append = false) override;

    bool addZipFileArchive(const c8* fileName, bool ignoreCase = true, bool ignorePaths = true) override;
    bool addFolderFileArchive(const c8* folder, bool ignoreCase = true, bool ignorePaths = true) override;
    bool addPakFileArchive(const c8* fileName, bool ignoreCase = true, bool ignorePaths = true) override;

    const c8* getWorkingDirectory() override;
    bool changeWorkingDirectoryTo(const c8* newDirectory) override;
    core::stringc getAbsolutePath(const core::stringc& fileName) const override;
    core::stringc getFileDir(const core::stringc& fileName) const override;
    core::stringc getFileBasename(const core::stringc& fileName, bool keepExtension = true) const override;

    IFileList* createFileList() override;

    IXMLReader* createXMLReader(const c8* fileName) override;
    IXMLReader* createXMLReader(IReadFile* file) override;
    IXMLReaderUTF8* createXMLReaderUTF8(const c8* fileName) override;
    IXMLReaderUTF8* createXMLReaderUTF8(IReadFile* file) override;
    IXMLWriter* createXMLWriter(const c8* fileName) override;
    IXMLWriter* createXMLWriter(IWriteFile* file) override;

    bool existFile(const c8* fileName) const override;
    bool existFile(const core::stringc& fileName) const override { return existFile(fileName.c_str()); }

    // The one place where the engine opens a plain file. A name that is
    // missing as spelt is looked up ignoring case and with '\' read as '/'.
    static std::FILE* open(const c8* fileName, const c8* mode);

    // Filled by getWorkingDirectory.
    static c8 WorkingDirectory[1024];

private:
    // Opens the named file, makes a reader of it and drops the file.
    template <class Reader>
    Reader* readWith(const c8* fileName, Reader* (*create)(IReadFile*));

    // Opens the archive file (it may lie in an earlier archive) and keeps a
    // reader of it in list when it scans.
    template <class Reader>
    bool addArchive(core::array<IFileArchive*>& list, const c8* fileName, bool ignoreCase, bool ignorePaths);

    // The archive lists, in the order they are asked.
    enum EArchiveKind
    {
        EAK_ZIP,
        EAK_PAK,
        EAK_FOLDER,
        EAK_COUNT
    };
    core::array<IFileArchive*> m_archives[EAK_COUNT];
};

} // namespace io
} // namespace engine
