// The carousel's and the grid's arithmetic: slots and their games around
// the middle, snapping within the games, and the trophy under a tap.
#include "NEW_STYLE_Game/OrvixState/TrophyCarousel.h"

#include <gtest/gtest.h>

namespace trophytest {
namespace {

using orvix::TrophyCarousel;

TEST(TrophyCarousel, PositionsSplitIntoSlotsWhoseGamesAlternate)
{
    const struct
    {
        int position, slot, rest, game;
    } cases[] = {
        { 0, 0, 0, 0 },     { 60, 0, 60, 0 },     { 61, 1, -59, 2 },   { -60, 0, -60, 0 },
        { -61, -1, 59, 1 }, { 120, 1, 0, 2 },     { -120, -1, 0, 1 },  { 240, 2, 0, 4 },
        { -240, -2, 0, 3 }, { -300, -2, -60, 3 }, { -301, -3, 59, 5 }, { 181, 2, -59, 4 },
    };
    for (const auto& c : cases) {
        const TrophyCarousel::Slot s = TrophyCarousel::SplitPosition(c.position);
        EXPECT_EQ(s.slot, c.slot) << c.position;
        EXPECT_EQ(s.rest, c.rest) << c.position;
        EXPECT_EQ(TrophyCarousel::GameOfSlot(s.slot), c.game) << c.position;
    }
}

// Slides from rest: 59 pixels snap back, 61 move one card either way; the
// cards of 5 games lie within -240 .. 240, one game stays in the middle.
TEST(TrophyCarousel, ASlideSnapsToTheNearestCardOfTheGames)
{
    const struct
    {
        int position, games, snapped;
    } cases[] = {
        { 59, 5, 0 },       { 61, 5, 120 }, { -61, 5, -120 }, { -59, 5, 0 }, { 120 + 61, 5, 240 }, { 1000, 5, 240 },
        { -1000, 5, -240 }, { 61, 1, 0 },   { -200, 1, 0 },   { 61, 0, 0 },  { -181, 2, -120 },    { 181, 2, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrophyCarousel::Snap(c.position, c.games), c.snapped) << c.position << " of " << c.games;
}

TEST(TrophyCarousel, ATapSelectsTheTrophyUnderIt)
{
    const struct
    {
        int x, y, scroll, trophy;
    } cases[] = {
        { 100, 140, 0, 0 },
        { 180, 140, 0, 1 },
        { 100, 220, 0, 4 },
        { 385, 140, 0, 3 },
        { 100, 140, -74, 4 },
        { 90, 140, 0, -1 },
        { 100, 130, 0, -1 },
        { 100, 280, 0, -1 },
        { 400, 140, 0, -1 },
        { 386, 140, 0, TrophyCarousel::kNoCell },
        { 390, 140, 0, TrophyCarousel::kNoCell },
        { 399, 279, 0, TrophyCarousel::kNoCell },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrophyCarousel::TrophyAt(c.x, c.y, c.scroll), c.trophy) << c.x << ", " << c.y;
}

TEST(TrophyCarousel, TheGridScrollsWithinItsRows)
{
    EXPECT_EQ(TrophyCarousel::Rows(0), 0);
    EXPECT_EQ(TrophyCarousel::Rows(8), 2);
    EXPECT_EQ(TrophyCarousel::Rows(9), 3);
    const struct
    {
        int scroll, rows, clamped;
    } cases[] = { { -50, 2, 0 }, { 10, 3, 0 }, { -50, 3, -50 }, { -100, 3, -74 }, { -300, 5, -222 } };
    for (const auto& c : cases)
        EXPECT_EQ(TrophyCarousel::ClampScroll(c.scroll, c.rows), c.clamped) << c.scroll << " in " << c.rows;
    // The thumb's track of 134 pixels spans the grid's overflow.
    EXPECT_EQ(TrophyCarousel::ThumbOffset(0, 3), 0);
    EXPECT_EQ(TrophyCarousel::ThumbOffset(-74, 3), 134);
    EXPECT_EQ(TrophyCarousel::ScrollOfThumb(136, 3), 0);
    EXPECT_EQ(TrophyCarousel::ScrollOfThumb(136 + 134, 3), -74);
    EXPECT_EQ(TrophyCarousel::ScrollOfThumb(400, 3), -74);
    EXPECT_EQ(TrophyCarousel::ScrollOfThumb(0, 3), 0);
}

} // namespace
} // namespace trophytest
