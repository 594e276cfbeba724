#pragma once
// Full-screen movie playback of the desktop platform. There is no video
// decoder here: a movie "plays" for its set duration (none by default) with
// the game's screen left black, then tells its owner it has finished, on
// the run loop. A stopped movie says nothing until it plays again.

#include "platform/RunLoopSource.h"

#include <functional>
#include <string>

namespace platform {

class RunLoop;

class MoviePlayer : public RunLoopSource
{
public:
    MoviePlayer(RunLoop& loop, std::string path, std::function<void()> finished);
    ~MoviePlayer() override;
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    void setDuration(double seconds) { m_duration = seconds; }
    void play();
    void stop();
    bool isPlaying() const { return m_playing; }
    const std::string& path() const { return m_path; }

    int pollDescriptor() const override { return -1; }
    short pollEvents() const override { return 0; }
    void progress(short revents, double now) override;

private:
    RunLoop& m_loop;
    std::string m_path;
    std::function<void()> m_finished;
    double m_duration = 0.0;
    double m_end = 0.0;
    bool m_playing = false;
};

} // namespace platform
