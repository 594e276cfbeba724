/*
 * Wraps one libsndfile handle for reading. open() checks the file before storing the handle and
 * its format, so the members describe either an accepted song or, after close() or a failed
 * open(), nothing. Tags and samples are read through the handle, and without one they come back
 * empty.
 */
#include "platform/music/SongFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>

namespace platform {

SongFile::~SongFile()
{
    close();
}

bool SongFile::isSongFileName(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string extension = name.substr(dot + 1);
    // tolower() is undefined for negative values other than EOF, hence the unsigned parameter.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "wav" || extension == "flac" || extension == "ogg" || extension == "oga";
}

bool SongFile::open(const std::string& path, std::string& error)
{
    close();
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // Without a handle, libsndfile reports the error of the last failed open.
        error = sf_strerror(nullptr);
        return false;
    }
    // The error text doubles as the verdict: it ends up empty only if no check fails, whatever the
    // caller passed in.
    if (info.frames <= 0)
        error = "holds no sound";
    else if (info.channels < 1 || info.channels > 2)
        error = std::to_string(info.channels) + " channels; a song has one or two";
    else if (info.samplerate < 8000 || info.samplerate > 192000)
        error = "a rate of " + std::to_string(info.samplerate) + " Hz";
    else
        error.clear();
    if (!error.empty()) {
        sf_close(file);
        return false;
    }
    m_file = file;
    m_channels = info.channels;
    m_rate = info.samplerate;
    m_frames = info.frames;
    return true;
}

void SongFile::close()
{
    if (m_file)
        sf_close(m_file);
    m_file = nullptr;
    m_channels = m_rate = 0;
    m_frames = 0;
}

std::string SongFile::tag(int kind) const
{
    const char* text = m_file ? sf_get_string(m_file, kind) : nullptr;
    return text ? text : "";
}

std::string SongFile::title() const
{
    return tag(SF_STR_TITLE);
}

std::string SongFile::artist() const
{
    return tag(SF_STR_ARTIST);
}

std::string SongFile::album() const
{
    return tag(SF_STR_ALBUM);
}

size_t SongFile::read(int16_t* samples, size_t frames)
{
    if (!m_file)
        return 0;
    // Counts frames, not samples: 1024 stereo frames need room for 2048 values.
    const sf_count_t read = sf_readf_short(m_file, samples, static_cast<sf_count_t>(frames));
    return read > 0 ? static_cast<size_t>(read) : 0;
}

} // namespace platform
