#pragma once
// The "_packMac" folder the generator fills. It writes each game file and
// lists it in the resource registry, in the order written; and it keeps a
// list of every file it wrote (".packgen"), so that a later run may replace
// them. It never writes into a folder holding anything else. A few files
// belong beside the folder, in the bundle folder itself, and the files a
// stand-in catalogue service serves go to the folder "vuv_service" beside it
// (the desktop's photo library and music folder to "photos" and "music");
// those are listed too, and never replace a file the generator did not write.

#include "packkit/RegistryWriter.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

class PackFolder
{
public:
    // The folder "_packMac" inside `bundle`.
    explicit PackFolder(const std::string& bundle);

    // Makes the folder ready: made when missing, emptied of an earlier run's
    // files. False, with the reason in error(), when it cannot be made or
    // holds anything that no run of the generator wrote.
    bool claim();
    // Writes the game file at the relative path and registers it under its
    // constant name; a failed write, or a path added twice, is remembered and
    // reported by finish().
    void add(const std::string& path, const std::vector<uint8_t>& bytes);
    // Adds a copy of a file from outside the project (one a Debian package
    // installs); a source that cannot be read fails the run.
    void copy(const std::string& path, const std::string& source);
    // Reads such a file whole, for the file at path that is made from it;
    // false, with the run failed, when it cannot be read or is empty.
    bool readOutside(const std::string& source, const std::string& path, std::vector<uint8_t>& bytes);
    // Writes one of the few files that belong beside "_packMac" (the
    // overlay's "oconf.bar" and its packs "ovq_str.pak", "ovq_font.pak" and
    // "ovq_res.pak", the logo movie "zlogo.m4v"), unregistered; any other name, or a file of that name
    // the generator did not write, fails the run.
    void addBesidePack(const std::string& name, const std::vector<uint8_t>& bytes);
    // Writes a file of the catalogue service's folder "vuv_service" beside
    // "_packMac" at the relative path, unregistered; a file there that the
    // generator did not write fails the run.
    void addToServiceFolder(const std::string& path, const std::vector<uint8_t>& bytes);
    // Writes a picture of the desktop's photo library "photos" beside
    // "_packMac" (the shell's --photos), unregistered, as the service folder.
    void addToPhotosFolder(const std::string& name, const std::vector<uint8_t>& bytes);
    // Writes a song of the desktop's music folder "music" beside "_packMac"
    // (the shell's --music), unregistered, as the service folder.
    void addToMusicFolder(const std::string& name, const std::vector<uint8_t>& bytes);
    // Fails the run for a reason a family met (the first reason is kept);
    // returns false.
    bool fail(const std::string& message);
    // Writes the registry of every file added; false when any write failed.
    bool finish();

    // The first failure, with the path it concerns.
    const std::string& error() const { return m_error; }

private:
    // The files of the manifest and their folders, with the manifest itself;
    // false when it names a path outside the folder.
    bool readManifest(std::set<std::filesystem::path>& ours);
    bool removeEarlierRun();
    // False when the folder holds a file that ours does not name.
    bool holdsOnly(const std::filesystem::path& folder, const std::set<std::filesystem::path>& ours);
    // Writes a file of one of the folders beside "_packMac".
    void addToFolderBeside(const char* folder, const std::string& path, const std::vector<uint8_t>& bytes);
    // Writes a file listed outside the folder; false when one is there already.
    bool writeOutside(const std::filesystem::path& listed, const std::vector<uint8_t>& bytes);
    bool write(const std::string& path, const std::vector<uint8_t>& bytes);

    std::filesystem::path m_folder;
    std::string m_path; // m_folder with a trailing "/"
    std::string m_error;
    std::ofstream m_manifest;
    std::set<std::string> m_added; // paths given to add()
    packkit::RegistryWriter m_registry;
};
