#pragma once
// The game's view of the platform file system: the application folder, the
// game data folder and the folder of save files.

#include "IO/FileSystem/IFileStream.h"

class FileSystemBase
{
public:
    virtual ~FileSystemBase() = default;
    virtual const char* getRootPath() = 0;
    virtual const char* getResourcesPath() = 0;
    // Destroys the handle, closing its file, and clears the pointer.
    virtual void closeFile(IFileStream*& handle) = 0;
    // Handles on folder + name, or null; the caller closes them with closeFile.
    virtual IFileStream* openFile(const char* name) = 0;
    virtual IFileStream* openResource(const char* name) = 0;
    // Opens for update, creating an empty file when there is none.
    virtual IFileStream* openSavefile(const char* name) = 0;
    // Whether the file at path a was modified after the one at path b.
    virtual bool isFileNewerThan(const char* a, const char* b) const = 0;
};
