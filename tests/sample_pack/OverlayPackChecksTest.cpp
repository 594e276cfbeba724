// The generator's checks of the overlay's packs: a drawn menu frame without a
// picture, or a string id without a text, is named in the run's failure.

#include "OverlayPackChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds the smallest set that passes the check: a 4 by 4 frame with one box for each number below
// 300 that IsDrawnMenuFrame accepts, in rising order.
std::vector<ArtFrame> DrawnFrames()
{
    std::vector<ArtFrame> frames;
    for (int frame = 0; frame < 300; ++frame)
        if (IsDrawnMenuFrame(frame))
            frames.push_back({ frame, 4, 4, { { 0, 0, 4, 4, 0xFFFFFFFF, 0 } }, {} });
    return frames;
}

TEST(OverlayPackChecks, AFrameTheScreensDrawNeedsAPicture)
{
    EXPECT_EQ(MissingMenuFrame(DrawnFrames()), "");

    std::vector<ArtFrame> withoutBack = DrawnFrames();
    // Position 8 holds frame 8 because the frames 0 to 7 are all drawn ones; the expected message
    // depends on that.
    withoutBack.erase(withoutBack.begin() + 8);
    EXPECT_EQ(MissingMenuFrame(withoutBack), "the menu sprite has no picture for frame 8, which a screen draws");

    std::vector<ArtFrame> blank = DrawnFrames();
    // The last drawn frame, 292, stays in the list but has neither box nor label, which counts as
    // no picture. A label alone is enough, as the next check shows.
    blank.back().boxes.clear();
    EXPECT_EQ(MissingMenuFrame(blank), "the menu sprite has no picture for frame 292, which a screen draws");
    blank.back().label.text = "x";
    EXPECT_EQ(MissingMenuFrame(blank), "");
}

TEST(OverlayPackChecks, EveryStringIdNeedsATextInEachTable)
{
    // Ids count from 0, so a table one text short lacks the last id, 242. An empty text counts as
    // missing just like an absent one, and the first gap is the one named.
    const std::vector<std::string> full(kOverlayStringCount, "text");
    std::vector<std::string> hole = full;
    hole[17].clear();
    const struct
    {
        std::vector<std::string> texts;
        const char* missing;
    } cases[] = {
        { full, "" },
        { hole, "string 17 has no text in the table DE" },
        { std::vector<std::string>(kOverlayStringCount - 1, "text"), "string 242 has no text in the table DE" },
        { {}, "string 0 has no text in the table DE" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MissingString("DE", c.texts), c.missing) << c.texts.size();
}

} // namespace
