// MusicPlayer: the master playlist and its file.
#include "IO/Audio/MusicPlayer.h"

#include "Core/Logs.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "IO/FileSystem/PlatformFile.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <strings.h>

namespace {

// The longest line the game writes is a 20-digit id and a 255-byte text.
constexpr size_t kMaxLineBytes = 4096;

std::string PlaylistPath()
{
    return FileSystemIPhone::getDocumentsPath() + MusicPlayer::kPlaylistFile;
}

// The decimal digits at the start of text; false when they pass 64 bits.
bool ReadId(const std::string& text, unsigned long long& id)
{
    // Text without a leading digit gives 0 and true, so the caller has to check for digits first.
    id = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        const unsigned digit = static_cast<unsigned>(c - '0');
        // Tests before multiplying, as the product could wrap. With id 1844674407370955161, a next
        // digit of 5 reaches exactly the 64-bit maximum and passes, while 6 is refused.
        if (id > (~0ULL - digit) / 10)
            return false;
        id = id * 10 + digit;
    }
    return true;
}

// Calls onLine(line, number) for every line of the file, without its
// newline, until it returns false; false when a line passes kMaxLineBytes.
template <class OnLine>
bool ForEachLine(std::FILE* file, OnLine onLine)
{
    // Lives outside the read loop, so a line that straddles two chunks is put together whole.
    std::string line;
    int number = 1;
    char chunk[4096];
    size_t read;
    while ((read = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        for (size_t at = 0; at < read; ++at) {
            if (chunk[at] != '\n') {
                line += chunk[at];
                // Checked after every byte, so a file without newlines cannot grow the string past
                // the limit by more than one byte; a line of exactly 4096 bytes still passes.
                if (line.size() > kMaxLineBytes)
                    return false;
                continue;
            }
            // A stop asked for by onLine still returns true; false is kept for the overlong line,
            // which the caller reports itself.
            if (!onLine(line, number++))
                return true;
            line.clear();
        }
    }
    // The last line may lack its newline and is delivered all the same.
    if (!line.empty())
        onLine(line, number);
    return true;
}

} // namespace

int MusicPlayer::GetTrackIndex(unsigned long long id) const
{
    const auto found =
        std::find_if(m_tracks.begin(), m_tracks.end(), [id](const auto& track) { return track.first == id; });
    return found == m_tracks.end() ? -1 : static_cast<int>(found - m_tracks.begin());
}

const char* MusicPlayer::GetTrackName(int position) const
{
    if (position < 0 || position >= GetNbOfTrack())
        return nullptr;
    return m_tracks[static_cast<size_t>(position)].second.c_str();
}

unsigned long long MusicPlayer::GetTrackId(int position) const
{
    if (position < 0 || position >= GetNbOfTrack())
        return 0;
    return m_tracks[static_cast<size_t>(position)].first;
}

bool MusicPlayer::AddTrack(unsigned long long id, const char* text)
{
    if (ContainsTrack(id))
        return false;
    m_tracks.emplace_back(id, text ? text : "");
    // m_ids must change together with m_tracks, as ContainsTrack looks only at m_ids.
    m_ids.insert(id);
    return true;
}

bool MusicPlayer::RemoveTrack(const char* text)
{
    // A null text matches no track and ends as position -1, which the overload by position
    // refuses.
    const auto found = std::find_if(m_tracks.begin(), m_tracks.end(), [text](const auto& track) {
        return text && strcasecmp(track.second.c_str(), text) == 0;
    });
    return RemoveTrack(found == m_tracks.end() ? -1 : static_cast<int>(found - m_tracks.begin()));
}

bool MusicPlayer::RemoveTrack(int position)
{
    if (position < 0 || position >= GetNbOfTrack())
        return false;
    const auto track = m_tracks.begin() + position;
    // Erasing through an iterator removes one copy of the id. Erasing by value would remove all
    // copies, and ContainsTrack would then deny a repeated track that is still listed. It also has
    // to happen before the track itself is erased, because the id is read from it.
    m_ids.erase(m_ids.find(track->first));
    m_tracks.erase(track);
    return true;
}

bool MusicPlayer::RemoveTrack(unsigned long long id)
{
    // The set answers first, so an absent id costs no scan; the int index then picks the overload
    // by position.
    return ContainsTrack(id) && RemoveTrack(GetTrackIndex(id));
}

// Writes id and text with nothing between them, since the text brings its own dot: id 42 with text
// ".Song" becomes "42.Song".
bool MusicPlayer::Save() const
{
    std::string content;
    for (const auto& [id, text] : m_tracks) {
        char number[24];
        std::snprintf(number, sizeof number, "%llu", id);
        content += number;
        // One track, one line, whatever its text holds.
        std::string line = text;
        // A newline inside a text would split the track in two, and the second half could end the
        // next load as a damaged line.
        std::replace(line.begin(), line.end(), '\n', ' ');
        content += line;
        content += '\n';
    }
    const std::string path = PlaylistPath();
    if (PlatformFile::writeAtomically(path.c_str(), content.data(), content.size()))
        return true;
    Logs::errorf("the master playlist cannot be written to \"%s\"; the previous file is kept", path.c_str());
    return false;
}

void MusicPlayer::Load()
{
    // Cleared before the file is opened, so a file that cannot be opened leaves an empty playlist,
    // without a log entry.
    m_tracks.clear();
    m_ids.clear();
    const std::string path = PlaylistPath();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(PlatformFile::openRegular(path.c_str(), "rb"), std::fclose);
    if (!file)
        return;
    const bool whole =
        ForEachLine(file.get(), [this](const std::string& line, int number) { return ReadPlaylistLine(line, number); });
    if (!whole)
        Logs::errorf("\"%s\": a line is longer than %zu bytes; the tracks after it are dropped", path.c_str(),
                     kMaxLineBytes);
    // fread stops the same way at the end of the file and on an error; only ferror tells them
    // apart.
    if (std::ferror(file.get()))
        Logs::errorf("\"%s\" cannot be read to its end; %d tracks read", path.c_str(), GetNbOfTrack());
}

bool MusicPlayer::ReadPlaylistLine(const std::string& line, int number)
{
    if (line.empty())
        return true;
    // The game writes each track as its id in decimal and its text, which
    // begins with a dot; anything else is damage, not a track.
    const size_t dot = line.find_first_not_of("0123456789");
    // Refuses a line with no digits in front (dot is 0), one of digits alone (npos), and one whose
    // first other character is not a dot. "42.Song" passes with dot at 2.
    if (dot == 0 || dot == std::string::npos || line[dot] != '.') {
        Logs::errorf("\"%s\" line %d: it does not begin with an id and a '.'; the tracks from there on are dropped",
                     kPlaylistFile, number);
        return false;
    }
    unsigned long long id = 0;
    if (!ReadId(line, id)) {
        Logs::errorf("\"%s\" line %d: the id passes 64 bits; the tracks from there on are dropped", kPlaylistFile,
                     number);
        return false;
    }
    // The text keeps its dot, so Save writes the line back in the same form. Unlike AddTrack, this
    // accepts an id that is already listed.
    m_tracks.emplace_back(id, line.substr(dot));
    m_ids.insert(id);
    return true;
}
