// The trophy screen's touches and cards on the recording 2D layer: three
// games (9, 8 and 1 trophies, 3, 2 and 1 grid rows) with cached icons,
// trophies 1 and 2 won in each; and one card drawn on GL.
#include "TrophyFixture.h"

namespace trophytest {
namespace {

using Places = std::vector<std::pair<int, int>>;

std::string TrophyList(int count)
{
    std::string list = "f|86|r|s|";
    for (int i = 1; i <= count; ++i)
        list +=
            (i > 1 ? "|" : "") + std::to_string(i) + "^T" + std::to_string(i) + "^About " + std::to_string(i) + "^10^x";
    return list;
}

class TrophyScreenTest : public TrophyTest
{
protected:
    void SetUp() override
    {
        for (const char* name : { "game-1.png", "game-2.png", "game-3.png", "trophy-1.png", "trophy-2.png" })
            Cache(name, Png(2, 0x808080));
        overlay.service.answer(87, "f|87|r|s|1^T1^About 1^10^x|2^T2^About 2^10^x");
        ASSERT_NO_FATAL_FAILURE(OpenTrophies("1^Skate^40|2^Surf^70|3^Snow^5", [&] {
            overlay.service.answerInTurn(86, { TrophyList(9), TrophyList(8), TrophyList(1) });
        }));
        ASSERT_TRUE(RunUntilAsked(6));
        ASSERT_EQ(trophies->GetPageLines(2), 1);
    }
    // A finger down, moved, then lifted (the touchpad reports a move a
    // frame late).
    void Drag(int x0, int y0, int x1, int y1)
    {
        overlay.Touch(x0, y0, true);
        overlay.Frame();
        overlay.Touch(x1, y1, true);
        overlay.Frames(2);
        overlay.Touch(x1, y1, false);
        overlay.Frames(2);
    }
    Places Draw(int frame)
    {
        overlay.Recording().clear();
        overlay.Frame();
        return overlay.PlacesDrawn(frame);
    }
    // The middle card at rest: its left edge is at -163.
    static std::pair<int, int> Cell(int i, int scroll = 0) { return { -155 + 74 * (i % 4), scroll + 74 * (i / 4) }; }
};

// Slides of 61 pixels move one card; the carousel stops at its last card.
TEST_F(TrophyScreenTest, ASlideMovesTheCarouselByACard)
{
    const struct
    {
        int dx, position, game;
    } cases[] = { { 61, 120, 2 }, { 61, 120, 2 }, { -61, 0, 0 }, { -59, 0, 0 }, { -61, -120, 1 } };
    for (const auto& c : cases) {
        Drag(240, 100, 240 + c.dx, 110);
        EXPECT_EQ(trophies->CarouselPos(), c.position) << c.dx;
        EXPECT_EQ(trophies->CurGame(), c.game) << c.dx;
    }
}

// A tap selects the trophy under it and shows it; beside the fourth column
// nothing changes; elsewhere the selection is cleared; a selection beyond
// the game's trophies draws no details.
TEST_F(TrophyScreenTest, ATapSelectsATrophyAndItsDetailsShow)
{
    const struct
    {
        int x, y, selected;
    } cases[] = { { 180, 140, 1 }, { 100, 220, 4 }, { 390, 140, 4 }, { 240, 60, -1 }, { 100, 140, 0 } };
    for (const auto& c : cases) {
        overlay.Tap(c.x, c.y);
        EXPECT_EQ(trophies->SelectedTrophy(0), c.selected) << c.x << ", " << c.y;
    }
    overlay.Tap(180, 220);
    const auto [x, y] = Cell(5);
    EXPECT_EQ(Draw(148).back(), (std::pair{ x + 6, y + 138 }));

    Drag(240, 100, 301, 110);
    ASSERT_EQ(trophies->CurGame(), 2);
    overlay.Tap(180, 140);
    EXPECT_EQ(trophies->SelectedTrophy(2), 1);
    for (const auto& place : Draw(148))
        EXPECT_NE(place.first, Cell(1).first + 6) << "no selection on the middle card";
}

// A grid of 3 rows drags and has a bar; one of 2 rows neither.
TEST_F(TrophyScreenTest, OnlyAGridOfMoreThanTwoRowsScrolls)
{
    EXPECT_EQ(Draw(149).size(), 1u) << "the middle card's bar";
    Drag(200, 200, 200, 160);
    EXPECT_EQ(trophies->PageScroll(0), -40);
    Drag(200, 200, 200, 100);
    EXPECT_EQ(trophies->PageScroll(0), -74);
    Drag(390, 130 + 134, 390, 136 + 60);
    EXPECT_EQ(trophies->PageScroll(0), -(60 * 74 / 134)) << "the thumb dragged";

    Drag(240, 100, 179, 110);
    ASSERT_EQ(trophies->CurGame(), 1);
    Drag(200, 200, 200, 140);
    EXPECT_EQ(trophies->PageScroll(1), 0);
    EXPECT_EQ(Draw(149).size(), 1u) << "only the first game's card";
}

// Locked trophies show the lock, won ones their icons in the cells.
TEST_F(TrophyScreenTest, TheGridShowsLockedAndWonTrophies)
{
    const Places locked = Draw(258);
    const auto [x, y] = Cell(2);
    EXPECT_NE(std::find(locked.begin(), locked.end(), std::pair{ x + 10, y + 143 }), locked.end());
    const auto [wonX, wonY] = Cell(0);
    EXPECT_EQ(std::find(locked.begin(), locked.end(), std::pair{ wonX + 10, wonY + 143 }), locked.end());
    const orvix::COrvixImage* icon = trophies->MyGame(0).trophies[0].icon;
    int drawn = 0;
    for (const auto& call : overlay.Recording().Regions())
        drawn += call.image == icon && call.x == wonX + 13 && call.y == wonY + 143 && call.w == 48;
    EXPECT_EQ(drawn, 1);
}

class TrophyGlTest : public TrophyTest
{
protected:
    TrophyGlTest() : TrophyTest(false) { }
};

// The middle card's icon lands where the card's translation and the 3D
// projection put it: at rest one pixel a unit, (left + 8, 30) with left
// -163 on the screen's x + 240; upright.
TEST_F(TrophyGlTest, TheMiddleIconIsWhereThePerspectivePutsIt)
{
    Cache("game-1.png", Png(57, 0xFF0000, 0x0000FF));
    overlay.service.answer(87, "f|87|r|e|3");
    ASSERT_NO_FATAL_FAILURE(OpenTrophies("1^Skate^40"));
    overlay.Frames(2);
    const auto colour = [&](int x, int y) {
        const std::array<uint8_t, 4> p = overlay.PixelAt(x, y);
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    };
    const int left = 85, top = 30, side = 57;
    EXPECT_EQ(colour(left + 3, top + 3), 0xFF0000u);
    EXPECT_EQ(colour(left + side - 4, top + side / 2 - 3), 0xFF0000u);
    EXPECT_EQ(colour(left + 3, top + side - 4), 0x0000FFu);
    for (const auto& [x, y] : Places{ { left - 3, top + 10 }, { left + side + 2, top + 10 }, { left + 10, top - 3 } }) {
        const uint32_t c = colour(x, y);
        EXPECT_TRUE(c != 0xFF0000u && c != 0x0000FFu) << x << ", " << y;
    }
}

} // namespace
} // namespace trophytest
