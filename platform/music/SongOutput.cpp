/*
 * Requests travel one way and the end of a song the other. The owner's calls change one shared
 * record under the mutex, so just the latest state counts, and whoever drives the stream copies
 * that record each turn and compares it with what it last applied. An end comes back as a song
 * number and a write to the eventfd, which wakes the run loop to call the owner. With a clocked
 * device the turns come from its mixing; otherwise a thread takes them.
 */
#include "platform/music/SongOutput.h"

#include "platform/runloop/RunLoop.h"
#include "platform/sound/ClockedAudioDevice.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace platform {

namespace {

// How often the thread looks at the source's queue: the four buffers hold
// at least 0.17 s (8192 frames at 192 kHz), so a turn every 20 ms refills
// them long before they run dry.
constexpr std::chrono::milliseconds FEED_INTERVAL(20);

} // namespace

SongOutput::SongOutput(RunLoop& loop, std::function<void()> songEnded)
    : m_loop(loop), m_songEnded(std::move(songEnded)), m_event(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    // Clocked, the clock's mixing turns the stream before each piece, so
    // what is asked takes effect at the first sample it mixes after.
    if (ClockedAudioDevice* clock = ClockedAudioDevice::Installed()) {
        m_sounding = openStream(clock);
    } else {
        m_thread = std::thread([this] { run(); });
    }
    m_loop.addSource(this);
}

SongOutput::~SongOutput()
{
    m_loop.removeSource(this);
    if (m_thread.joinable()) {
        ask([](Wanted& wanted) { wanted.quit = true; });
        m_thread.join();
    }
    // Closed after the join, since a last turn of the thread may still write to it in signalEnd.
    if (m_event >= 0)
        ::close(m_event);
}

short SongOutput::pollEvents() const
{
    return POLLIN;
}

void SongOutput::ask(const std::function<void(Wanted&)>& change)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        change(m_wanted);
        m_hasChange = true;
    }
    m_changed.notify_one();
}

void SongOutput::play(const std::string& path, bool paused)
{
    ask([&](Wanted& wanted) {
        // A new number even for the same path, so that asking for it again restarts the song.
        ++wanted.song;
        wanted.path = path;
        wanted.paused = paused;
    });
}

void SongOutput::setPaused(bool paused)
{
    ask([paused](Wanted& wanted) { wanted.paused = paused; });
}

void SongOutput::stop()
{
    ask([](Wanted& wanted) {
        ++wanted.song;
        wanted.path.clear();
    });
}

void SongOutput::progress(short revents, double)
{
    if (!(revents & POLLIN))
        return;
    uint64_t count = 0;
    // The read sets the eventfd's count back to zero, so two ends signalled before this turn
    // arrive as one.
    if (::read(m_event, &count, sizeof count) != sizeof count)
        return;
    // Decided under the lock but acted on after it, since the owner may call play from the
    // callback and ask takes the same mutex. If song 3 ended while song 4 was being asked for, 3
    // differs from 4 and nothing is called.
    bool ended = false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        ended = m_endedSong == m_wanted.song && !m_wanted.path.empty();
    }
    // An end of a song since replaced is stale; the owner may destroy this.
    if (ended)
        m_songEnded();
}

void SongOutput::signalEnd(uint64_t song)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_endedSong = song;
    }
    const uint64_t one = 1;
    if (::write(m_event, &one, sizeof one) != sizeof one)
        std::fprintf(stderr, "music: the end of a song cannot be signalled\n");
}

bool SongOutput::openStream(ClockedAudioDevice* clock)
{
    std::string error;
    const bool opened = clock ? m_stream.open(
                                    *clock, [this] { turn(); }, error)
                              : m_stream.open(error);
    if (!opened)
        std::fprintf(stderr, "music: %s; songs play silent\n", error.c_str());
    return opened;
}

void SongOutput::run()
{
    m_sounding = openStream(nullptr);
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait_for(lock, FEED_INTERVAL, [this] { return m_hasChange; });
            if (m_wanted.quit)
                return;
        }
        turn();
    }
}

void SongOutput::turn()
{
    Wanted wanted;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Cleared in the same lock as the copy: a change that comes later sets it again and ends
        // the next wait at once.
        m_hasChange = false;
        wanted = m_wanted;
    }
    if (!m_sounding)
        return;
    std::string error;
    if (wanted.song != m_playing.song) {
        if (wanted.path.empty()) {
            m_stream.stop();
        } else if (m_stream.start(wanted.path, wanted.paused, error)) {
            std::printf("music: playing %s\n", wanted.path.c_str());
            std::fflush(stdout);
        } else {
            std::fprintf(stderr, "music: %s cannot be played: %s\n", wanted.path.c_str(), error.c_str());
            signalEnd(wanted.song);
        }
    } else if (wanted.paused != m_playing.paused) {
        m_stream.setPaused(wanted.paused);
    }
    // Recorded even when the start failed, so that a bad file is not tried again on each turn.
    // Nothing is loaded then, so feed returns false and the end is signalled once.
    m_playing = wanted;
    if (m_stream.feed())
        signalEnd(m_playing.song);
}

} // namespace platform
