#pragma once
// Full-screen movie playback of the desktop platform: the movie's video is
// decoded (MovieDecoder) frame by frame as its time comes, on the run loop,
// and `draw` shows the frame due over the whole screen (MovieScreen), black
// before the first. When the last frame has had its time the player tells
// its owner it has finished, on the run loop; a movie that cannot be played
// (missing, no movie, a broken frame) is logged and finishes at once, or
// where it broke. A stopped movie says nothing until it plays again, and
// then goes on from where it stopped. Sound tracks are not played.

#include "platform/movie/MovieDecoder.h"
#include "platform/movie/MovieScreen.h"
#include "platform/runloop/RunLoopSource.h"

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

    void play();
    void stop();
    bool isPlaying() const { return m_playing; }
    const std::string& path() const { return m_path; }

    // Draws the frame due over the bound portrait framebuffer as presented.
    void draw(Presentation presentation, int framebufferWidth, int framebufferHeight);

    int pollDescriptor() const override { return -1; }
    short pollEvents() const override { return 0; }
    void progress(short revents, double now) override;
    double dueTime() const override;

private:
    // Opens the movie and decodes its first frame; false, logged, when it
    // cannot be played.
    bool openMovie();
    // Takes every decoded frame due by `position` (movie seconds) and
    // decodes the one after it, as long as there is one.
    void takeFramesDue(double position);
    void finish();

    RunLoop& m_loop;
    std::string m_path;
    std::function<void()> m_finished;
    MovieDecoder m_decoder;
    MovieScreen m_screen;
    bool m_opened = false;
    bool m_playable = false;
    bool m_playing = false;
    double m_startedAt = 0.0; // loop time the movie's start would have had
    double m_stoppedAt = 0.0; // movie time at the last stop
    bool m_frameWaiting = false; // the decoder holds a frame not yet due
    double m_shownTime = 0.0; // movie time of the frame taken last
    double m_endTime = 0.0; // when the last frame's time is over, once known
    bool m_ended = false; // the decoder has no more frames
    std::vector<uint8_t> m_shown; // the frame due, RGBA rows top to bottom
    bool m_shownChanged = false; // not yet in the screen's texture
};

} // namespace platform
