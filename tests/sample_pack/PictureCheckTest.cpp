// The picture check's limits on a drawn screen, without a program run: a
// picture matches itself and survives what the limits allow (every channel
// off by the tolerance, a few stray pixels), but not a label one pixel row
// off, a missing glyph run or a colour beyond the tolerance; a failure
// leaves the actual and the difference picture; update mode writes the
// references.

#include "support/PictureCheck.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using sample::Picture;
using sample::PictureCheck;

constexpr int kWidth = 480;
constexpr int kHeight = 320;

// A 5 x 7 glyph, '#' inked.
using Glyph = const char* [7];
const Glyph kLetters[] = {
    { " ### ", "#    ", "#    ", " ### ", "    #", "    #", "#### " }, // S
    { "#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #" }, // K
    { " ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #" }, // A
    { "#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  " }, // T
    { "#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####" }, // E
};
constexpr int kLabelX = 200;
constexpr int kLabelY = 150;
constexpr int kAdvance = 7;
// A button of the menus' orange.
constexpr int kButtonX = 10, kButtonY = 40, kButtonWidth = 60, kButtonHeight = 30;

void Paint(Picture& picture, int x, int y, uint8_t red, uint8_t green, uint8_t blue)
{
    uint8_t* pixel = &picture.rgba[(size_t(y) * picture.width + x) * 4];
    pixel[0] = red;
    pixel[1] = green;
    pixel[2] = blue;
    pixel[3] = 255;
}

// The label "SKATE" in white from its top row, the first `glyphs` letters.
void DrawLabel(Picture& picture, int top, int glyphs = 5)
{
    for (int g = 0; g < glyphs; ++g)
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column)
                if (kLetters[g][row][column] == '#')
                    Paint(picture, kLabelX + g * kAdvance + column, top + row, 255, 255, 255);
}

void DrawButton(Picture& picture, uint8_t red)
{
    for (int y = kButtonY; y < kButtonY + kButtonHeight; ++y)
        for (int x = kButtonX; x < kButtonX + kButtonWidth; ++x)
            Paint(picture, x, y, red, 150, 30);
}

// A menu screen: a dark blue gradient, the button and the label.
Picture Screen(int labelTop = kLabelY, int glyphs = 5, uint8_t buttonRed = 255)
{
    Picture picture;
    picture.width = kWidth;
    picture.height = kHeight;
    picture.rgba.resize(size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            Paint(picture, x, y, uint8_t(16 + y / 8), uint8_t(24 + y / 5), uint8_t(64 + y / 3));
    DrawButton(picture, buttonRed);
    DrawLabel(picture, labelTop, glyphs);
    return picture;
}

// Every colour channel of every pixel, or only the channel (0 red, 1 green,
// 2 blue), moved by `by` within 0 to 255.
Picture Shifted(Picture picture, int by, int only = -1)
{
    for (size_t i = 0; i < picture.rgba.size(); ++i)
        if (i % 4 != 3 && (only < 0 || int(i % 4) == only))
            picture.rgba[i] = uint8_t(std::clamp(int(picture.rgba[i]) + by, 0, 255));
    return picture;
}

// `count` pixels along the top row painted black.
Picture Stray(Picture picture, int count)
{
    for (int i = 0; i < count; ++i)
        Paint(picture, 3 * i, 0, 0, 0, 0);
    return picture;
}

Picture TopHalf(Picture picture)
{
    picture.height /= 2;
    picture.rgba.resize(picture.rgba.size() / 2);
    return picture;
}

class PictureCheckTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Screen().Write(references.file("screen.png"))); }

    PictureCheck check(bool update = false) const
    {
        return PictureCheck(references.path(), failures.file("pictures"), update);
    }
    std::string failure(const char* kind) const
    {
        return failures.file("pictures/screen." + std::string(kind) + ".png");
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

    testsupport::ScratchFolder references;
    testsupport::ScratchFolder failures;
};

TEST_F(PictureCheckTest, WhatTheLimitsAllowMatches)
{
    const long strays = long(PictureCheck::kChangedShare * kWidth * kHeight);
    const struct
    {
        const char* change;
        Picture picture;
    } cases[] = {
        { "none", Screen() },
        { "every channel up by the tolerance", Shifted(Screen(), PictureCheck::kChannelTolerance) },
        { "every channel down by the tolerance", Shifted(Screen(), -PictureCheck::kChannelTolerance) },
        { "as many stray pixels as the share allows", Stray(Screen(), int(strays)) },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(check().matches("screen", c.picture)) << c.change;
    EXPECT_FALSE(exists(failure("actual")));
}

TEST_F(PictureCheckTest, WhatALookerWouldSeeFails)
{
    const long strays = long(PictureCheck::kChangedShare * kWidth * kHeight);
    const struct
    {
        const char* change;
        Picture picture;
    } cases[] = {
        { "the label one row down", Screen(kLabelY + 1) },
        { "the label one row up", Screen(kLabelY - 1) },
        { "the label's last two glyphs gone", Screen(kLabelY, 3) },
        { "the button's red beyond the tolerance", Screen(kLabelY, 5, 255 - PictureCheck::kChannelTolerance - 1) },
        { "the red beyond the tolerance", Shifted(Screen(), PictureCheck::kChannelTolerance + 1, 0) },
        { "the green beyond the tolerance", Shifted(Screen(), PictureCheck::kChannelTolerance + 1, 1) },
        { "the blue beyond the tolerance", Shifted(Screen(), PictureCheck::kChannelTolerance + 1, 2) },
        { "one stray pixel more than the share allows", Stray(Screen(), int(strays) + 1) },
    };
    for (const auto& c : cases) {
        const ::testing::AssertionResult result = check().matches("screen", c.picture);
        EXPECT_FALSE(result) << c.change;
        EXPECT_NE(std::string(result.message()).find(failure("diff")), std::string::npos) << result.message();
    }
}

// The failure names both pictures: the actual one as it was, the difference
// with the changed pixels red on the rest dimmed.
TEST_F(PictureCheckTest, AFailureLeavesTheActualAndTheDifferencePicture)
{
    const Picture moved = Screen(kLabelY + 1);
    const ::testing::AssertionResult result = check().matches("screen", moved);
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find(failure("actual")), std::string::npos) << message;
    Picture actual, difference;
    ASSERT_TRUE(actual.Read(failure("actual")));
    EXPECT_TRUE(actual.rgba == moved.rgba);
    ASSERT_TRUE(difference.Read(failure("diff")));
    // The S's top bar moved down: its old row lost ink, its new row gained.
    EXPECT_TRUE(difference.Has(kLabelX + 1, kLabelY, 0xFF0000, 0));
    EXPECT_TRUE(difference.Has(kLabelX + 1, kLabelY + 1, 0xFF0000, 0));
    const uint32_t background = moved.Rgb(0, 100);
    const uint32_t dimmed = (background >> 16) / 3 << 16 | (background >> 8 & 0xFF) / 3 << 8 | (background & 0xFF) / 3;
    EXPECT_TRUE(difference.Has(0, 100, dimmed, 0)) << "the rest is dimmed to a third";
    // Once the picture matches again, the failure's files go.
    EXPECT_TRUE(check().matches("screen", Screen()));
    EXPECT_FALSE(exists(failure("actual")));
    EXPECT_FALSE(exists(failure("diff")));
}

TEST_F(PictureCheckTest, AMissingReferenceOrAnotherSizeFails)
{
    const ::testing::AssertionResult missing = check().matches("new-screen", Screen());
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("SKATE_UPDATE_PICTURES=1"), std::string::npos) << missing.message();
    EXPECT_TRUE(exists(failures.file("pictures/new-screen.actual.png")));

    const ::testing::AssertionResult resized = check().matches("screen", TopHalf(Screen()));
    EXPECT_FALSE(resized);
    EXPECT_NE(std::string(resized.message()).find("480 x 160"), std::string::npos) << resized.message();
}

// Update mode writes a picture that differs, has another size or has no
// reference, and leaves a matching reference alone.
TEST_F(PictureCheckTest, UpdateModeWritesWhatDiffers)
{
    const Picture moved = Screen(kLabelY + 1);
    EXPECT_TRUE(check(true).matches("screen", moved));
    EXPECT_TRUE(check(true).matches("new-screen", Screen()));
    Picture written;
    ASSERT_TRUE(written.Read(references.file("screen.png")));
    EXPECT_TRUE(written.rgba == moved.rgba);
    ASSERT_TRUE(written.Read(references.file("new-screen.png")));
    EXPECT_TRUE(written.rgba == Screen().rgba);
    EXPECT_FALSE(exists(failure("actual")));

    const Picture withinLimits = Shifted(moved, 1);
    EXPECT_TRUE(check(true).matches("screen", withinLimits));
    ASSERT_TRUE(written.Read(references.file("screen.png")));
    EXPECT_TRUE(written.rgba == moved.rgba) << "a matching picture was written";

    // The first reference of a new folder makes the folder.
    EXPECT_TRUE(PictureCheck(references.file("new/pictures"), failures.path(), true).matches("screen", moved));
    EXPECT_TRUE(exists(references.file("new/pictures/screen.png")));

    EXPECT_TRUE(check(true).matches("screen", TopHalf(Screen())));
    ASSERT_TRUE(written.Read(references.file("screen.png")));
    EXPECT_EQ(written.height, kHeight / 2);
}

} // namespace
