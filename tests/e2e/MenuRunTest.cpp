// The program as a player meets it: menu scripts from the splash to the
// title screen, headless and in a window; the language choice on a device
// language the game lacks; the same run twice; and the scripts that must
// fail, with their exit status and the line they name.

#include "Data/Settings/GameProfile.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "support/ProgramRun.h"

#include <cstdio>

namespace e2e {
namespace {

using packkit::MenuMovieKit;

const Lines kToTheMenu = { "skate: state GSSplash", "skate: state GSSplash ready", "skate: state GSMainMenu",
                           "skate: state GSMainMenu ready" };

class MenuRun : public ProgramRun
{
protected:
    sample::Run runText(const std::string& script)
    {
        folder.write("test.script", script);
        return run(folder.file("test.script"));
    }
};

TEST_F(MenuRun, TheMenuScriptReachesTheTitleScreen)
{
    const sample::Run menu = run(E2E_DIR "/menu.script");
    ASSERT_EQ(menu.status, 0) << menu.output;
    EXPECT_EQ(LinesStarting(menu.output, "skate: state"), kToTheMenu) << menu.output;
    EXPECT_TRUE(showsTheTitle(picture("title.png")));
    EXPECT_EQ(LinesStarting(menu.output, "skate: 3 songs in the music folder "),
              Lines{ "skate: 3 songs in the music folder " + Pack() + "music" })
        << "the pack's music folder is the library";
}

// Fixed time makes the run depend on its frames alone.
TEST_F(MenuRun, TwoRunsGoAlike)
{
    const sample::Run first = run(E2E_DIR "/menu.script");
    ASSERT_EQ(first.status, 0) << first.output;
    const Picture firstTitle = picture("title.png");
    std::remove(folder.file("title.png").c_str());
    std::system(("rm -rf '" + folder.file("Documents") + "'").c_str());
    const sample::Run second = run(E2E_DIR "/menu.script");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(LinesStarting(second.output, "skate: "), LinesStarting(first.output, "skate: "));
    EXPECT_TRUE(picture("title.png").rgba == firstTitle.rgba) << "the second title screen differs";
}

TEST_F(MenuRun, AMissingLanguageOpensTheLanguageChoiceAndFrenchIsSaved)
{
    const sample::Run choice = run(E2E_DIR "/language.script", "xx");
    ASSERT_EQ(choice.status, 0) << choice.output;
    EXPECT_EQ(LinesStarting(choice.output, "skate: state"), kToTheMenu) << choice.output;
    // The menu is back after its reload, no longer behind the loading screen.
    EXPECT_TRUE(centreHas(picture("french.png"), mainmenu_layout::SwatchOf(mainmenu_layout::kPlayButton),
                          MenuMovieKit::kButtonFill, 8));
    FileSystemIPhone::setDocumentsPath(folder.file("Documents/").c_str());
    GameProfile saved;
    ASSERT_TRUE(saved.Load(GameProfile::s_gameProfileResource));
    EXPECT_EQ(saved.m_language, 1);
}

TEST_F(MenuRun, FailingScriptsEndTheRunWithTheirStatusAndLine)
{
    const struct
    {
        const char* script;
        int status;
        const char* says;
        bool started;
    } cases[] = {
        { "wait 1\nfly away\n", 2, "line 2: unknown command \"fly\"", false },
        { "wait 1\nwait-state GSPlay\n", 1, "line 2: the game has no state GSPlay", true },
        { "wait-state GSMainMenu\ntap-clip btn_nothing\n", 1, "line 2: the shown movie has no clip btn_nothing", true },
        { "wait-state GSMainMenu\nreport-skater\n", 1, "line 2: there is no skater to report", true },
    };
    for (const auto& c : cases) {
        const sample::Run failed = runText(c.script);
        EXPECT_EQ(failed.status, c.status) << c.script << failed.output;
        EXPECT_NE(failed.output.find(c.says), std::string::npos) << c.script << failed.output;
        EXPECT_EQ(LinesStarting(failed.output, "skate: state").empty(), !c.started) << c.script << failed.output;
    }
}

TEST_F(MenuRun, TheMenuScriptRunsInAWindow)
{
    if (!canOpenAWindow())
        GTEST_SKIP() << "xvfb-run is not installed";
    const sample::Run window = run(E2E_DIR "/menu.script", "C", View::Window);
    ASSERT_EQ(window.status, 0) << window.output;
    EXPECT_EQ(LinesStarting(window.output, "skate: state"), kToTheMenu) << window.output;
    EXPECT_TRUE(centreHas(picture("title.png"), mainmenu_layout::SwatchOf(mainmenu_layout::kPlayButton),
                          MenuMovieKit::kButtonFill, 8));
}

} // namespace
} // namespace e2e
