// The movie decoder on the sample logo movie, written by the pack's own
// writer: every frame comes back in order, at its time, showing what was
// drawn; files that are no movie are refused; FFmpeg is loaded by the first
// movie, not by the program's start.
#include "SampleMovie.h"
#include "platform/movie/MovieDecoder.h"
#include "support/OwnProcessCase.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using platform::MovieDecoder;

// Whether a library whose file name holds the text is mapped into this process.
bool LibraryMapped(const std::string& name)
{
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("/" + name) != std::string::npos;
}

// The sample movie's file, written once for the suite.
class MovieDecoderTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = new testsupport::ScratchFolder();
        s_written = logotest::WriteSampleMovie(s_folder->file("zlogo.m4v"));
    }
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }

    static ::testing::AssertionResult ColourAt(const MovieDecoder& decoder, int x, int y, logo_movie::Rgb expected)
    {
        return logotest::ColourAt(decoder.pixels(), decoder.width(), x, y, expected, 8);
    }

    static testsupport::ScratchFolder* s_folder;
    static bool s_written;
};

testsupport::ScratchFolder* MovieDecoderTest::s_folder = nullptr;
bool MovieDecoderTest::s_written = false;

TEST_F(MovieDecoderTest, EveryFrameComesBackAtItsTimeAsDrawn)
{
    ASSERT_TRUE(s_written);
    MovieDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.open(s_folder->file("zlogo.m4v"), error)) << error;
    EXPECT_EQ(decoder.width(), logo_movie::kWidth);
    EXPECT_EQ(decoder.height(), logo_movie::kHeight);
    int frame = 0;
    for (; decoder.nextFrame(); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_NEAR(decoder.frameTime(), frame / double(logo_movie::kFramesPerSecond), 1e-6);
        EXPECT_TRUE(ColourAt(decoder, 20, 20, logo_movie::kGround));
        EXPECT_TRUE(ColourAt(decoder, logo_movie::kLogoLeft + 80, logo_movie::kLogoTop + 80, logo_movie::kLogo));
        // The bar ends where this frame's bar ends.
        const int middle = (logo_movie::kBarTop + logo_movie::kBarBottom) / 2;
        EXPECT_TRUE(ColourAt(decoder, logo_movie::BarRight(frame) - 4, middle, logo_movie::kBar));
        EXPECT_TRUE(ColourAt(decoder, logo_movie::BarRight(frame) + 4, middle, logo_movie::kGround));
    }
    EXPECT_EQ(frame, logo_movie::kFrames);
    EXPECT_EQ(decoder.error(), "") << "a clean end";
    EXPECT_FALSE(decoder.nextFrame()) << "and it stays at the end";
}

TEST_F(MovieDecoderTest, FilesThatAreNoMovieAreRefused)
{
    ASSERT_TRUE(s_written);
    const std::string movie = s_folder->read("zlogo.m4v");
    s_folder->write("text.m4v", "no movie at all");
    s_folder->write("empty.m4v", "");
    s_folder->write("head.m4v", movie.substr(0, 64));
    const char* names[] = { "missing.m4v", "text.m4v", "empty.m4v", "head.m4v" };
    for (const char* name : names) {
        MovieDecoder decoder;
        std::string error;
        EXPECT_FALSE(decoder.open(s_folder->file(name), error)) << name;
        EXPECT_NE(error, "") << name;
        EXPECT_FALSE(decoder.nextFrame()) << name;
    }
}

// A process of its own: nothing else may have opened a movie before it.
TEST(MovieDecoderLoading, FfmpegIsLoadedByTheFirstMovieOpenedNotAtStart)
{
    if (testsupport::RanInOwnProcess())
        return;
    const char* libraries[] = { "libavformat.so", "libavcodec.so", "libswscale.so", "libavutil.so" };
    for (const char* library : libraries)
        EXPECT_FALSE(LibraryMapped(library)) << library << " was loaded at start";
    MovieDecoder decoder;
    std::string error;
    EXPECT_FALSE(decoder.open("/nonexistent/zlogo.m4v", error));
    EXPECT_EQ(error, "No such file or directory") << "FFmpeg's own reason";
    for (const char* library : libraries)
        EXPECT_TRUE(LibraryMapped(library)) << library;
}

} // namespace
