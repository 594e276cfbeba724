#pragma once
// The platform file system over POSIX. The application folder ("bundle") is
// the folder of the running program unless set; the game data lies in its
// "_packMac" folder; every save file of the game lies in one Documents
// folder, configured once for the process.

#include "IO/FileSystem/FileSystemBase.h"

#include <string>

class FileSystemIPhone : public FileSystemBase
{
public:
    FileSystemIPhone();

    const char* getRootPath() override { return m_rootPath.c_str(); }
    const char* getResourcesPath() override { return m_resourcesPath.c_str(); }
    const char* getSavePath() const { return m_savePath.c_str(); }
    void closeFile(IFileStream*& handle) override;
    IFileStream* openFile(const char* name) override;
    IFileStream* openResource(const char* name) override;
    IFileStream* openSavefile(const char* name) override;
    bool isFileNewerThan(const char* a, const char* b) const override;

    // Process-wide folders, with a trailing "/". Set them before the first
    // file system is made (the program's command line does); null goes back
    // to the default.
    static void setBundlePath(const char* path);
    static const std::string& getBundlePath();
    // The environment's SKATE_DOCUMENTS when set, else the bundle's "../Documents/".
    static void setDocumentsPath(const char* path);
    static const std::string& getDocumentsPath();
    // Creates the Documents folder when missing; false when it cannot exist,
    // is no folder, or cannot be written.
    static bool makeDocumentsFolder();

private:
    class _FileHandle;

    void _getPaths();
    IFileStream* _open(const std::string& dir, const char* name, bool forUpdate);

    std::string m_rootPath;
    std::string m_resourcesPath;
    std::string m_savePath;

    static std::string s_bundlePath;
    static std::string s_documentsPath;
};
