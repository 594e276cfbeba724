#pragma once
// The sound of a music player: it plays one song file at a time through an
// OpenAL output device of its own (SongStream). Live, the device is the
// default one (the game's sound engine has another), and a thread of its own
// opens it, decodes the song (SongFile) and keeps the source's queue of
// buffers filled, so no frame of the game decodes or reads a file. While a
// clocked device is the platform's (a fixed-time run), the device is one
// beside it, mixed into the same samples and recording as the game's
// sounds: the clock's mixing, on the main thread, starts, pauses, stops and
// feeds the song before each piece it mixes, so the song moves by the
// clock. The end of a
// song reaches the owner on the main thread: it is signalled through an
// eventfd that the run loop polls, and `progress` calls the owner back for
// the song last asked for only.
//
// Without an output device songs play silent and never end; a file that
// cannot be played ends at once. Both are logged.

#include "platform/music/SongStream.h"
#include "platform/runloop/RunLoopSource.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class ClockedAudioDevice;
class RunLoop;

class SongOutput : public RunLoopSource
{
public:
    // songEnded runs on the main thread, from the loop's turn.
    SongOutput(RunLoop& loop, std::function<void()> songEnded);
    ~SongOutput() override;
    SongOutput(const SongOutput&) = delete;
    SongOutput& operator=(const SongOutput&) = delete;

    // The file from its beginning, held paused when asked.
    void play(const std::string& path, bool paused);
    void setPaused(bool paused);
    // Silence, nothing loaded.
    void stop();

    int pollDescriptor() const override { return m_event; }
    short pollEvents() const override;
    void progress(short revents, double now) override;

private:
    // What the main thread asks for; `song` counts the songs asked for.
    struct Wanted
    {
        uint64_t song = 0;
        std::string path;
        bool paused = false;
        bool quit = false;
    };

    void ask(const std::function<void(Wanted&)>& change);
    // The thread's body, live.
    void run();
    // Opens the stream's device; false when songs play silent.
    bool openStream(ClockedAudioDevice* clock);
    // Brings the stream to the song wanted and feeds it.
    void turn();
    // Called by whoever drives the stream when song `song` has ended.
    void signalEnd(uint64_t song);

    RunLoop& m_loop;
    std::function<void()> m_songEnded;
    int m_event = -1;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Wanted m_wanted; // under m_mutex
    bool m_hasChange = false; // under m_mutex
    uint64_t m_endedSong = 0; // under m_mutex
    // Driven by the thread, or by the clock's mixing on the main thread.
    SongStream m_stream;
    bool m_sounding = false;
    Wanted m_playing;
    std::thread m_thread;
};

} // namespace platform
