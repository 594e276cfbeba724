#pragma once
// The engine's files: opened from the registered archives first, then from
// disk relative to the working directory.

#include "core/string.h"
#include "io/IFileList.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "io/IXMLReader.h"
#include "io/IXMLWriter.h"

namespace engine {
namespace io {

class IFileSystem : public virtual IReferenceCounted
{
public:
    // Every creating operation returns null when the file does not open;
    // the caller holds the one reference of what it gets.
    virtual IReadFile* createAndOpenFile(const c8* fileName) = 0;
    // Null when memory is null; see io::createMemoryReadFile for ownership.
    virtual IReadFile* createMemoryReadFile(void* memory, s32 length, const c8* fileName,
                                            bool deleteMemoryWhenDropped = false) = 0;
    virtual IWriteFile* createAndWriteFile(const c8* fileName, bool append = false) = 0;

    // Archives are asked in the order zip, pak, folder, each kind in the
    // order added. False when the archive does not open or is corrupt.
    virtual bool addZipFileArchive(const c8* fileName, bool ignoreCase = true, bool ignorePaths = true) = 0;
    virtual bool addFolderFileArchive(const c8* folder, bool ignoreCase = true, bool ignorePaths = true) = 0;
    virtual bool addPakFileArchive(const c8* fileName, bool ignoreCase = true, bool ignorePaths = true) = 0;

    virtual const c8* getWorkingDirectory() = 0;
    virtual bool changeWorkingDirectoryTo(const c8* newDirectory) = 0;
    // The resolved path, or the path unchanged when it does not resolve.
    virtual core::stringc getAbsolutePath(const core::stringc& fileName) const = 0;
    // The part before the last '/' or '\', "." when there is none.
    virtual core::stringc getFileDir(const core::stringc& fileName) const = 0;
    // The part after the last '/' or '\', without its extension unless kept.
    virtual core::stringc getFileBasename(const core::stringc& fileName, bool keepExtension = true) const = 0;

    virtual IFileList* createFileList() = 0;

    // XML readers and writers over a named or an open file; null when the
    // file does not open or cannot be read. A reader reads the whole file at
    // creation and keeps no reference to it; a writer grabs its file.
    virtual IXMLReader* createXMLReader(const c8* fileName) = 0;
    virtual IXMLReader* createXMLReader(IReadFile* file) = 0;
    virtual IXMLReaderUTF8* createXMLReaderUTF8(const c8* fileName) = 0;
    virtual IXMLReaderUTF8* createXMLReaderUTF8(IReadFile* file) = 0;
    virtual IXMLWriter* createXMLWriter(const c8* fileName) = 0;
    virtual IXMLWriter* createXMLWriter(IWriteFile* file) = 0;

    virtual bool existFile(const c8* fileName) const = 0;
    virtual bool existFile(const core::stringc& fileName) const = 0;
};

} // namespace io
} // namespace engine
