/*
 * Holds the songs with a set of their ids, and fills itself from tab-separated text. readText()
 * cuts the text into lines and hands those that are neither blank nor comments to readLine(),
 * which checks the fields and ends in addSong(), the one place where songs enter. The id set and
 * the song list must change together, as they do in addSong() and clear().
 */
#include "platform/music/MusicLibrary.h"

#include <cstring>
#include <memory>

namespace platform {

namespace {

// The line's tab-separated fields.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    // Empty fields are kept: three tabs, two of them adjacent, can give "7", "Ana", "" and "Live".
    for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

// Decimal digits only, at most 2^64 - 1.
bool ParseId(const std::string& text, uint64_t& id)
{
    if (text.empty())
        return false;
    id = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, so nothing wraps: after 1844674407370955161 a digit 5 passes
        // and gives 2^64 - 1, while a 6 is refused.
        if (id > (UINT64_MAX - digit) / 10)
            return false;
        id = id * 10 + digit;
    }
    return true;
}

} // namespace

MusicLibrary& MusicLibrary::defaultLibrary()
{
    static MusicLibrary s_library;
    return s_library;
}

bool MusicLibrary::addSong(MediaItem song)
{
    // insert() both tests the id and records it.
    if (!m_ids.insert(song.persistentId).second)
        return false;
    m_songs.push_back(std::make_shared<const MediaItem>(std::move(song)));
    return true;
}

void MusicLibrary::clear()
{
    m_songs.clear();
    m_ids.clear();
    // This also takes the run loop from both players, so setRunLoop() must be called again before
    // they can sound.
    m_applicationPlayer.reset();
    m_devicePlayer.reset();
}

void MusicLibrary::setRunLoop(RunLoop* loop)
{
    m_applicationPlayer.setRunLoop(loop);
    m_devicePlayer.setRunLoop(loop);
}

std::string MusicLibrary::readLine(const std::string& line)
{
    if (line.size() > MAX_LINE_BYTES)
        return "longer than " + std::to_string(MAX_LINE_BYTES) + " bytes";
    const std::vector<std::string> fields = SplitFields(line);
    if (fields.size() < 3 || fields.size() > 5)
        return "not \"id, artist, title[, album[, playlist]]\" separated by tabs";
    MediaItem song;
    if (!ParseId(fields[0], song.persistentId))
        return "the id \"" + fields[0] + "\" is no decimal number of 64 bits";
    song.artist = fields[1];
    song.title = fields[2];
    if (fields.size() > 3)
        song.album = fields[3];
    if (fields.size() > 4)
        song.playlist = fields[4];
    if (!addSong(std::move(song)))
        return "the id " + fields[0] + " is used twice";
    return "";
}

MusicLibrary::ReadResult MusicLibrary::readText(const char* text, size_t size)
{
    ReadResult result;
    size_t start = 0;
    // Skipped lines count too, so the number in an error matches the line in the text.
    for (int number = 1; start < size; ++number) {
        const char* end = static_cast<const char*>(std::memchr(text + start, '\n', size - start));
        const size_t length = end ? static_cast<size_t>(end - (text + start)) : size - start;
        std::string line(text + start, length);
        // After a last line without a newline this passes size by one, which ends the loop.
        start += length + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::string error = readLine(line);
        if (!error.empty()) {
            result.error = "line " + std::to_string(number) + ": " + error;
            break;
        }
        ++result.songs;
    }
    return result;
}

} // namespace platform
