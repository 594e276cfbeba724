#pragma once
// Whole pictures of the end-to-end runs compared with committed references
// ("NAME.png" in the reference folder, tests/e2e/pictures for the suites).
// A picture matches when at most kChangedShare of its pixels differ from the
// reference by more than kChannelTolerance in a channel: llvmpipe draws the
// same pixels each run, so the limits only absorb the last bit of a blend or
// a gradient and an edge pixel or two where another CPU's vector width
// rounds otherwise, while a label one pixel row off, a missing word or a
// wrong colour fails.
//
// A failed picture leaves "NAME.actual.png" and "NAME.diff.png" (its
// changed pixels red on a dimmed copy of it) in the failure folder, which
// outlives the run's scratch folder, and the failure names both. In update
// mode a picture that does not match, or has no reference yet, is written
// over its reference instead, and the check passes saying so. A picture
// that matches removes the failure files an earlier run left.

#include "support/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sample {

class PictureCheck
{
public:
    // A channel may differ from the reference this much: a tenth of a step
    // of the sample menus' colours, far more than a blend's rounding.
    static constexpr int kChannelTolerance = 16;
    // This share of the pixels may differ more: 15 of the 480 x 320 screen,
    // a few edge pixels, less than any one glyph of a label moved one row.
    static constexpr double kChangedShare = 0.0001;

    PictureCheck(std::string references, std::string failures, bool update);

    // Whether the picture matches the reference NAME.png (see above).
    ::testing::AssertionResult matches(const std::string& name, const Picture& actual) const;

    // Whether each pixel differs beyond the tolerance; the pictures have
    // one size.
    static std::vector<bool> changedPixels(const Picture& reference, const Picture& actual);
    // The picture dimmed to a third, its changed pixels red.
    static Picture differencePicture(const Picture& actual, const std::vector<bool>& changed);

private:
    std::string referenceOf(const std::string& name) const { return m_references + "/" + name + ".png"; }
    std::string failureOf(const std::string& name, const char* kind) const;
    // Removes the failure files an earlier run left.
    ::testing::AssertionResult pass(const std::string& name) const;
    ::testing::AssertionResult write(const std::string& name, const Picture& actual) const;
    // The failure naming the actual picture (and the difference picture
    // when there are changed pixels), both written.
    ::testing::AssertionResult fail(const std::string& name, const Picture& actual, const std::vector<bool>& changed,
                                    const std::string& why) const;

    std::string m_references;
    std::string m_failures;
    bool m_update;
};

} // namespace sample
