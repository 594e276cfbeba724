// Every screen of the sample game that a player reaches, compared whole
// with its reference picture (tests/e2e/pictures, PictureCheck): walk.script
// runs once for the suite, headless on a device language the game lacks,
// and each case compares one of its shots.
//
// Not shot here: the HUD's challenge screens, trick list, tutorial panels
// and reward banners, which the career's run shoots (CareerRunTest), and
// the catalogue's pages (CataloguePicturesTest).

#include "support/ProgramRun.h"

#include <memory>

namespace e2e {
namespace {

const Shot kShots[] = {
    { "logo", "the logo movie's first frame, before the game's" },
    { "splash", "the game's first frame, after the logo movie" },
    { "loading", "the main menu's loading screen" },
    { "language", "the language choice the menu opens on" },
    { "title-japanese", "the main menu's title in Japanese" },
    { "title", "the main menu's title" },
    { "options", "the main menu's options" },
    { "credits", "the credits" },
    { "music", "the music pages' master list" },
    { "music-playlists", "the music pages' playlists, none in the sample library" },
    { "music-artists", "the music pages' artists" },
    { "music-songs", "the music pages' songs" },
    { "characters", "the character carousel" },
    { "characters-turned", "the carousel turned to the next character" },
    { "title-after-characters", "the title after the character screen's Back, no character left on it" },
    { "shop-decks", "the board shop's decks" },
    { "shop-trucks", "the board shop's trucks" },
    { "shop-wheels", "the board shop's wheels" },
    { "characters-french", "the character screen in French" },
    { "mode", "the mode choice" },
    { "ride-loading", "the park loading behind the loading screen" },
    { "ride-start", "a free ride at its start" },
    { "ride-rolling", "rolling on the stick" },
    { "ride-ollie", "after an ollie" },
    { "ride-grind", "grinding the funbox's rail" },
    { "ride-air", "out of the quarter pipe" },
    { "ride-ollie-top", "at the top of a plain ollie on open ground, the skater whole under the clock" },
    { "map", "the map panel" },
    { "pause", "the pause menu" },
    { "pause-options", "the pause menu's options" },
    { "pause-stats", "the pause menu's statistics" },
    { "pause-shop", "the pause menu's board shop" },
    { "pause-after-shop", "the pause menu after its shop's Back, no deck left on it" },
    { "pause-music", "the pause menu's music pages" },
    { "pause-replay", "the replay view" },
    { "replay-playing", "the replay playing, two seconds in" },
    { "replay-later", "the replay playing, two seconds later" },
    { "career", "a career's start: the intro's dialog" },
};

class MenuPictures : public ProgramRun, public ::testing::WithParamInterface<Shot>
{
protected:
    static void SetUpTestSuite()
    {
        ProgramRun::SetUpTestSuite();
        s_folder = std::make_unique<ScratchFolder>();
        s_walk = runIn(*s_folder, E2E_DIR "/walk.script", "xx");
        if (s_walk.status != 0)
            ADD_FAILURE() << "walk.script failed:\n" << s_walk.output;
    }
    static void TearDownTestSuite()
    {
        s_folder.reset();
        ProgramRun::TearDownTestSuite();
    }

    inline static std::unique_ptr<ScratchFolder> s_folder;
    inline static sample::Run s_walk;
};

TEST_P(MenuPictures, MatchesItsReference)
{
    ASSERT_EQ(s_walk.status, 0) << "walk.script failed (its output above)";
    EXPECT_TRUE(shotMatches(*s_folder, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Walk, MenuPictures, ::testing::ValuesIn(kShots), ShotCase);

// The replay plays the ride: between its two moments the scene above the
// controls changes, and so does the position marker.
TEST_F(MenuPictures, TheReplayMovesBetweenItsTwoMoments)
{
    ASSERT_EQ(s_walk.status, 0) << "walk.script failed (its output above)";
    const Picture first = pictureIn(*s_folder, "replay-playing.png");
    const Picture later = pictureIn(*s_folder, "replay-later.png");
    ASSERT_EQ(first.width, later.width);
    ASSERT_EQ(first.height, later.height);
    int changed = 0;
    for (int y = 0; y < 230; ++y)
        for (int x = 0; x < first.width; ++x)
            changed += first.Has(x, y, later.Rgb(x, y), 8) ? 0 : 1;
    EXPECT_GT(changed, first.width * 230 / 20) << "a twentieth of the scene at least";
}

} // namespace
} // namespace e2e
