// The pickers' grid alone: set-ups, cell places, page snaps, the glide to a
// page, and a flight with its landing.
#include "NEW_STYLE_Game/OrvixState/ProfilePicker.h"

#include <gtest/gtest.h>

namespace {

using orvix::ProfilePicker;

TEST(ProfilePickerTest, AvatarPagesHoldTenCellsWithThePhotoCellFirst)
{
    const struct
    {
        int avatars, pages, dotX;
    } cases[] = { { 0, 1, 235 }, { 9, 1, 235 }, { 10, 2, 228 }, { 19, 2, 228 }, { 20, 3, 220 } };
    // The photo cell counts as an item, so 9 avatars just fill a page of ten and 10 need a second
    // one. The dot row moves left as pages are added: dotX equals 235 - (pages - 1) * 15 / 2 in
    // whole numbers, so 235, 228 and 220.
    for (const auto& c : cases) {
        ProfilePicker grid;
        grid.SetUpAvatars(c.avatars);
        EXPECT_EQ(grid.itemCount, c.avatars + 1) << c.avatars;
        EXPECT_EQ(grid.pageCount, c.pages) << c.avatars;
        EXPECT_EQ(grid.dotX, c.dotX) << c.avatars;
        EXPECT_EQ(grid.totalWidth, 400 * c.pages) << c.avatars;
    }
}

TEST(ProfilePickerTest, EachPageStartsAtTheGridsLeftWhenAtRest)
{
    // Cells fill downwards first, two to a column. Avatar cell 3 is column 1, row 1: 60 + 76 = 136
    // and 101 + 66 = 167. Country cell 82 is the third on page 10, so column 1, row 0: 57 + 96 =
    // 153.
    const struct
    {
        bool avatars;
        int page, cell, x, y;
    } cases[] = {
        { true, 0, 0, 60, 101 },   { true, 0, 3, 136, 167 },  { true, 0, 9, 364, 167 },
        { true, 1, 10, 60, 101 },  { true, 1, 13, 136, 167 }, { false, 0, 0, 57, 101 },
        { false, 0, 7, 345, 179 }, { false, 1, 8, 57, 101 },  { false, 10, 82, 153, 101 },
    };
    for (const auto& c : cases) {
        ProfilePicker grid;
        if (c.avatars)
            grid.SetUpAvatars(25);
        else
            grid.SetUpCountries(1);
        // Scroll runs negative: page n rests at -n * pageWidth.
        grid.scroll = -c.page * grid.pageWidth;
        EXPECT_EQ(grid.CellX(c.cell), c.x) << c.cell;
        EXPECT_EQ(grid.CellY(c.cell), c.y) << c.cell;
        EXPECT_TRUE(grid.IsCellVisible(c.cell)) << c.cell;
        EXPECT_FALSE(grid.IsCellVisible(c.cell + grid.perPage)) << c.cell;
    }
}

TEST(ProfilePickerTest, AGridAtRestDrawsNoMoreThanItsPage)
{
    ProfilePicker grid;
    grid.SetUpCountries(1);
    for (int page = 0; page < grid.pageCount; ++page) {
        grid.scroll = -page * grid.pageWidth;
        int drawn = 0;
        // The loop range may be wider than the page, so only cells that also pass IsCellVisible
        // are counted.
        for (int cell = grid.FirstDrawnCell(); cell < grid.EndDrawnCell(); ++cell)
            drawn += grid.IsCellVisible(cell) ? 1 : 0;
        // There are 83 countries: ten pages of 8, then 3 on the last.
        EXPECT_EQ(drawn, page < 10 ? 8 : 3) << page;
    }
}

TEST(ProfilePickerTest, ADragPastHalfTheWindowOrAFlickSnapsItsWay)
{
    // With little speed the distance from the page decides, at about 180 pixels. With speed and no
    // slow frames the direction decides, however short the drag.
    const struct
    {
        const char* what;
        int page, scroll, velocity, slowFrames, snapped;
    } cases[] = {
        { "a slow drag past half the window", 0, -181, 0, 3, 1 },  { "a slow drag short of half", 0, -179, 0, 3, 0 },
        { "a quick flick of a few pixels", 0, -12, -6, 0, 1 },     { "a drag back to the start", 0, 0, 0, 2, 0 },
        { "a flick back from the second page", 1, -380, 8, 0, 0 }, { "a slow drag back past half", 1, -200, 0, 1, 0 },
        { "a flick against the last page", 1, -400, -9, 0, 1 },
    };
    for (const auto& c : cases) {
        ProfilePicker grid;
        // 15 avatars and the photo cell make 16 cells, so page 1 is the last and the final case
        // has nowhere further to go.
        grid.SetUpAvatars(15);
        grid.page = c.page;
        grid.scroll = c.scroll;
        grid.velocity = c.velocity;
        grid.slowFrames = c.slowFrames;
        grid.Snap();
        EXPECT_EQ(grid.page, c.snapped) << c.what;
    }
}

TEST(ProfilePickerTest, TheGridGlidesToItsPageAndStaysInside)
{
    ProfilePicker grid;
    grid.SetUpAvatars(15);
    grid.DragTo(-1000); // far past the last page
    EXPECT_EQ(grid.scroll, -400);
    grid.page = 0;
    int frames = 0;
    // The cap of 100 ends the loop if the glide never reaches 0.
    for (; grid.scroll != 0 && frames < 100; ++frames)
        grid.Glide();
    EXPECT_EQ(frames, 20);
    // One more call after arrival must not move the grid past its page.
    grid.Glide();
    EXPECT_EQ(grid.scroll, 0);
}

TEST(ProfilePickerTest, AFlightReachesThePickAndLands)
{
    const orvix::_TouchRect target{ 28, 18, 0, 0 };
    ProfilePicker grid;
    grid.SetUpAvatars(15);
    grid.StartFlight(3, 1, target);
    EXPECT_EQ(grid.picked, 3);
    EXPECT_FLOAT_EQ(grid.flyX, 136);
    EXPECT_FLOAT_EQ(grid.flyY, 167);
    // Starts at 1 because the call that ends the flight returns true and skips the loop body.
    int frames = 1;
    while (!grid.StepFlight(target))
        ++frames;
    EXPECT_EQ(frames, 4);
    EXPECT_NEAR(grid.flyX, 28, 1);
    EXPECT_NEAR(grid.flyY, 18, 1);
    EXPECT_TRUE(grid.landing);
    frames = 0;
    // The pick stays set through the landing and is cleared to -1 when that ends.
    while (grid.landing) {
        grid.StepLanding();
        ++frames;
    }
    EXPECT_EQ(frames, 9);
    EXPECT_EQ(grid.picked, -1);
}

} // namespace
