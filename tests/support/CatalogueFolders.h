/*
 * Points the bundle and documents paths of FileSystemIPhone at two folders in a temporary
 * directory, which tests fill with raw bytes, and routes trace text into one string for the
 * object's lifetime.
 */
#pragma once
// A scratch bundle ("app/_packMac") and Documents ("docs") for the catalogue's
// file tests, entered as the working directory; trace output is collected.

#include "IO/FileSystem/FileSystemIPhone.h"
#include "VUV/VUVTrace.h"
#include "support/ScratchFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct CatalogueFolders
{
    CatalogueFolders() : folder(testsupport::ScratchFolder::Entered)
    {
        std::filesystem::create_directories(folder.file("app/_packMac"));
        std::filesystem::create_directories(folder.file("docs"));
        FileSystemIPhone::setBundlePath(folder.file("app").c_str());
        FileSystemIPhone::setDocumentsPath(folder.file("docs").c_str());
        traced().clear();
        vuv::setTraceSink([](const std::string& text) { traced() += text; });
    }
    ~CatalogueFolders() { vuv::setTraceSink(nullptr); }

    void bundle(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        // Built from the iterator range, so zero bytes in the data are kept.
        folder.write("app/_packMac/" + name, std::string(bytes.begin(), bytes.end()));
    }
    void documents(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        folder.write("docs/" + name, std::string(bytes.begin(), bytes.end()));
    }

    // Static because the sink lambda captures nothing; the text is shared by all instances and
    // outlives them, until the next construction clears it.
    static std::string& traced()
    {
        static std::string text;
        return text;
    }

    testsupport::ScratchFolder folder;
};
