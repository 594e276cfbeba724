#pragma once
// One song file of the music folder, read with libsndfile: its tags, its
// length and its samples as 16-bit PCM. The folder takes the formats whose
// tags libsndfile reads as well as their sound: WAV (its "INFO" list), FLAC
// and Ogg Vorbis (their Vorbis comments); a song has one or two channels.

#include <cstddef>
#include <cstdint>
#include <string>

struct sf_private_tag;

namespace platform {

class SongFile
{
public:
    SongFile() = default;
    ~SongFile();
    SongFile(const SongFile&) = delete;
    SongFile& operator=(const SongFile&) = delete;

    // Whether the file name has the extension of a format the folder takes.
    static bool isSongFileName(const std::string& name);

    // False, with the reason in error, when the file is no song this reads:
    // not a sound file libsndfile knows, empty, over two channels, or a rate
    // outside 8 to 192 kHz. A file open before is closed first.
    bool open(const std::string& path, std::string& error);
    void close();

    int channels() const { return m_channels; }
    int rate() const { return m_rate; }
    int64_t frames() const { return m_frames; }
    double seconds() const { return m_rate ? static_cast<double>(m_frames) / m_rate : 0.0; }
    // The tag's text; "" when the file has none.
    std::string title() const;
    std::string artist() const;
    std::string album() const;

    // Decodes up to `frames` frames of interleaved samples into `samples`;
    // the frames decoded, 0 at the end or on a decoding error.
    size_t read(int16_t* samples, size_t frames);

private:
    std::string tag(int kind) const;

    sf_private_tag* m_file = nullptr;
    int m_channels = 0;
    int m_rate = 0;
    int64_t m_frames = 0;
};

} // namespace platform
