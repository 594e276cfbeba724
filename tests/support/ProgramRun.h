#pragma once
// The program run as a child process with --fixed-time on the pack the
// build wrote, in a scratch folder (where relative shots
// go) with its Documents beside them: headless (leak checked) or in a window
// under a virtual X server, failing its test on every error line that its
// script does not expect (sample::UnexpectedErrors); and the check of its
// pictures against their references. For the end-to-end suites, which
// define SKATE_PROGRAM, XVFB_RUN and PICTURE_FAILURES_DIR.

#include "MainMenuLayout.h"
#include "RideLayout.h"
#include "support/PictureCheck.h"
#include "support/SampleRuns.h"
#include "packkit/MenuMovieKit.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

using Lines = std::vector<std::string>;
using Box = packkit::MenuMovieKit::Box;
using Fill = packkit::MenuMovieKit::Fill;
using Picture = sample::Picture;
using sample::LinesStarting;
using testsupport::ScratchFolder;

// The fill as 0xRRGGBB.
constexpr uint32_t RgbOf(const Fill& fill)
{
    return uint32_t(fill.red) << 16 | uint32_t(fill.green) << 8 | uint32_t(fill.blue);
}

// Whether the pixel at the box's centre has the colour, each channel within
// the tolerance.
inline ::testing::AssertionResult centreHas(const Picture& picture, const Box& box, const Fill& fill, int tolerance)
{
    return picture.Has(box.x + box.width / 2, box.y + box.height / 2, RgbOf(fill), tolerance);
}

// Whether the picture is the main menu's title screen: its Play button,
// and not the shop's lock (the shop's screen is not shown with it).
inline ::testing::AssertionResult showsTheTitle(const Picture& picture)
{
    using packkit::MenuMovieKit;
    if (picture.width != MenuMovieKit::kWidth || picture.height != MenuMovieKit::kHeight)
        return ::testing::AssertionFailure() << "the picture is " << picture.width << " x " << picture.height;
    const ::testing::AssertionResult play =
        centreHas(picture, mainmenu_layout::SwatchOf(mainmenu_layout::kPlayButton), MenuMovieKit::kButtonFill, 8);
    if (!play)
        return play;
    if (centreHas(picture, mainmenu_layout::kLock, MenuMovieKit::kClipFill, 8))
        return ::testing::AssertionFailure() << "the shop's lock shows on the title screen";
    return ::testing::AssertionSuccess();
}

// Whether the pixel lies within the tolerance of a colour of the park's
// sky's gradient.
inline ::testing::AssertionResult showsTheSky(const Picture& picture, int x, int y, int tolerance)
{
    ::testing::AssertionResult nearest = ::testing::AssertionFailure();
    for (int t = 0; t <= 255 && !nearest; ++t)
        nearest = picture.Has(x, y, RgbOf(ride_layout::SkyAt(t)), tolerance);
    return nearest ? nearest : nearest << " (no colour of the sky)";
}

// A shot of a script that a picture suite compares with its reference.
struct Shot
{
    const char* name; // the script's shot file, without ".png"
    const char* shows;
};

inline void PrintTo(const Shot& shot, std::ostream* out)
{
    *out << shot.name;
}

// The case of a shot in a parameterised suite: its name, "-" made "_".
inline std::string ShotCase(const ::testing::TestParamInfo<Shot>& shot)
{
    std::string name = shot.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class ProgramRun : public sample::PackRunTest
{
protected:
    enum class View
    {
        Headless,
        Window,
    };

    // The program on the script with a device language in `where`, on the
    // bundle folder `data` (empty: the suite's pack) and its music folder,
    // with more options.
    // GL and X allocate from code without frame pointers that leak
    // suppressions cannot match, so a window run leaves leak checking to
    // the headless.
    static sample::Run runIn(const ScratchFolder& where, const std::string& scriptPath,
                             const std::string& language = "C", View view = View::Headless,
                             const std::string& data = "", const std::string& options = "")
    {
        const bool window = view == View::Window;
        const std::string bundle = data.empty() ? Pack() : data;
        const std::string music = (std::filesystem::path(bundle) / "music").string();
        const sample::Run run = sample::RunCommand(
            "cd '" + where.path() + "' && " +
            (window ? "SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 " : "") +
            "env -u LC_ALL -u LC_MESSAGES LANG=" + language + " " +
            (window ? "'" XVFB_RUN "' -a -s '-screen 0 640x480x24' " : "") + "'" SKATE_PROGRAM "'" +
            (window ? "" : " --headless") + " --fixed-time --data '" + bundle + "' --music '" + music +
            "' --documents '" + where.file("Documents") + "' --input-script '" + scriptPath + "' " + options);
        expectOnlyErrorsOf(scriptPath, run.output);
        return run;
    }
    // Fails the test on each error line of a run of the script that the
    // script does not expect.
    static void expectOnlyErrorsOf(const std::string& scriptPath, const std::string& output)
    {
        std::ifstream script(scriptPath);
        const std::string text((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
        const Lines unexpected = sample::UnexpectedErrors(output, text);
        if (!unexpected.empty()) {
            std::string said;
            for (const std::string& line : unexpected)
                said += "\n  " + line;
            ADD_FAILURE() << scriptPath << " logged error lines it does not expect:" << said;
        }
    }
    static bool canOpenAWindow() { return !std::string(XVFB_RUN).empty(); }

    // The references in the source tree the tests run from
    // ($SKATE_SOURCE_DIR/tests/e2e/pictures), failed pictures kept in the
    // build folder, and the references rewritten when
    // SKATE_UPDATE_PICTURES is 1.
    static sample::PictureCheck pictureCheck()
    {
        const char* source = std::getenv("SKATE_SOURCE_DIR");
        const char* update = std::getenv("SKATE_UPDATE_PICTURES");
        return sample::PictureCheck(std::string(source ? source : ".") + "/tests/e2e/pictures", PICTURE_FAILURES_DIR,
                                    update && std::string(update) == "1");
    }
    // Whether the shot a run wrote into the folder matches its reference.
    static ::testing::AssertionResult shotMatches(const ScratchFolder& where, const Shot& shot)
    {
        const ::testing::AssertionResult result =
            pictureCheck().matches(shot.name, pictureIn(where, std::string(shot.name) + ".png"));
        return result ? result : ::testing::AssertionFailure() << result.message() << " (" << shot.shows << ")";
    }

    sample::Run run(const std::string& scriptPath, const std::string& language = "C", View view = View::Headless)
    {
        return runIn(folder, scriptPath, language, view);
    }
};

} // namespace e2e
