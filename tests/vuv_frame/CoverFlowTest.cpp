// The cover flow: rest layout and motion alone, then drags, taps and the
// debug tap sequence on a browsing catalogue.
#include "support/CatalogueFixture.h"

#include "VUV/CatalogViewController.h"
#include "VUV/VUVCoverFlow.h"
#include "VUV/VUVData.h"
#include "VUV/VUVGame.h"
#include "VUV/VUVTexture.h"
#include "VUV/WhatsNewViewController.h"
#include "platform/views/AlertView.h"

#include <gtest/gtest.h>

namespace {

using vuv::VUVCoverFlow;

// The arrays spell out the rest layout of six covers with index 2 selected: the first neighbour on
// either side stands 120 points from the middle and each one beyond it 50 further, so index 5,
// three places to the right, rests at 120 + 2 * 50 = 220.
TEST(CoverFlowLayout, RestsAroundTheSelection)
{
    VUVCoverFlow flow;
    flow.layOut(6, 2);
    const float x[] = { -170, -120, 0, 120, 170, 220 };
    const float angle[] = { 55, 55, 0, -55, -55, -55 };
    const float scale[] = { 1.0f, 1.0f, 1.3f, 1.0f, 1.0f, 1.0f };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(flow.x(i), x[i]) << i;
        EXPECT_EQ(flow.y(i), 0.0f) << i;
        EXPECT_EQ(flow.angle(i), angle[i]) << i;
        EXPECT_FLOAT_EQ(flow.scale(i), scale[i]) << i;
    }
}

TEST(CoverFlowLayout, FadesWithDistanceAndMovesAThirdAFrame)
{
    VUVCoverFlow flow;
    flow.layOut(6, 2);
    // The neighbour's alpha is not yet at its goal after layOut(): one step with the same
    // selection still raises it, from 0.5625 to 0.765625.
    EXPECT_FLOAT_EQ(flow.alpha(3), 0.5625f);
    flow.step(6, 2);
    EXPECT_FLOAT_EQ(flow.alpha(3), 0.765625f);
    EXPECT_FLOAT_EQ(flow.alpha(2), 1.0f);
    // A new selection: each value goes a third of the way.
    flow.step(6, 3);
    // The newly selected cover heads from x 120 to 0 and covers 40 points in its first frame. Its
    // angle gives up a third of the 55, and its scale gains a third of the 0.3 between 1.0 and
    // 1.3.
    EXPECT_FLOAT_EQ(flow.x(3), 80.0f);
    EXPECT_FLOAT_EQ(flow.angle(3), -55.0f + 55.0f / 3.0f);
    EXPECT_FLOAT_EQ(flow.scale(3), 1.1f);
    EXPECT_FALSE(flow.settled(6, 3));
    // Repeated thirds only approach the target. After 21 steps about 0.02 of the 120 points would
    // remain, near enough to count as settled.
    for (int frame = 0; frame < 20; ++frame)
        flow.step(6, 3);
    EXPECT_TRUE(flow.settled(6, 3));
}

TEST(CoverFlowLayout, DragOffsetShrinksToAThirdOnceReleased)
{
    VUVCoverFlow flow;
    flow.m_dragOffset = 24;
    // The division drops the remainder: 24 gives 8, 8 gives 2 and 2 gives 0, so the offset is gone
    // in three frames. step() shrinks it even when there are no covers.
    for (int expected : { 8, 2, 0 }) {
        flow.step(0, 0);
        EXPECT_EQ(flow.m_dragOffset, expected);
    }
}

TEST(CoverFlowLayout, DrawsFarthestFirstAndHitsNearestFirst)
{
    std::vector<int> drawn;
    VUVCoverFlow::forEachInDrawOrder(6, 2, [&](int i) { drawn.push_back(i); });
    // Each side is drawn from its outer end inwards and the selected cover last, so that it lies
    // on top.
    EXPECT_EQ(drawn, (std::vector<int>{ 0, 1, 5, 4, 3, 2 }));
    std::vector<int> tried;
    // Refusing each index makes firstHit() walk its whole order and return -1. It asks the
    // right-hand covers going outwards, then the selected one, then the left-hand ones.
    EXPECT_EQ(VUVCoverFlow::firstHit(6, 2,
                                     [&](int i) {
                                         tried.push_back(i);
                                         return false;
                                     }),
              -1);
    EXPECT_EQ(tried, (std::vector<int>{ 3, 4, 5, 2, 1, 0 }));
}

class CoverFlowTouches : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        browse();
    }
    // Begins a touch at x 160 and sends one move, leaving the finger down; the caller ends it with
    // phase 3. The second pair of coordinates is where the move came from.
    void drag(float dx, float fromY = 400.0f)
    {
        touch(0, 160.0f, fromY, 160.0f, fromY);
        touch(1, 160.0f + dx, fromY, 160.0f, fromY);
    }
    // A point of the view on cover index alone, found on a 2-point grid.
    bool pointOn(int index, float& px, float& py) const
    {
        vuv::VUVGame* const* list = vuv->GetGameList();
        for (float y = 250.0f; y < 480.0f; y += 2.0f) {
            for (float x = 0.0f; x < 320.0f; x += 2.0f) {
                // A point inside two hit boxes would leave open which cover a tap means, so it is
                // rejected. If no point qualifies, px and py keep their values.
                bool alone = list[index]->GetSplash()->pointInRect(x, y);
                for (int i = 0; alone && i < vuv->GetGameCount(); ++i)
                    alone = i == index || !list[i]->GetSplash()->pointInRect(x, y);
                if (alone) {
                    px = x;
                    py = y;
                    return true;
                }
            }
        }
        return false;
    }
};

TEST_F(CoverFlowTouches, DragsStepOneCoverPerMove)
{
    ASSERT_EQ(vuv->GetGameIndex(), 0);
    drag(-30.0f);
    EXPECT_EQ(vuv->state(), VUV::VUV_STATE_SCROLL);
    EXPECT_EQ(vuv->GetGameIndex(), 1);
    // Equal moves leave different offsets, 5 to the left and 20 to the right. Ending the touch
    // clears the offset without waiting for a frame.
    EXPECT_EQ(vuv->coverFlow().m_dragOffset, 5);
    touch(3, 130.0f, 400.0f, 130.0f, 400.0f);
    EXPECT_EQ(vuv->coverFlow().m_dragOffset, 0);
    // No frame has run since the release, so this drag starts before the covers have glided to
    // rest, which a tap may not do.
    drag(30.0f);
    EXPECT_EQ(vuv->GetGameIndex(), 0);
    EXPECT_EQ(vuv->coverFlow().m_dragOffset, 20);
    touch(3, 190.0f, 400.0f, 190.0f, 400.0f);
    // Past the first cover.
    drag(30.0f);
    EXPECT_EQ(vuv->GetGameIndex(), 0);
    EXPECT_EQ(vuv->coverFlow().m_dragOffset, 0);
    // The glide ends once the selection is centred.
    touch(3, 190.0f, 400.0f, 190.0f, 400.0f);
    EXPECT_TRUE(framesUntil([&] { return vuv->state() == VUV::VUV_STATE_BROWSE; }));
}

TEST_F(CoverFlowTouches, ATouchFromTheUpperHalfNeverDrags)
{
    // The move still switches the state to SCROLL; the starting height decides whether it takes
    // hold of the covers.
    drag(-40.0f, 100.0f);
    EXPECT_EQ(vuv->state(), VUV::VUV_STATE_SCROLL);
    EXPECT_EQ(vuv->GetGameIndex(), 0);
    EXPECT_EQ(vuv->coverFlow().m_dragOffset, 0);
    EXPECT_FALSE(vuv->coverFlow().m_dragging);
}

TEST_F(CoverFlowTouches, TapsWithin14PointsBringASideCoverToTheMiddle)
{
    float x = 0, y = 0;
    ASSERT_TRUE(pointOn(1, x, y));
    struct Case
    {
        float slide;
        int selection;
    };
    // Each touch ends on the cover, having come from slide points away: 15 either way is no tap,
    // 14 still is. The accepted case has to be last, because it changes the selection and starts
    // the glide.
    for (const Case& c : { Case{ 15.0f, 0 }, Case{ -15.0f, 0 }, Case{ 14.0f, 1 } }) {
        touch(0, x, y, x, y);
        touch(3, x, y, x + c.slide, y);
        EXPECT_EQ(vuv->GetGameIndex(), c.selection) << c.slide;
    }
    EXPECT_EQ(vuv->state(), VUV::VUV_STATE_SCROLL);
    // Taps count only while the covers rest.
    touch(0, x, y, x, y);
    touch(3, x, y, x, y);
    EXPECT_EQ(vuv->GetGameIndex(), 1);
}

TEST_F(CoverFlowTouches, OneTapOnTheSelectedCoverOpensItsPageTwoDoNot)
{
    float x = 0, y = 0;
    ASSERT_TRUE(pointOn(0, x, y));
    tap(x, y, 2);
    EXPECT_TRUE(page(1).shouldRender());
    tap(x, y, 1);
    EXPECT_FALSE(page(1).shouldRender());
    EXPECT_EQ(page(1).topViewController(), vuv->catalogPage()->m_infoViewController.get());
    EXPECT_EQ(vuv->catalogPage()->m_infoViewController->game(), selectedGame());
}

TEST_F(CoverFlowTouches, CornerZonesFollowTheDebugSequence)
{
    struct Case
    {
        float x, y;
        int zone;
    };
    const Case zones[] = { { 40, 360, 1 }, { 300, 420, 2 }, { 300, 380, 3 }, { 60, 400, 3 } };
    const auto began = [&](float x, float y) { touch(0, x, y, x, y); };
    // Three touches in zone 2 bring the count to 3. The fourth then tells zone 1, which makes it
    // 4, from the others, which drop it to 0. The fifth tells zone 2, which starts again at 1,
    // from zone 3.
    for (const Case& c : zones) {
        // Zone 1 is the fourth digit of the sequence, zone 2 the first.
        for (int i = 0; i < 3; ++i)
            began(300, 420);
        began(c.x, c.y);
        EXPECT_EQ(vuv->debugTapCount(), c.zone == 1 ? 4 : 0) << c.x << "," << c.y;
        began(c.x, c.y);
        EXPECT_EQ(vuv->debugTapCount(), c.zone == 2 ? 1 : 0) << c.x << "," << c.y;
        // Zone 1 neither begins the sequence nor follows a single 2, so this touch clears the
        // count for the next case.
        began(40, 360);
    }
}

TEST_F(CoverFlowTouches, EightCornerTapsToggleTheDebugMode)
{
    debugSequence();
    EXPECT_TRUE(vuv->getCheatState());
    EXPECT_EQ(platform::AlertView::last().title, "Cheat enabled");
    EXPECT_EQ(platform::AlertView::last().button, "OK");
    // The next touch only resets the count.
    touch(0, 300, 420, 300, 420);
    // The touch lies in zone 2, the first digit, yet is not counted as 1. The second sequence
    // therefore starts from zero.
    EXPECT_EQ(vuv->debugTapCount(), 0);
    debugSequence();
    EXPECT_FALSE(vuv->getCheatState());
    EXPECT_EQ(platform::AlertView::count(), 2);
}

} // namespace
