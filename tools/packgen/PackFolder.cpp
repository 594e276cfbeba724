#include "PackFolder.h"

#include "packkit/ByteWriter.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* kRegistryFile = "zzzz_mapping.bin";
// The list of written files, inside the folder, and its first line.
constexpr const char* kManifest = ".packgen";
constexpr const char* kManifestHeader = "# Files written by packgen; its next run removes them before writing its own.";

// The only files the generator writes beside the folder. A list naming any
// other file there is refused, so that no list can have a run delete a file
// outside the folder that the generator never writes.
constexpr const char* kBesideFolder[] = { "oconf.bar",   "ovq_str.pak", "ovq_font.pak",
                                          "ovq_res.pak", "ad.png",      "zlogo.m4v" };
// The stand-in catalogue service's folder beside the pack, as the manifest
// names it.
constexpr const char* kServiceFolder = "../vuv_service";
// The desktop's photo library beside the pack (the shell's --photos).
constexpr const char* kPhotosFolder = "../photos";
// The desktop's music folder beside the pack (the shell's --music).
constexpr const char* kMusicFolder = "../music";

// A file beside the folder, as the manifest names it: "../" and its name.
bool IsBesideFolder(const fs::path& path)
{
    if (path.parent_path() != "..")
        return false;
    for (const char* name : kBesideFolder) {
        if (path.filename() == name)
            return true;
    }
    return false;
}

// A path the manifest may name: relative, without "..", inside the folder.
bool IsInsideFolder(const fs::path& path)
{
    if (path.empty() || path.is_absolute())
        return false;
    for (const fs::path& part : path) {
        if (part == "..")
            return false;
    }
    return true;
}

// A file of one of the folders beside the pack, as the manifest names it:
// the folder ("../vuv_service", "../photos") and a path inside it.
bool IsFileOf(const char* folder, const fs::path& path)
{
    auto part = path.begin();
    fs::path inside;
    for (const fs::path& head : fs::path(folder)) {
        if (part == path.end() || *part != head)
            return false;
        ++part;
    }
    for (; part != path.end(); ++part)
        inside /= *part;
    return IsInsideFolder(inside);
}

bool IsServiceFile(const fs::path& path)
{
    return IsFileOf(kServiceFolder, path);
}

bool IsLibraryFile(const fs::path& path)
{
    return IsFileOf(kPhotosFolder, path) || IsFileOf(kMusicFolder, path);
}

// The registry's constant name of a file: its name with every "." made "_"
// ("Player.graphml" is "Player_graphml", the name scripts look up).
std::string ConstantName(const std::string& path)
{
    std::string name = fs::path(path).filename().string();
    for (char& c : name) {
        if (c == '.')
            c = '_';
    }
    return name;
}

} // namespace

PackFolder::PackFolder(const std::string& bundle)
    : m_folder(fs::path(bundle) / "_packMac"), m_path(m_folder.string() + "/")
{
}

bool PackFolder::fail(const std::string& message)
{
    if (m_error.empty())
        m_error = message;
    return false;
}

bool PackFolder::claim()
{
    std::error_code error;
    if (!fs::exists(m_path, error)) {
        if (!fs::create_directories(m_path, error))
            return fail(m_path + ": cannot be made: " + error.message());
    } else if (!fs::is_directory(m_path, error)) {
        return fail(m_path + ": not a folder");
    } else if (!removeEarlierRun()) {
        return false;
    }
    if (!fs::is_empty(m_folder, error))
        return fail(m_path + ": cannot be emptied of an earlier run's files");
    m_manifest.open(m_path + kManifest, std::ios::trunc);
    m_manifest << kManifestHeader << '\n' << std::flush;
    return m_manifest ? true : fail(m_path + kManifest + ": cannot be written");
}

bool PackFolder::readManifest(std::set<fs::path>& ours)
{
    std::ifstream manifest(m_path + kManifest);
    std::string line;
    if (!std::getline(manifest, line) || line != kManifestHeader)
        return true; // none, or not the generator's: nothing is ours
    ours.insert(kManifest);
    while (std::getline(manifest, line)) {
        const fs::path file(line);
        if (IsBesideFolder(file)) {
            ours.insert(file);
            continue;
        }
        if (IsServiceFile(file) || IsLibraryFile(file)) {
            for (fs::path part = file; part.has_parent_path(); part = part.parent_path())
                ours.insert(part);
            continue;
        }
        if (!IsInsideFolder(file))
            return fail(m_path + kManifest + ": names a file outside the folder: " + line);
        for (fs::path part = file; !part.empty(); part = part.parent_path())
            ours.insert(part);
    }
    return true;
}

// Removes an earlier run's files and the folders it made, once sure that the
// folder holds nothing else.
bool PackFolder::removeEarlierRun()
{
    std::set<fs::path> ours;
    if (!readManifest(ours))
        return false;
    std::error_code error;
    if (!holdsOnly(m_folder, ours))
        return false;
    for (const char* beside : { kServiceFolder, kPhotosFolder, kMusicFolder })
        if (fs::exists(m_folder / beside, error) && !holdsOnly(m_folder / beside, ours))
            return false;
    // Deepest first: a folder's files sort after it.
    for (auto it = ours.rbegin(); it != ours.rend(); ++it)
        fs::remove(m_folder / *it, error);
    return true;
}

bool PackFolder::holdsOnly(const fs::path& folder, const std::set<fs::path>& ours)
{
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; it != end; it.increment(error)) {
        if (!ours.count(it->path().lexically_relative(m_folder)))
            return fail(folder.string() + ": holds files that packgen did not write; give an empty or new folder");
    }
    if (error)
        return fail(folder.string() + ": cannot be read: " + error.message());
    return true;
}

bool PackFolder::write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::error_code error;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty())
        fs::create_directories(m_folder / folder, error);
    // Listed before it is written, so that a run that stops half way still
    // names every file it left.
    m_manifest << path << '\n' << std::flush;
    if (!m_manifest)
        return fail(m_path + kManifest + ": cannot be written");
    if (!packkit::ByteWriter::writeFile(m_path + path, bytes))
        return fail(m_path + path + ": cannot be written");
    return true;
}

void PackFolder::add(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (!m_error.empty())
        return;
    // Two families writing one file would leave the registry naming it twice.
    if (!m_added.insert(path).second) {
        fail(m_path + path + ": written by two sample families");
        return;
    }
    if (write(path, bytes))
        m_registry.add(ConstantName(path), path, static_cast<int32_t>(bytes.size()));
}

void PackFolder::copy(const std::string& path, const std::string& source)
{
    std::vector<uint8_t> bytes;
    if (readOutside(source, path, bytes))
        add(path, bytes);
}

bool PackFolder::readOutside(const std::string& source, const std::string& path, std::vector<uint8_t>& bytes)
{
    // Read whole, not a character at a time: the fonts read are megabytes.
    std::ifstream in(source, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    bytes.assign(size > 0 ? size_t(size) : 0, 0);
    in.seekg(0);
    if (bytes.empty() || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return fail(source + ": cannot be read (for " + path + ")");
    return true;
}

void PackFolder::addBesidePack(const std::string& name, const std::vector<uint8_t>& bytes)
{
    if (!m_error.empty())
        return;
    const fs::path listed = fs::path("..") / name;
    if (!IsBesideFolder(listed) || name.find('/') != std::string::npos) {
        fail(name + ": not a file the generator writes beside the pack");
        return;
    }
    writeOutside(listed, bytes);
}

void PackFolder::addToServiceFolder(const std::string& path, const std::vector<uint8_t>& bytes)
{
    addToFolderBeside(kServiceFolder, path, bytes);
}

void PackFolder::addToPhotosFolder(const std::string& name, const std::vector<uint8_t>& bytes)
{
    addToFolderBeside(kPhotosFolder, name, bytes);
}

void PackFolder::addToMusicFolder(const std::string& name, const std::vector<uint8_t>& bytes)
{
    addToFolderBeside(kMusicFolder, name, bytes);
}

void PackFolder::addToFolderBeside(const char* folder, const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (!m_error.empty())
        return;
    const fs::path listed = fs::path(folder) / path;
    if (!IsFileOf(folder, listed)) {
        fail(path + ": not a path inside the folder " + fs::path(folder).filename().string());
        return;
    }
    writeOutside(listed, bytes);
}

bool PackFolder::writeOutside(const fs::path& listed, const std::vector<uint8_t>& bytes)
{
    if (!m_added.insert(listed.string()).second)
        return fail(m_path + listed.string() + ": written by two sample families");
    std::error_code error;
    if (fs::exists(m_folder / listed, error))
        return fail((m_folder / listed).lexically_normal().string() + ": exists, and packgen did not write it");
    return write(listed.string(), bytes);
}

bool PackFolder::finish()
{
    if (m_error.empty())
        write(kRegistryFile, m_registry.bytes());
    m_manifest.close();
    return m_error.empty();
}
