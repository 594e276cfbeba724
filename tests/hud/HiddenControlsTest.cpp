// Where the desktop's hands land a touch while the HUD's controls are
// hidden, on the sample HUD: a hidden button's place is covered, and the
// clear place near it lies off every control, shown or hidden, and off
// every shown button, on the half of the stage away from the stick.
#include "HiddenControls.h"
#include "support/HudFixture.h"

#include "swfplayer/matrix.h"
#include "swfplayer/rect.h"

#include <cmath>
#include <string>
#include <utility>

namespace {

using hudtest::HudTest;

const char* const kControls[] = { "mc_btn_a", "mc_btn_b", "btn_menu", "btn_map", "btn_dpad" };

class HiddenControlsTest : public HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        initHud();
    }
    swfplayer::rect bounds(const char* clip)
    {
        swfplayer::rect r;
        EXPECT_TRUE(hud->movie().GetScreenBounds(hud->movie().Find(clip), r)) << clip;
        return r;
    }
    std::pair<float, float> centre(const char* clip)
    {
        const swfplayer::rect r = bounds(clip);
        return { (r.m_x_min + r.m_x_max) / 2.0f, (r.m_y_min + r.m_y_max) / 2.0f };
    }
    // Whether the point lies within the margin of the clip's bounds.
    bool near(const char* clip, float x, float y)
    {
        const swfplayer::rect r = bounds(clip);
        const float m = HiddenControls::MARGIN;
        return x >= r.m_x_min - m && x <= r.m_x_max + m && y >= r.m_y_min - m && y <= r.m_y_max + m;
    }
};

TEST_F(HiddenControlsTest, AHiddenButtonsPlaceIsCoveredAndNothingElse)
{
    const struct
    {
        const char* clip;
        bool coveredWhileHidden;
    } cases[] = {
        { "mc_btn_a", true },  { "mc_btn_b", true },
        { "btn_map", true },   { "btn_menu", false }, // the pause button stays
        { "btn_dpad", false }, // the stick takes a held touch: a thumb's
    };
    for (bool hidden : { false, true }) {
        hud->ShowControls(!hidden);
        for (const auto& c : cases) {
            const auto [x, y] = centre(c.clip);
            EXPECT_EQ(HiddenControls::Covers(hud->movie(), x, y), hidden && c.coveredWhileHidden)
                << c.clip << (hidden ? " hidden" : " shown");
        }
        EXPECT_FALSE(HiddenControls::Covers(hud->movie(), 300.0f, 150.0f)) << "the sky";
    }
}

// A box's own button shown over a hidden button's place takes the touch.
TEST_F(HiddenControlsTest, AShownButtonOverAHiddenOnesPlaceIsNotCovered)
{
    hud->ShowControls(false);
    hud->ShowSkipTutorial();
    advance(1);
    swfplayer::character* skip = hud->movie().Find("btn_skip");
    ASSERT_TRUE(RenderFX::IsShown(skip));
    const auto [ax, ay] = centre("mc_btn_a");
    const auto [sx, sy] = centre("btn_skip");
    const swfplayer::matrix& m = skip->get_matrix();
    hud->movie().SetPosition(skip, int(std::lround(m.m_[0][2] / 20.0f + ax - sx)),
                             int(std::lround(m.m_[1][2] / 20.0f + ay - sy)));
    EXPECT_FALSE(HiddenControls::Covers(hud->movie(), ax, ay));
}

// From the hidden buttons' places and from a shown box's button (the
// lesson's Skip), the clear place lies off every control and off that
// button, on the stage's right half (the stick's d-pad moves under a new
// touch on the left one), and near the point when the point is there.
TEST_F(HiddenControlsTest, TheClearPlaceNearAPointIsOffEveryControlAndButton)
{
    swfplayer::rect stage;
    ASSERT_TRUE(hud->movie().GetScreenStage(stage));
    EXPECT_EQ(stage.m_x_max - stage.m_x_min, 480.0f) << "the landscape stage, however the viewport turns";
    EXPECT_EQ(stage.m_y_max - stage.m_y_min, 320.0f);
    hud->ShowControls(false);
    hud->ShowSkipTutorial();
    advance(1);
    ASSERT_TRUE(RenderFX::IsShown(hud->movie().Find("btn_skip")));
    const struct
    {
        const char* from;
        float within;
    } cases[] = { { "mc_btn_a", 30.0f }, { "mc_btn_b", 30.0f }, { "btn_skip", 30.0f }, { "btn_map", 240.0f } };
    for (const auto& c : cases) {
        const auto [x, y] = centre(c.from);
        float clearX = -1.0f, clearY = -1.0f;
        ASSERT_TRUE(HiddenControls::ClearPlace(hud->movie(), x, y, clearX, clearY)) << c.from;
        for (const char* control : kControls)
            EXPECT_FALSE(near(control, clearX, clearY)) << c.from << ": on " << control;
        EXPECT_FALSE(near("btn_skip", clearX, clearY)) << c.from;
        EXPECT_GE(clearX, stage.m_x_min + 240.0f) << c.from;
        EXPECT_LE(clearX, stage.m_x_max) << c.from;
        EXPECT_GE(clearY, stage.m_y_min) << c.from;
        EXPECT_LE(clearY, stage.m_y_max) << c.from;
        EXPECT_LT(std::hypot(clearX - x, clearY - y), c.within) << c.from;
    }
}

} // namespace
