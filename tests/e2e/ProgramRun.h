#pragma once
// The program run as a child process with --fixed-time on a pack the
// generator writes once a suite, in a scratch folder (where relative shots
// go) with its Documents beside them: headless (leak checked) or in a window
// under a virtual X server. Helpers read its output lines and screenshots.

#include "MainMenuLayout.h"
#include "SampleRuns.h"
#include "packkit/MenuMovieKit.h"
#include "packkit/PngImageFile.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

using Lines = std::vector<std::string>;
using Box = packkit::MenuMovieKit::Box;
using Fill = packkit::MenuMovieKit::Fill;
using testsupport::ScratchFolder;

// The lines of the output that start with prefix.
inline Lines linesStarting(const std::string& output, const std::string& prefix)
{
    Lines lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    return lines;
}

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Whether the pixel at (x, y) has the colour, each channel within the
// tolerance.
inline ::testing::AssertionResult pixelHas(const Picture& picture, int x, int y, const Fill& fill, int tolerance)
{
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is outside the picture";
    const uint8_t* p = &picture.rgba[(size_t(y) * picture.width + x) * 4];
    const int want[3] = { fill.red, fill.green, fill.blue };
    for (int c = 0; c < 3; ++c)
        if (std::abs(p[c] - want[c]) > tolerance)
            return ::testing::AssertionFailure()
                << "(" << x << ", " << y << ") is " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]) << ", not "
                << want[0] << "," << want[1] << "," << want[2];
    return ::testing::AssertionSuccess();
}

// The same at the box's centre.
inline ::testing::AssertionResult centreHas(const Picture& picture, const Box& box, const Fill& fill, int tolerance)
{
    return pixelHas(picture, box.x + box.width / 2, box.y + box.height / 2, fill, tolerance);
}

// Whether the picture is the main menu's title screen: its Play button
// and the shop's lock (its screens are all drawn at once).
inline ::testing::AssertionResult showsTheTitle(const Picture& picture)
{
    using packkit::MenuMovieKit;
    if (picture.width != MenuMovieKit::kWidth || picture.height != MenuMovieKit::kHeight)
        return ::testing::AssertionFailure() << "the picture is " << picture.width << " x " << picture.height;
    const ::testing::AssertionResult play =
        centreHas(picture, mainmenu_layout::kPlayButton, MenuMovieKit::kButtonFill, 8);
    return play ? centreHas(picture, mainmenu_layout::kLock, MenuMovieKit::kClipFill, 8) : play;
}

class ProgramRun : public ::testing::Test
{
protected:
    enum class View
    {
        Headless,
        Window,
    };

    static void SetUpTestSuite()
    {
        s_pack = std::make_unique<ScratchFolder>();
        const sample::Run packgen = sample::RunPackgen(s_pack->path());
        ASSERT_EQ(packgen.status, 0) << packgen.output;
    }
    static void TearDownTestSuite() { s_pack.reset(); }

    // The program on the script with a device language in `where`. GL and X
    // allocate from code without frame pointers that leak suppressions
    // cannot match, so a window run leaves leak checking to the headless.
    static sample::Run runIn(const ScratchFolder& where, const std::string& scriptPath,
                             const std::string& language = "C", View view = View::Headless)
    {
        const bool window = view == View::Window;
        return sample::RunCommand("cd '" + where.path() + "' && " +
                                  (window ? "SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 " : "") +
                                  "env -u LC_ALL -u LC_MESSAGES LANG=" + language + " " +
                                  (window ? "'" XVFB_RUN "' -a -s '-screen 0 640x480x24' " : "") +
                                  "'" SKATE_PROGRAM "'" + (window ? "" : " --headless") + " --fixed-time --data '" +
                                  s_pack->path() + "' --documents '" + where.file("Documents") + "' --input-script '" +
                                  scriptPath + "'");
    }
    static Picture pictureIn(const ScratchFolder& where, const std::string& name)
    {
        Picture p;
        EXPECT_TRUE(packkit::PngImageFile::read(where.file(name), p.width, p.height, p.rgba)) << name;
        return p;
    }
    static bool canOpenAWindow() { return !std::string(XVFB_RUN).empty(); }

    sample::Run run(const std::string& scriptPath, const std::string& language = "C", View view = View::Headless)
    {
        return runIn(folder, scriptPath, language, view);
    }
    Picture picture(const std::string& name) { return pictureIn(folder, name); }

    inline static std::unique_ptr<ScratchFolder> s_pack;
    ScratchFolder folder;
};

} // namespace e2e
