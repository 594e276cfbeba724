/*
 * Finds the desktop's music folder and turns the song files below it into library entries. scan()
 * first lists the matching relative paths, then opens each in turn, reads its tags and length and
 * offers it to the library. Paths stay relative to the root until a file is opened, because the
 * persistent id is hashed from the relative form.
 */
#include "platform/music/MusicFolder.h"

#include "os/DiskEntry.h"
#include "platform/log/Log.h"
#include "platform/music/MusicLibrary.h"
#include "platform/music/SongFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace platform {

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// XDG_MUSIC_DIR="$HOME/..." of user-dirs.dirs, the home put in; "" when the
// file names none, "$HOME" itself when it names the home (which means none).
std::string UserDirsMusic(const std::string& home)
{
    std::string config = Environment("XDG_CONFIG_HOME");
    if (config.empty())
        config = home + "/.config";
    std::ifstream dirs(config + "/user-dirs.dirs");
    const std::string key = "XDG_MUSIC_DIR=\"";
    for (std::string line; std::getline(dirs, line);) {
        // The size check makes sure that the final quote is not the opening one of the key, which
        // would make the length below wrap around.
        if (line.compare(0, key.size(), key) != 0 || line.size() < key.size() + 1 || line.back() != '"')
            continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // With the home /home/u, "$HOME/Tunes/" ends up as /home/u/Tunes.
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        // Trailing slashes go so that "$HOME/" equals the home in defaultFolder(); a lone "/"
        // stays.
        while (value.size() > 1 && value.back() == '/')
            value.pop_back();
        return value;
    }
    return "";
}

// FNV-1a, 64 bits.
uint64_t PathId(const std::string& path)
{
    uint64_t hash = 14695981039346656037ull;
    // Unsigned, so that bytes above 127 are not sign-extended into the upper bits of the hash.
    for (unsigned char c : path) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The relative paths of the song files below folder + inside, in name
// order, hidden entries left out.
void ListSongFiles(const std::string& folder, const std::string& inside, int depth, std::vector<std::string>& paths)
{
    std::vector<std::string> names;
    engine::os::visitFolder((folder + inside).c_str(), [&names](const char* name) {
        if (name[0] != '.')
            names.push_back(name);
        return true;
    });
    // The order decides both the library's order and which songs fit under MAX_SONGS.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string relative = inside + name;
        const engine::os::E_DISK_ENTRY entry = engine::os::getDiskEntry((folder + relative).c_str());
        // The root is depth 1, so folders are entered down to depth 8 and those below are ignored.
        if (entry == engine::os::EDE_FOLDER && depth < MusicFolder::MAX_DEPTH)
            ListSongFiles(folder, relative + "/", depth + 1, paths);
        else if (entry == engine::os::EDE_FILE && SongFile::isSongFileName(name))
            paths.push_back(relative);
    }
}

std::string FileTitle(const std::string& relative)
{
    const size_t slash = relative.rfind('/');
    const std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
    // Only the last extension goes: "Live/01.Intro.flac" gives "01.Intro".
    return name.substr(0, name.rfind('.'));
}

} // namespace

std::string MusicFolder::defaultFolder()
{
    const std::string home = Environment("HOME");
    if (home.empty())
        return "";
    const std::string named = UserDirsMusic(home);
    if (named == home)
        return "";
    return named.empty() ? home + "/Music" : named;
}

MusicFolder::ScanResult MusicFolder::scan(const std::string& folder, MusicLibrary& library)
{
    ScanResult result;
    const std::string root = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::vector<std::string> paths;
    ListSongFiles(root, "", 1, paths);
    SongFile file;
    for (const std::string& relative : paths) {
        // Only added songs count, and the test comes before the next file is opened, so a folder
        // of exactly MAX_SONGS songs gives no warning.
        if (result.songs == MAX_SONGS) {
            Log::write(LogLevel::Warning, "music folder %s: more than %d songs; the rest are left out", root.c_str(),
                       MAX_SONGS);
            break;
        }
        std::string error;
        if (!file.open(root + relative, error)) {
            Log::write(LogLevel::Warning, "music folder: %s%s skipped: %s", root.c_str(), relative.c_str(),
                       error.c_str());
            ++result.skipped;
            continue;
        }
        MediaItem song;
        song.persistentId = PathId(relative);
        song.title = file.title().empty() ? FileTitle(relative) : file.title();
        song.artist = file.artist();
        song.album = file.album();
        song.path = root + relative;
        song.duration = file.seconds();
        // A song refused because its id is already in the library counts as neither added nor
        // skipped, nor towards MAX_SONGS.
        if (library.addSong(std::move(song)))
            ++result.songs;
    }
    return result;
}

} // namespace platform
