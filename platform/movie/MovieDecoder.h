#pragma once
// The video of a movie file decoded with FFmpeg (libavformat's demuxers,
// libavcodec's decoders, libswscale for the colours; loaded by the first
// open, which fails, saying so, where FFmpeg is missing): frame after frame as
// RGBA rows top to bottom at the movie's own size, with each frame's time.
// The phone plays MPEG-4 and H.264 in MP4 containers; this takes whatever
// FFmpeg decodes. Sound tracks are left alone.

#include <cstdint>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace avlibs {
struct AvLibraries;
}

namespace platform {

class MovieDecoder
{
public:
    // Larger frames are refused: a logo movie needs no more.
    static constexpr int MAX_SIDE = 2048;

    MovieDecoder() = default;
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // False, with the reason in error, when the file is no movie FFmpeg
    // decodes: missing, not a container, no video stream, no decoder for
    // it, or frames of no size or over MAX_SIDE.
    bool open(const std::string& path, std::string& error);

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Decodes the next frame into pixels(); false at the end of the movie,
    // or on a broken frame (error() then says so; "" at a clean end).
    bool nextFrame();
    // The last frame's time from the movie's start, in seconds.
    double frameTime() const { return m_frameTime; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }
    const std::string& error() const { return m_error; }

private:
    void close();
    // A decoded frame waiting in the decoder, converted; false when none.
    bool receiveFrame();

    const avlibs::AvLibraries* m_av = nullptr; // FFmpeg, once a movie was opened
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scale = nullptr;
    int m_stream = -1;
    double m_timeBase = 0.0; // seconds per stream time unit
    int m_width = 0;
    int m_height = 0;
    bool m_flushed = false; // the end of the file was sent to the decoder
    double m_frameTime = 0.0;
    std::vector<uint8_t> m_pixels;
    std::string m_error;
};

} // namespace platform
