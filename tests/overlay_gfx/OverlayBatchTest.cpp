// The quad batcher: regions per (texture, colour) pair, depth that keeps
// the drawing order, and frames that outgrow the batch.

#include "support/OverlayGfxFixture.h"

namespace overlaygfx {
namespace {

using orvix::COrvixGraphicsGL;

// Checks the quad batcher by what ends up on the screen and by its two counters, regions and
// depth. Between Begin and End, images are gathered into one region for each pair of texture and
// colour, and every drawing call moves the depth on by a step. End draws the regions and empties
// the batch; the depth, not the order of the regions, then decides which quad is on top.
// EnableBatch takes effect at the next Begin, which is why BeginBatched calls it first.
class OverlayBatchTest : public OverlayGl
{
protected:
    void BeginBatched()
    {
        gfx->EnableBatch(true);
        Begin();
    }
};

TEST_F(OverlayBatchTest, LaterQuadsCoverEarlierOnesWhateverOrderTheRegionsDrawIn)
{
    // The images cover x 0 to 9, 5 to 14 and 10 to 19. The third joins the region of the first,
    // which was opened before B's, so by region order alone B would hide it at x 12.
    const auto a = SolidImage(10, 10, kRed), b = SolidImage(10, 10, kGreen);
    BeginBatched();
    gfx->DrawImage(a.get(), 0, 0, 0);
    gfx->DrawImage(b.get(), 5, 0, 0);
    gfx->DrawImage(a.get(), 10, 0, 0);
    EXPECT_EQ(gfx->GetRegionCount(), 2);
    EXPECT_EQ(gfx->GetDepth(), 3 * COrvixGraphicsGL::kDepthStep);
    EXPECT_TRUE(OverlayPixelIs(2, 2, kBlack)) << "batched quads wait for the frame's end";
    End();
    EXPECT_TRUE(OverlayPixelIs(2, 2, kRed));
    EXPECT_TRUE(OverlayPixelIs(7, 2, kGreen)) << "B covers the first A";
    EXPECT_TRUE(OverlayPixelIs(12, 2, kRed)) << "the second A covers B";
    EXPECT_TRUE(OverlayPixelIs(19, 2, kRed));
}

TEST_F(OverlayBatchTest, RectanglesAndLinesTakeTheirPlaceInTheOrder)
{
    const auto a = SolidImage(10, 10, kRed);
    BeginBatched();
    gfx->DrawImage(a.get(), 0, 0, 0);
    gfx->m_color = 0xFF0000FF;
    gfx->FillRect(5, 0, 10, 10);
    gfx->m_color = 0xFF00FF00;
    gfx->DrawLine(0, 5, 30, 5);
    // One image, one rectangle and one line make three steps. If the last two took none, the image
    // drawn next could not be placed above them.
    EXPECT_EQ(gfx->GetDepth(), 3 * COrvixGraphicsGL::kDepthStep);
    gfx->DrawImage(a.get(), 12, 0, 0);
    End();
    EXPECT_TRUE(OverlayPixelIs(2, 2, kRed));
    EXPECT_TRUE(OverlayPixelIs(7, 2, kBlue)) << "the rectangle covers the quad before it";
    EXPECT_TRUE(OverlayPixelIs(7, 5, kGreen));
    EXPECT_TRUE(OverlayPixelIs(13, 2, kRed)) << "the quad after it covers it";
    EXPECT_TRUE(OverlayPixelIs(13, 5, kRed));
}

TEST_F(OverlayBatchTest, OneTextureInTwoColoursMakesTwoRegions)
{
    const auto image = SolidImage(4, 4, kWhite);
    BeginBatched();
    gfx->m_bUseColor = true;
    for (uint32_t colour : { 0xFFFF0000u, 0xFF00FF00u, 0xFFFF0000u }) {
        gfx->m_color = colour;
        gfx->DrawImage(image.get(), 0, 0, 0);
    }
    // Three quads fill two regions, as the third goes back to the first one's. It must still end
    // up on top, and so the pixel is red and not green.
    gfx->m_bUseColor = false;
    EXPECT_EQ(gfx->GetRegionCount(), 2);
    End();
    EXPECT_EQ(gfx->GetRegionCount(), 0);
    EXPECT_TRUE(OverlayPixelIs(1, 1, kRed));
}

TEST_F(OverlayBatchTest, WithoutBatchingTheDepthStaysZeroAndTheTestOff)
{
    const auto image = SolidImage(4, 4, kRed);
    Begin();
    // Unbatched drawing relies on call order alone; with the depth test on, quads that all lie at
    // depth 0 could reject one another.
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    gfx->DrawImage(image.get(), 0, 0, 0);
    gfx->FillRect(10, 0, 4, 4);
    gfx->DrawLine(0, 10, 10, 10);
    EXPECT_EQ(gfx->GetDepth(), 0);
    EXPECT_EQ(gfx->GetRegionCount(), 0);
    EXPECT_TRUE(OverlayPixelIs(1, 1, kRed)) << "drawn at once";
    End();

    gfx->EnableBatch(true);
    EXPECT_EQ(gfx->GetDepth(), 0) << "switching takes effect at the next frame";
    // Batching has been asked for but no frame has begun, so this quad must not enter a region.
    gfx->DrawImage(image.get(), 0, 0, 0);
    EXPECT_EQ(gfx->GetRegionCount(), 0);
    Begin();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    gfx->BeginDraw3D();
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << "the 3D mode switches batching off";
    gfx->DrawImage(image.get(), 0, 0, 0);
    EXPECT_EQ(gfx->GetRegionCount(), 0);
    gfx->EndDraw3D();
    // EndDraw3D does not bring batching back within the same frame.
    gfx->DrawImage(image.get(), 0, 0, 0);
    EXPECT_EQ(gfx->GetRegionCount(), 0) << "and it stays off";
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    End();
}

// A frame of 33 pairs and of one pair with 513 quads, overlapping so that
// the order shows, drawn unbatched and batched.
void DrawCrowdedFrame(COrvixGraphicsGL& gfx, orvix::CGLImage& image)
{
    gfx.m_bUseColor = true;
    for (int pair = 0; pair < 33; ++pair) {
        // The largest pair is 32, and 32 * 7 = 224 fits a byte and leaves 31 for green, so the 33
        // colours are distinct and never spill into each other. The quads are 12 wide and 6 apart,
        // so each covers half of the one before.
        gfx.m_color = 0xFF000000u | uint32_t(pair * 7) << 16 | uint32_t(255 - pair * 7) << 8 | 0x40;
        gfx.DrawRegion(&image, 0, 0, 12, 12, 0, 6 * pair, 0, 0);
    }
    for (int quad = 0; quad < 513; ++quad) {
        // The blue square spans y 50 to 69. The yellow rows before it reach into its upper part
        // and must be covered, while those after it start at y 60 and must cover it.
        if (quad == 256) { // another pair amid them
            gfx.m_color = 0xFF0000FF;
            gfx.DrawRegion(&image, 0, 0, 20, 20, 0, 100, 50, 0);
        }
        // The colour is set again for each quad, since the blue and magenta ones change it.
        gfx.m_color = 0xFFFFFF00;
        const bool last = quad == 512;
        gfx.DrawRegion(&image, 0, 0, 8, 8, 0, last ? 340 : 20 + (quad % 64) * 5, last ? 80 : 40 + (quad / 64) * 5, 0);
        // Magenta comes after 512 yellow quads and lies beneath the last one, at 340, 80. A yellow
        // quad added to the earlier batch's place in the order would vanish under it.
        if (quad == 511) {
            gfx.m_color = 0xFFFF00FF;
            gfx.DrawRegion(&image, 0, 0, 30, 30, 0, 325, 70, 0);
        }
    }
    gfx.m_bUseColor = false;
}

TEST_F(OverlayBatchTest, EachFrameStartsWithAnEmptyBatchAndAClearedDepth)
{
    const auto a = SolidImage(10, 10, kRed), b = SolidImage(10, 10, kGreen);
    BeginBatched();
    // Forty quads push the depth far beyond what the short second frame reaches.
    for (int i = 0; i < 40; ++i)
        gfx->DrawImage(a.get(), 0, 0, 0);
    gfx->DrawImage(b.get(), 50, 0, 0);
    End();
    // Only the colour is cleared here. The depth must be reset by the start of the next frame, or
    // its first quad would be hidden.
    glClear(GL_COLOR_BUFFER_BIT);
    Begin();
    gfx->DrawImage(a.get(), 0, 0, 0);
    gfx->m_color = 0xFF0000FF;
    gfx->FillRect(20, 0, 4, 4);
    gfx->DrawImage(a.get(), 20, 0, 0);
    End();
    EXPECT_TRUE(OverlayPixelIs(2, 2, kRed)) << "not hidden behind the last frame's depth";
    EXPECT_TRUE(OverlayPixelIs(21, 1, kRed)) << "a pair met again in a new frame is a new region";
    EXPECT_TRUE(OverlayPixelIs(52, 2, kBlack)) << "nothing of the last frame's batch";
}

TEST_F(OverlayBatchTest, AFrameThatOutgrowsTheBatchDrawsAsItWouldUnbatched)
{
    const auto image = SolidImage(32, 32, kWhite);
    std::vector<uint8_t> frames[2];
    for (int batched = 0; batched < 2; ++batched) {
        glClear(GL_COLOR_BUFFER_BIT);
        gfx->EnableBatch(batched == 1);
        Begin();
        DrawCrowdedFrame(*gfx, *image);
        if (batched) {
            EXPECT_EQ(gfx->GetRegionCount(), 1) << "the 513th quad began a batch of its own";
        }
        End();
        frames[batched] = readFrame();
    }
    // These two pixels are read after the loop and so come from the batched frame.
    EXPECT_TRUE(OverlayPixelIs(343, 83, Rgba{ 255, 255, 0, 255 })) << "the 513th quad over the pair drawn before it";
    EXPECT_TRUE(OverlayPixelIs(330, 75, Rgba{ 255, 0, 255, 255 }));
    // The unbatched frame serves as the reference, so any slip in order where the batch is split
    // shows up as a differing byte.
    EXPECT_TRUE(frames[0] == frames[1]);
}

} // namespace
} // namespace overlaygfx
