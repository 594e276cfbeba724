#pragma once
// The OpenAL side of a music player's sound: an output device of its own
// with a context current on the calling thread only, for the length of each
// call (ALC_EXT_thread_local_context, so the sound engine's context stays
// current on the main thread), one source and a queue of four buffers that
// `feed` keeps filled from the song file. The device is the default output
// device, played live, or one beside a clocked device, mixed with the
// game's sounds by its clock. Songs sound as stereo (a mono song on both
// sides), so that their samples reach a stereo mix at their own level.
//
// Used by one thread at a time: the SongOutput's thread, or the main thread
// when a clocked device mixes songs.

#include "platform/music/SongFile.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class ClockedAudioDevice;

class SongStream
{
public:
    static constexpr int BUFFERS = 4;
    static constexpr size_t BUFFER_FRAMES = 8192;

    SongStream();
    ~SongStream();
    SongStream(const SongStream&) = delete;
    SongStream& operator=(const SongStream&) = delete;

    // The default output device; false, with the reason in error, when there
    // is none or it has no context for this stream.
    bool open(std::string& error);
    // A device beside the clock's, which runs `feed` before each piece it
    // mixes; false, with the reason in error, as above. The clock must
    // outlive the stream.
    bool open(ClockedAudioDevice& clock, std::function<void()> feed, std::string& error);
    // Loads the file and queues its first buffers, playing unless paused;
    // false, with the reason in error, when it cannot be played.
    bool start(const std::string& path, bool paused, std::string& error);
    void setPaused(bool paused);
    // Silence, nothing loaded.
    void stop();
    // Refills the buffers played; true once a loaded song has played out.
    bool feed();

private:
    // The context, source and buffers on the device just opened.
    bool attach(const ALCint* attributes, std::string& error);
    // Fills and queues one buffer; false at the end of the file.
    bool queue(ALuint buffer);
    void unload();
    void close();

    ClockedAudioDevice* m_clock = nullptr; // the device is beside its
    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    ALuint m_source = 0;
    ALuint m_buffers[BUFFERS] = {};
    SongFile m_file;
    std::vector<int16_t> m_samples;
    bool m_loaded = false;
    bool m_fileEnded = false;
    bool m_paused = false;
};

} // namespace platform
