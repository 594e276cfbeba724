// The movie facade: the logo movie played through the platform's movie player
// on a run loop the test steps, and the facade's trace lines.
#include "Core/Logs.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "MediaPlayer/MediaPlayerIPhone.h"
#include "MediaPlayer/MovieController.h"
#include "MediaPlayer/MoviePlayerIPhone.h"
#include "platform/movie/MoviePlayer.h"
#include "platform/runloop/RunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Kept outside the fixture because RecordTrace, a free function, has no test object to reach.
// SetUp empties it, so a test does not see the lines of the one before.
std::vector<std::string> s_traces;

// Joins the two parts with one space, so "MediaPlayerIPhone" and "->playMovie()" become the
// "MediaPlayerIPhone ->playMovie()" that TraceLinesInOrder compares.
void RecordTrace(const char* name, const char* text)
{
    s_traces.push_back(std::string(name) + " " + text);
}

class MovieFacadeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_traces.clear();
        Logs::SetTraceSink(RecordTrace);
        FileSystemIPhone::setBundlePath("/bundle/");
    }

    // Turned by hand with runOnce, so a movie's end arrives at a known step. As a fixture member
    // it outlives the facades and players that the test bodies build on it.
    platform::RunLoop m_loop;
};

TEST_F(MovieFacadeTest, PlaysOnlyWhileTheControllersMovieRuns)
{
    MediaPlayerIPhone facade(&m_loop);
    EXPECT_FALSE(facade.IsPlaying());
    facade.playMovie("intro.m4v");
    const platform::MoviePlayer* started = facade.GetMoviePlayer()->GetMoviePlayer();
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->path(), "/bundle/zlogo.m4v") << "any name plays the logo";
    EXPECT_TRUE(started->isPlaying());
    EXPECT_FALSE(facade.IsPlaying()) << "only the controller's own playback counts";
    EXPECT_EQ(facade.GetMoviePlayer()->GetControlMode(), MoviePlayerIPhone::CONTROL_HIDDEN);

    // The controller came with the facade's MoviePlayerIPhone. Its playback is separate from the
    // one playMovie started, and it is the one IsPlaying reports.
    ASSERT_NE(g_sharedMovieController, nullptr);
    g_sharedMovieController->startPlayback(nullptr);
    EXPECT_TRUE(facade.IsPlaying());
    EXPECT_EQ(g_sharedMovieController->GetPlayer()->path(), "/bundle/zlogo.m4v");
    EXPECT_EQ(g_sharedMovieController->GetScalingMode(), MovieController::SCALING_ASPECT_FILL);
    // The end is delivered by the loop: until this turn the controller counts as playing, and one
    // turn without waiting is enough.
    m_loop.runOnce(0.0);
    EXPECT_FALSE(facade.IsPlaying()) << "the platform player reported the end";
    EXPECT_EQ(g_sharedMovieController->GetPlayer(), nullptr) << "and was let go";

    // Started again so that DestroyMe meets a movie still running.
    g_sharedMovieController->startPlayback(nullptr);
    facade.DestroyMe();
    EXPECT_EQ(g_sharedMovieController, nullptr);
    EXPECT_FALSE(facade.IsPlaying());
    // Nothing is expected of this turn except that it gets through: a callback left in the loop
    // would reach the controller destroyed above.
    m_loop.runOnce(0.0);
}

TEST_F(MovieFacadeTest, DestroyMeLetsTheControllerAndItsMovieGo)
{
    MoviePlayerIPhone player(m_loop);
    g_sharedMovieController->startPlayback(nullptr);
    // A running movie is a source of the loop, which makes the later check meaningful: DestroyMe
    // has to take it out again.
    EXPECT_TRUE(m_loop.hasSources());
    player.DestroyMe();
    EXPECT_EQ(g_sharedMovieController, nullptr);
    EXPECT_FALSE(m_loop.hasSources()) << "the playing movie went with its controller";
    {
        // A new player brings the shared controller back after DestroyMe cleared it. Here the end
        // of the scope, not DestroyMe, has to clear it.
        const MoviePlayerIPhone other(m_loop);
        EXPECT_NE(g_sharedMovieController, nullptr);
    }
    EXPECT_EQ(g_sharedMovieController, nullptr) << "a player that goes lets its controller go";
}

TEST_F(MovieFacadeTest, TraceLinesInOrder)
{
    {
        // The inner scope ends the facade before the comparison, so a line traced by its
        // destruction would show up too. The exact list also fixes that IsPlaying and DestroyMe
        // trace nothing.
        MediaPlayerIPhone facade(&m_loop);
        facade.playMovie("zlogo");
        facade.stopMovie();
        facade.IsPlaying();
        facade.DestroyMe();
    }
    EXPECT_EQ(s_traces,
              (std::vector<std::string>{
                  "MediaPlayerIPhone ->MediaPlayerIPhone()",
                  "MoviePlayerIPhone ->MoviePlayer()",
                  "MoviePlayerIPhone ->MoviePlayer()",
                  "MediaPlayerIPhone <-MediaPlayerIPhone()",
                  "MediaPlayerIPhone ->playMovie()",
                  "MediaPlayerIPhone _movieplayer is ok",
                  "MediaPlayerIPhone <-playMovie()",
                  "MediaPlayerIPhone ->stopMovie()",
                  "MoviePlayerIPhone ->stopMovie()",
                  "MoviePlayerIPhone <-stopMovie()",
                  "MediaPlayerIPhone <-stopMovie()",
              }));

    // Cleared before the next facade is built, since its constructor's lines belong to the second
    // list.
    s_traces.clear();
    // With a null loop the calls still trace their start and end, but "_movieplayer is ok" and the
    // MoviePlayerIPhone lines drop out.
    MediaPlayerIPhone withoutLoop(nullptr);
    withoutLoop.playMovie("zlogo");
    withoutLoop.stopMovie();
    EXPECT_FALSE(withoutLoop.IsPlaying());
    EXPECT_EQ(
        s_traces,
        (std::vector<std::string>{ "MediaPlayerIPhone ->MediaPlayerIPhone()", "MediaPlayerIPhone <-MediaPlayerIPhone()",
                                   "MediaPlayerIPhone ->playMovie()", "MediaPlayerIPhone <-playMovie()",
                                   "MediaPlayerIPhone ->stopMovie()", "MediaPlayerIPhone <-stopMovie()" }))
        << "without a run loop there is no movie player";
}

} // namespace
