// The movie player on Mesa: the sample logo movie's frames shown as their
// time comes, full screen and upright however the screen is presented; a
// stop holds the movie, and its finish comes when the last frame's time is
// over. A movie that cannot be played finishes at once.
#include "SampleMovie.h"
#include "platform/window/FrameCapture.h"
#include "platform/movie/MoviePlayer.h"
#include "platform/runloop/RunLoop.h"
#include "support/GlTestContext.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Presentation;

constexpr int kPortraitWidth = 320;
constexpr int kPortraitHeight = 480;

class MoviePlayerOnMesa : public testsupport::GlTestContext
{
public:
    static void SetUpTestSuite()
    {
        createContext(kPortraitWidth, kPortraitHeight);
        s_folder = new testsupport::ScratchFolder();
        s_written = logotest::WriteSampleMovie(s_folder->file("zlogo.m4v"));
    }
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
        GlTestContext::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        GlTestContext::SetUp();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        s_now = 100.0;
        platform::RunLoop::setClockSource([] { return s_now; });
    }
    void TearDown() override { platform::RunLoop::setClockSource(nullptr); }

    // The loop's turn at `seconds` after the movie's start.
    void RunAt(double seconds)
    {
        s_now = 100.0 + seconds;
        loop.runOnce(0.0);
    }

    // The screen as presented after the player drew.
    std::vector<uint8_t> Presented(platform::MoviePlayer& player, Presentation presentation, int& width)
    {
        player.draw(presentation, kPortraitWidth, kPortraitHeight);
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(platform::FrameCapture::read(kPortraitWidth, kPortraitHeight, presentation, rgba));
        int height = 0;
        platform::FrameCapture::presentedSize(kPortraitWidth, kPortraitHeight, presentation, width, height);
        return rgba;
    }

    // Drawing through GL adds a step or two to the decoder's colours.
    static ::testing::AssertionResult ColourAt(const std::vector<uint8_t>& rgba, int width, int x, int y,
                                               logo_movie::Rgb expected)
    {
        return logotest::ColourAt(rgba, width, x, y, expected, 10);
    }

    // The frame's bar ends where it should on a landscape screen, which
    // shows the movie pixel for pixel.
    static void ExpectFrame(const std::vector<uint8_t>& rgba, int frame)
    {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const int middle = (logo_movie::kBarTop + logo_movie::kBarBottom) / 2;
        EXPECT_TRUE(ColourAt(rgba, logo_movie::kWidth, logo_movie::BarRight(frame) - 4, middle, logo_movie::kBar));
        EXPECT_TRUE(ColourAt(rgba, logo_movie::kWidth, logo_movie::BarRight(frame) + 4, middle, logo_movie::kGround));
    }

    static double s_now;
    static testsupport::ScratchFolder* s_folder;
    static bool s_written;
    platform::RunLoop loop;
    int finished = 0;
};

double MoviePlayerOnMesa::s_now = 0.0;
testsupport::ScratchFolder* MoviePlayerOnMesa::s_folder = nullptr;
bool MoviePlayerOnMesa::s_written = false;

TEST_F(MoviePlayerOnMesa, FramesShowAsTheirTimeComesAndTheEndFinishesTheMovie)
{
    ASSERT_TRUE(s_written);
    platform::MoviePlayer player(loop, s_folder->file("zlogo.m4v"), [this] { ++finished; });
    player.play();
    RunAt(0.0);
    int width = 0;
    ExpectFrame(Presented(player, Presentation::LandscapeLeft, width), 0);
    RunAt(30.5 / logo_movie::kFramesPerSecond);
    ExpectFrame(Presented(player, Presentation::LandscapeLeft, width), 30);

    // Stopped, the movie holds its place however long the stop lasts.
    player.stop();
    RunAt(60.0);
    player.play();
    RunAt(60.0);
    ExpectFrame(Presented(player, Presentation::LandscapeLeft, width), 30);

    // The last frame (59, at 59/30 s) is shown for a frame's time: the
    // movie finishes at two seconds from its start, not before.
    RunAt(60.0 + (logo_movie::kFrames - 30.5 - 0.2) / logo_movie::kFramesPerSecond);
    ExpectFrame(Presented(player, Presentation::LandscapeLeft, width), logo_movie::kFrames - 1);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(player.isPlaying());
    RunAt(60.0 + (logo_movie::kFrames - 30.5 + 0.1) / logo_movie::kFramesPerSecond);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(player.isPlaying());
    RunAt(70.0);
    EXPECT_EQ(finished, 1) << "once";
}

TEST_F(MoviePlayerOnMesa, TheMovieFillsTheScreenUprightHoweverItIsPresented)
{
    ASSERT_TRUE(s_written);
    platform::MoviePlayer player(loop, s_folder->file("zlogo.m4v"), [] {});
    player.play();
    RunAt(0.0);
    const Presentation landscapes[] = { Presentation::LandscapeLeft, Presentation::LandscapeRight };
    for (Presentation presentation : landscapes) {
        int width = 0;
        const std::vector<uint8_t> rgba = Presented(player, presentation, width);
        EXPECT_TRUE(ColourAt(rgba, width, 2, 2, logo_movie::kGround));
        EXPECT_TRUE(ColourAt(rgba, width, logo_movie::kLogoLeft + 4, logo_movie::kLogoTop + 4, logo_movie::kLogo));
        EXPECT_TRUE(ColourAt(rgba, width, logo_movie::kLogoLeft - 4, logo_movie::kLogoTop + 4, logo_movie::kGround));
        ExpectFrame(rgba, 0);
    }
    // Upright, the movie is scaled by 1.5 to the screen's height and its
    // sides are cut: the logo's 160 pixels fill 240 of the 320, centred,
    // and its top (60) lies at 90.
    int width = 0;
    const std::vector<uint8_t> rgba = Presented(player, Presentation::Portrait, width);
    ASSERT_EQ(width, kPortraitWidth);
    EXPECT_TRUE(ColourAt(rgba, width, 44, 240, logo_movie::kLogo));
    EXPECT_TRUE(ColourAt(rgba, width, 36, 240, logo_movie::kGround));
    EXPECT_TRUE(ColourAt(rgba, width, 160, 94, logo_movie::kLogo));
    EXPECT_TRUE(ColourAt(rgba, width, 160, 86, logo_movie::kGround));
}

TEST_F(MoviePlayerOnMesa, AMovieThatCannotBePlayedFinishesAtOnce)
{
    ASSERT_TRUE(s_written);
    s_folder->write("broken.m4v", "no movie");
    for (const char* name : { "missing.m4v", "broken.m4v" }) {
        finished = 0;
        platform::MoviePlayer player(loop, s_folder->file(name), [this] { ++finished; });
        // A warning of the platform's log, which goes to standard error
        // while the program's log is not installed.
        testing::internal::CaptureStderr();
        player.play();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(std::string(name) + " cannot be played"), std::string::npos) << log;
        EXPECT_NE(log.find("skipped"), std::string::npos) << log;
        RunAt(0.0);
        EXPECT_EQ(finished, 1) << name;
        int width = 0;
        EXPECT_TRUE(ColourAt(Presented(player, Presentation::LandscapeLeft, width), width, 240, 160, { 0, 0, 0 }))
            << "nothing drawn over the cleared screen";
    }
}

} // namespace
