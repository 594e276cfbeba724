// The overlay's 2D layer on GL: the screen's mapping in both landscape
// orientations, clipping, rectangles, images and their eight transforms,
// tint, reflection, scaling and the 3D projection.

#include "support/OverlayGfxFixture.h"

#include <cmath>
#include <string>

namespace overlaygfx {
namespace {

using orvix::COrvixRect;

// Quarters of a picture, by corner: top-left, bottom-left, bottom-right,
// top-right.
enum Corner
{
    // The values index kCornerColour and the columns of the transform table, so this
    // counter-clockwise order has to match in all three places.
    TL,
    BL,
    BR,
    TR
};
constexpr Rgba kCornerColour[4] = { kRed, kGreen, kBlue, kWhite };

// An 8 x 8 picture whose 4 x 4 quarters have the corner colours.
std::unique_ptr<orvix::CGLImage> QuarterImage()
{
    return PictureImage(8, 8, [](int x, int y) {
        const bool right = x >= 4, bottom = y >= 4;
        return kCornerColour[bottom ? (right ? BR : BL) : (right ? TR : TL)];
    });
}

// Every pixel its own colour.
Rgba Distinct(int x, int y)
{
    // For the 6 x 4 picture used below red runs from 40 to 190, green from 50 to 170 and blue from
    // 90 to 200, so nothing wraps. Red gives the column and green the row, and no pixel is black.
    return { uint8_t(40 + 30 * x), uint8_t(50 + 40 * y), uint8_t(200 - 10 * x - 20 * y), 255 };
}

class OverlayGraphicsTest : public OverlayGl
{
protected:
    // Both landscape orientations, each from a cleared frame.
    template <typename Check>
    void InBothOrientations(Check check)
    {
        for (bool right : { false, true }) {
            SCOPED_TRACE(right ? "landscape right" : "landscape left");
            // A global flag, set before check runs so that the Begin inside it sees this
            // orientation. The clear keeps the first pass's pixels from passing for the second's.
            orvix::ovq_isLandscapeRight = right;
            glClear(GL_COLOR_BUFFER_BIT);
            check();
        }
    }
};

// The layer is 480 wide: the first rectangle spans columns -10 to 9, the second 470 to 489. The
// clip covers columns 100 to 149 and rows 100 to 139, which leaves rows 120 to 139 of the third.
TEST_F(OverlayGraphicsTest, FillRectStopsAtTheClipEdges)
{
    InBothOrientations([&] {
        Begin();
        // From the high byte down: alpha, red, green, blue. This is opaque red.
        gfx->m_color = 0xFFFF0000;
        gfx->FillRect(-10, 0, 20, 5);
        gfx->FillRect(470, 0, 20, 5);
        gfx->SetClip(100, 100, 50, 40);
        gfx->FillRect(90, 120, 100, 100);
        End();
        ExpectPixels({
            { 0, 0, kRed },
            { 9, 4, kRed },
            { 10, 0, kBlack },
            { 0, 5, kBlack }, // from the left edge
            { 469, 0, kBlack },
            { 470, 0, kRed },
            { 479, 4, kRed }, // to the right edge
            { 99, 120, kBlack },
            { 100, 120, kRed },
            { 149, 139, kRed },
            { 150, 130, kBlack },
            { 120, 140, kBlack },
        });
    });
}

// The anchor names the point of the 10 x 6 image that goes to (100, 100). HCENTER moves it 5 to
// the left and RIGHT 10, VCENTER 3 up and BOTTOM 6; 0 acts as LEFT | TOP.
TEST_F(OverlayGraphicsTest, DrawImageAnchors)
{
    const auto image = SolidImage(10, 6, kGreen);
    const struct
    {
        int anchor;
        int left, top; // where the image lands for (100, 100)
    } cases[] = {
        { 0, 100, 100 },
        { orvix::COrvixGraphics::LEFT | orvix::COrvixGraphics::TOP, 100, 100 },
        { orvix::COrvixGraphics::HCENTER | orvix::COrvixGraphics::VCENTER, 95, 97 },
        { orvix::COrvixGraphics::RIGHT | orvix::COrvixGraphics::BOTTOM, 90, 94 },
        { orvix::COrvixGraphics::HCENTER | orvix::COrvixGraphics::BOTTOM, 95, 94 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor);
        glClear(GL_COLOR_BUFFER_BIT);
        Begin();
        gfx->DrawImage(image.get(), 100, 100, c.anchor);
        End();
        ExpectPixels({
            { c.left, c.top, kGreen },
            { c.left + 9, c.top + 5, kGreen },
            { c.left - 1, c.top, kBlack },
            { c.left, c.top - 1, kBlack },
            { c.left + 10, c.top + 5, kBlack },
            { c.left + 9, c.top + 6, kBlack },
        });
    }
}

// Rows go by transform. Row 1 starts with BL, so the picture stands on its head; row 2 swaps left
// and right, row 3 is a half turn. Rows 4 to 7 lay it on its side: in row 5 the source's top left
// arrives at the bottom left. The picture is square, so the quads stay 8 x 8.
TEST_F(OverlayGraphicsTest, EachTransformPutsTheSourceCornersWhereTheTableSays)
{
    // Source corner on the quad's TL, BL, BR, TR.
    const Corner table[8][4] = {
        { TL, BL, BR, TR }, { BL, TL, TR, BR }, { TR, BR, BL, TL }, { BR, TR, TL, BL },
        { BR, BL, TL, TR }, { TR, TL, BL, BR }, { BL, BR, TR, TL }, { TL, TR, BR, BL },
    };
    const auto image = QuarterImage();
    InBothOrientations([&] {
        Begin();
        for (int t = 0; t < 8; ++t)
            gfx->DrawRegion(image.get(), 0, 0, 8, 8, t, 20 * t, 10, 0);
        End();
        for (int t = 0; t < 8; ++t) {
            SCOPED_TRACE(testing::Message() << "transform " << t);
            const int x = 20 * t;
            ExpectPixels({
                { x + 1, 11, kCornerColour[table[t][TL]] },
                { x + 1, 16, kCornerColour[table[t][BL]] },
                { x + 6, 16, kCornerColour[table[t][BR]] },
                { x + 6, 11, kCornerColour[table[t][TR]] },
            });
        }
    });
}

// A half turn (3) keeps the 10 x 20 shape, 7 makes it 20 x 10: its last white pixel is (69, 59),
// and (70, 50) and (50, 60) are outside.
TEST_F(OverlayGraphicsTest, TurningTransformsSwapTheQuadsSides)
{
    const auto image = SolidImage(10, 20, kWhite);
    for (int t : { 3, 7 }) {
        SCOPED_TRACE(testing::Message() << "transform " << t);
        glClear(GL_COLOR_BUFFER_BIT);
        Begin();
        gfx->DrawRegion(image.get(), 0, 0, 10, 20, t, 50, 50, 0);
        End();
        const int width = t == 7 ? 20 : 10, height = t == 7 ? 10 : 20;
        ExpectPixels({
            { 50 + width - 1, 50 + height - 1, kWhite },
            { 50 + width, 50, kBlack },
            { 50, 50 + height, kBlack },
        });
    }
}

// Transform 2 mirrors, so screen column x shows source column 17 - x. The clip cuts screen columns
// 10 to 12, which are source columns 7 to 5. Cutting the source's start instead would show column
// 7, red 210, at x = 13, where column 4, red 120, belongs.
TEST_F(OverlayGraphicsTest, ALeftClipUnderTransform2KeepsTheSourceStart)
{
    // Column c of the source is red 30c.
    const auto image = PictureImage(8, 4, [](int x, int) { return Rgba{ uint8_t(30 * x), 0, 0, 255 }; });
    Begin();
    gfx->SetClip(13, 0, 100, 100);
    gfx->DrawRegion(image.get(), 0, 0, 8, 4, 2, 10, 10, 0);
    End();
    EXPECT_TRUE(OverlayPixelIs(12, 11, kBlack));
    EXPECT_TRUE(OverlayPixelIs(13, 11, Rgba{ 120, 0, 0, 255 })) << "source column 4";
    EXPECT_TRUE(OverlayPixelIs(17, 11, Rgba{ 0, 0, 0, 255 })) << "source column 0";
}

// The whole region's frame is the expected picture for the clipped one, so texture coordinates cut
// at the wrong end show up as wrong colours, with no table of expected values per transform.
TEST_F(OverlayGraphicsTest, AClippedRegionShowsWhatTheWholeOneShowsThere)
{
    const auto image = PictureImage(6, 4, Distinct);
    const COrvixRect clip{ 12, 11, 15, 14 }; // cuts every side of a region at (10, 10)
    for (int t = 0; t < 8; ++t) {
        SCOPED_TRACE(testing::Message() << "transform " << t);
        glClear(GL_COLOR_BUFFER_BIT);
        Begin();
        gfx->DrawRegion(image.get(), 0, 0, 6, 4, t, 10, 10, 0);
        End();
        // Starts two pixels before the region and ends at 15, the last pixel of a side of 6, so
        // upright and turned regions both fit. It has to be read before the next clear.
        Rgba whole[8][8];
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x)
                whole[y][x] = OverlayPixel(8 + x, 8 + y);
        }
        glClear(GL_COLOR_BUFFER_BIT);
        Begin();
        gfx->SetClip(clip.x1, clip.y1, clip.x2 - clip.x1, clip.y2 - clip.y1);
        gfx->DrawRegion(image.get(), 0, 0, 6, 4, t, 10, 10, 0);
        End();
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const int sx = 8 + x, sy = 8 + y;
                // x2 and y2 are exclusive: column 14 is inside, column 15 is not.
                const bool inside = sx >= clip.x1 && sx < clip.x2 && sy >= clip.y1 && sy < clip.y2;
                EXPECT_TRUE(OverlayPixelIs(sx, sy, inside ? whole[y][x] : kBlack));
            }
        }
    }
}

// An untinted image changes m_color, so a caller has to set its colour again before the next
// rectangle. With m_bUseColor on, the image is multiplied by m_color, which then survives.
TEST_F(OverlayGraphicsTest, UntintedDrawsLeaveTheColourWhiteTintedOnesKeepIt)
{
    const auto image = SolidImage(4, 4, kWhite);
    // This mode takes the texel and ignores the colour, so the tinted images would come out white
    // if it still held during the frame.
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE); // as another GL user may leave it
    Begin();
    gfx->m_color = 0xFFFF0000;
    gfx->DrawImage(image.get(), 0, 0, 0);
    EXPECT_EQ(gfx->m_color, 0xFFFFFFFFu);
    gfx->FillRect(10, 0, 4, 4);

    gfx->m_bUseColor = true;
    gfx->m_color = 0xFF00FF00;
    gfx->DrawImage(image.get(), 20, 0, 0);
    // Alpha 0x80 is 128, so red becomes 128 and the frame's alpha 128 x 128 / 255 + 127, about
    // 191. The expectation below allows for rounding by one.
    gfx->m_color = 0x80FF0000;
    gfx->DrawImage(image.get(), 30, 0, 0);
    EXPECT_EQ(gfx->m_color, 0x80FF0000u);
    gfx->m_bUseColor = false;
    End();
    EXPECT_TRUE(OverlayPixelIs(1, 1, kWhite));
    EXPECT_TRUE(OverlayPixelIs(11, 1, kWhite)) << "the rectangle after the untinted image";
    EXPECT_TRUE(OverlayPixelIs(21, 1, kGreen));
    // Half opaque red over opaque black; the frame's alpha blends as well.
    EXPECT_TRUE(OverlayPixelIs(31, 1, Rgba{ 128, 0, 0, 191 }, 1));
}

// The null, zero-width and empty images share the top left corner. Transforms 8, -1 and 9, outside
// the valid 0 to 7, use a red image at columns 20, 30 and 40, so a red pixel tells which one got
// through.
TEST_F(OverlayGraphicsTest, NothingIsDrawnForMissingImagesOddTransformsOrRegionsOutsideTheClip)
{
    const auto image = SolidImage(8, 8, kRed);
    orvix::CGLImage empty, narrow;
    narrow.SetSize(0, 8, 0);
    Begin();
    gfx->DrawImage(nullptr, 0, 0, 0);
    gfx->DrawRegion(nullptr, 0, 0, 8, 8, 0, 0, 0, 0);
    gfx->DrawRegion(&narrow, 0, 0, 8, 8, 0, 0, 0, 0);
    gfx->DrawRegion_NoClip_NoTranslat(image.get(), 0, 0, 8, 8, 9, 40, 0, 0);
    gfx->DrawImage(&empty, 0, 0, 0);
    gfx->DrawRegion(&empty, 0, 0, 8, 8, 0, 0, 0, 0);
    gfx->DrawRegion(image.get(), 0, 0, 8, 8, 8, 20, 0, 0);
    gfx->DrawRegion(image.get(), 0, 0, 8, 8, -1, 30, 0, 0);
    gfx->SetClip(100, 100, 50, 50);
    // The clip covers 100 to 149 both ways; a region 8 high at 80 ends at row 87, so nothing of it
    // is left.
    gfx->DrawRegion(image.get(), 0, 0, 8, 8, 0, 110, 80, 0); // above the clip
    gfx->DrawRegion(image.get(), 0, 0, 8, 8, 0, 80, 110, 0); // left of it
    gfx->DrawRegion(image.get(), 0, 0, 8, 8, 5, 110, 80, 0);
    End();
    ExpectPixels({
        { 1, 1, kBlack },
        { 21, 1, kBlack },
        { 31, 1, kBlack },
        { 41, 1, kBlack },
        { 112, 85, kBlack },
        { 112, 98, kBlack },
        { 85, 112, kBlack },
    });
}

// Begin has to set the state a frame relies on, and End has to give the caller's matrices back.
// Each setting made here would spoil the picture if it stayed in force.
TEST_F(OverlayGraphicsTest, FramesStartFromTheirOwnStateWhateverWasLeft)
{
    // What another GL user (the game's driver, the renderer) may leave.
    glEnable(GL_CULL_FACE);
    // With both faces culled no quad would appear; GL_NEVER would likewise reject each fragment.
    glCullFace(GL_FRONT_AND_BACK);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_NEVER, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    for (GLenum mode : { GL_PROJECTION, GL_MODELVIEW }) {
        glMatrixMode(mode);
        glLoadIdentity();
        glScalef(3, 2, 1);
    }
    glViewport(0, 0, 10, 10);
    const auto image = SolidImage(4, 4, Rgba{ 0, 0, 255, 128 });
    Begin();
    gfx->m_color = 0x80FF0000;
    gfx->FillRect(90, 50, 4, 4);
    // An opaque ground for the half opaque blue image: blending leaves red at 127 and brings blue
    // to 128.
    gfx->m_color = 0xFFFF0000;
    gfx->FillRect(100, 50, 4, 4);
    gfx->DrawImage(image.get(), 100, 50, 0);
    End();
    // Both blended over opaque black (the frame's alpha blends as well).
    EXPECT_TRUE(OverlayPixelIs(91, 51, Rgba{ 128, 0, 0, 191 }, 1));
    EXPECT_TRUE(OverlayPixelIs(101, 51, Rgba{ 127, 0, 128, 191 }, 1));
    GLfloat scale[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, scale);
    EXPECT_EQ(scale[0], 3.0f) << "the caller's matrices come back";
}

// The image fills rows 50 to 57. Its reflection squeezes 8 rows into the 4 below: 58 and 59 show
// the blue bottom, 60 and 61 the red top.
TEST_F(OverlayGraphicsTest, TheReflectionHangsUpsideDownHalfAsHighAndFaint)
{
    // Top half red, bottom half blue.
    const auto image = PictureImage(10, 8, [](int, int y) { return y < 4 ? kRed : kBlue; });
    Begin();
    gfx->m_bMirror = true;
    gfx->DrawImage(image.get(), 100, 50, 0);
    gfx->m_bMirror = false;
    gfx->DrawImage(image.get(), 200, 50, 0);
    End();
    // The image itself stays opaque to its last row. Below it an alpha of 64 gives a colour of 64
    // and a frame alpha of 64 x 64 / 255 + 191, about 207.
    EXPECT_TRUE(OverlayPixelIs(105, 57, kBlue));
    // A quarter opaque over opaque black (the frame's alpha blends as well),
    // the image's bottom first.
    ExpectPixels({
        { 105, 58, Rgba{ 0, 0, 64, 207 }, 1 },
        { 105, 61, Rgba{ 64, 0, 0, 207 }, 1 },
        { 105, 62, kBlack },
    });
    EXPECT_TRUE(OverlayPixelIs(205, 58, kBlack)) << "no reflection once it is off";
}

// A screen position s is centre + (s - centre) / factor in the scaled space. The clip's left edge
// gives 320 + (100 - 320) / 0.5 = -120, its top 80 + (50 - 80) / 0.5 = 20; in the same way 300
// gives 280 and 150 gives 220.
TEST_F(OverlayGraphicsTest, ScalingKeepsTheClipOnScreenAndEndScaleRestoresIt)
{
    InBothOrientations([&] {
        Begin();
        gfx->SetClip(100, 50, 200, 100);
        gfx->m_color = 0xFFFF0000;
        gfx->BeginScale(0.5f, 0.5f, 320, 80);
        EXPECT_EQ(gfx->m_color, 0xFFFFFFFFu) << "the frame was reopened";
        // The clip's screen area (100, 50)-(300, 150) in the scaled space.
        EXPECT_TRUE((gfx->GetClip() == COrvixRect{ -120, 20, 280, 220 }));
        // BeginScale reset the colour to white, so the drawing colour has to be set after it.
        gfx->m_color = 0xFF00FF00;
        gfx->FillRect(-1000, -1000, 3000, 3000);
        gfx->EndScale();
        EXPECT_TRUE((gfx->GetClip() == COrvixRect{ 100, 50, 300, 150 }));
        // The restored clip ends at column 299 and would hide a rectangle at 320.
        gfx->ResetClip();
        gfx->BeginScale(0.5f, 0.5f, 320, 80);
        gfx->m_color = 0xFF0000FF;
        gfx->FillRect(320, 80, 20, 20); // around the centre: stays at (320, 80), 10 x 10
        gfx->EndScale();
        End();
        ExpectPixels({
            { 100, 50, kGreen },
            { 299, 149, kGreen },
            { 99, 60, kBlack },
            { 300, 60, kBlack },
            { 150, 150, kBlack },
            { 320, 80, kBlue },
            { 329, 89, kBlue },
            { 330, 85, kBlack },
            { 325, 90, kBlack },
        });
    });
}

// GL starts each matrix stack at depth 1, so 1 after End means that pushes and pops balance.
GLint StackDepth(GLenum which)
{
    GLint depth = 0;
    glGetIntegerv(which, &depth);
    return depth;
}

// Queued quads have to be drawn before BeginScale changes the matrix. Otherwise this image would
// double around (0, 0) and land at column 600, beyond the layer's 480, leaving (309, 109) black.
TEST_F(OverlayGraphicsTest, BatchedQuadsBeforeAScaleDrawUnscaledAndTheStacksBalance)
{
    const auto image = SolidImage(10, 10, kGreen);
    gfx->EnableBatch(true);
    Begin();
    gfx->DrawImage(image.get(), 300, 100, 0);
    gfx->BeginScale(2, 2, 0, 0);
    gfx->EndScale();
    End();
    EXPECT_TRUE(OverlayPixelIs(309, 109, kGreen));
    EXPECT_TRUE(OverlayPixelIs(310, 105, kBlack));
    EXPECT_EQ(StackDepth(GL_MODELVIEW_STACK_DEPTH), 1);
    EXPECT_EQ(StackDepth(GL_PROJECTION_STACK_DEPTH), 1);
}

// Unlike BeginScale, this keeps m_color. The 20 x 20 rectangle at the centre shrinks to columns
// 100 to 109; the one after EndScaleIn3D keeps its full 10.
TEST_F(OverlayGraphicsTest, ScalingIn3DScalesAroundItsCentreWithoutClosingTheFrame)
{
    gfx->EnableBatch(true);
    Begin();
    gfx->m_color = 0xFFFF0000;
    gfx->BeginScaleIn3D(0.5f, 0.5f, 100, 100);
    EXPECT_EQ(gfx->m_color, 0xFFFF0000u);
    gfx->FillRect(100, 100, 20, 20);
    gfx->EndScaleIn3D();
    EXPECT_EQ(gfx->GetDepth(), orvix::COrvixGraphicsGL::kDepthStep) << "the same frame";
    gfx->FillRect(200, 100, 10, 10);
    End();
    ExpectPixels({
        { 109, 109, kRed },
        { 110, 105, kBlack },
        { 209, 109, kRed },
        { 210, 105, kBlack },
    });
}

// The quarter turn takes (x, y) to (200 - y, x), so the 30 x 4 bar covers columns 96 to 99 and
// rows 100 to 129. (120, 101), where it would lie unturned, stays black.
TEST_F(OverlayGraphicsTest, RotationTurnsAroundItsCentre)
{
    Begin();
    gfx->m_color = 0xFFFF0000;
    gfx->BeginRotate(90, 100, 100);
    gfx->FillRect(100, 100, 30, 4); // points along +x, turned to +y
    gfx->EndRotate();
    gfx->m_color = 0xFF0000FF;
    gfx->FillRect(200, 100, 30, 4);
    End();
    EXPECT_TRUE(OverlayPixelIs(98, 120, kRed));
    EXPECT_TRUE(OverlayPixelIs(120, 101, kBlack));
    EXPECT_TRUE(OverlayPixelIs(220, 101, kBlue)) << "after EndRotate nothing turns";
}

TEST_F(OverlayGraphicsTest, QuadsInThe3DModeLandWhereThePerspectiveProjectsThem)
{
    // The 60-degree perspective at 2:3 on the 320 x 480 viewport, after the
    // model view's turn: a point (x, y) of the layer at distance d in front
    // lands at window (160 -/+ 160 (1.5 f y / d), 240 -/+ 240 (f x / d)),
    // counted from the bottom left; minus in landscape left.
    const double f = 1 / std::tan(M_PI / 6), d = 100;
    InBothOrientations([&] {
        const double sign = orvix::ovq_isLandscapeRight ? 1 : -1;
        for (GLenum mode : { GL_PROJECTION, GL_MODELVIEW }) {
            glMatrixMode(mode);
            glLoadIdentity();
            glScalef(3, 2, 1); // the caller's matrices count for nothing
        }
        Begin();
        gfx->BeginDraw3D();
        glTranslatef(0, 0, float(d));
        gfx->m_color = 0xFFFF0000;
        gfx->FillRect(0, 0, 10, 10);
        gfx->EndDraw3D();
        End();
        // With f about 1.732 the layer's corner (10, 10) lies 41.6 pixels from the window's centre
        // on both axes: near (201.6, 281.6) in landscape right, (118.4, 198.4) in landscape left.
        const double farX = 160 + sign * 160 * 1.5 * f * 10 / d, farY = 240 + sign * 240 * f * 10 / d;
        const int insideX = int((160 + farX) / 2), insideY = int((240 + farY) / 2);
        // pixelIs takes window coordinates, not the layer's. The probes outside lie 3 pixels past
        // an edge, which leaves room for rounding.
        EXPECT_TRUE(pixelIs(insideX, insideY, kRed));
        EXPECT_TRUE(pixelIs(int(farX + sign * 3), insideY, kBlack));
        EXPECT_TRUE(pixelIs(insideX, int(farY + sign * 3), kBlack));
        EXPECT_TRUE(pixelIs(int(160 - sign * 3), insideY, kBlack));
        EXPECT_EQ(StackDepth(GL_MODELVIEW_STACK_DEPTH), 1);
        EXPECT_EQ(StackDepth(GL_PROJECTION_STACK_DEPTH), 1);
    });
}

// DrawLine returns whether part of the line is left inside the clip. The first is cut to start at
// column 20 and stop before 120; the second stays within columns 0 to 10, left of the clip.
TEST_F(OverlayGraphicsTest, LinesAreClippedThenDrawnThroughPixelCentres)
{
    Begin();
    gfx->m_color = 0xFF00FF00;
    gfx->SetClip(20, 10, 100, 50);
    EXPECT_TRUE(gfx->DrawLine(0, 30, 200, 30));
    EXPECT_FALSE(gfx->DrawLine(0, 0, 10, 100));
    End();
    ExpectPixels({
        { 19, 30, kBlack },
        { 20, 30, kGreen },
        { 110, 30, kGreen },
        { 120, 30, kBlack },
        { 60, 29, kBlack },
    });
}

// The long side runs along x + y = 240: (105, 105) is inside, (135, 135) outside although the
// bounding square holds it. The clip lies far away and has no effect, so callers cannot rely on it
// for triangles.
TEST_F(OverlayGraphicsTest, TrianglesFillInTheColourUnclipped)
{
    Begin();
    gfx->SetClip(0, 0, 10, 10);
    gfx->m_color = 0xFF0000FF;
    gfx->FillTriangle(100, 100, 100, 140, 140, 100);
    End();
    EXPECT_TRUE(OverlayPixelIs(105, 105, kBlue));
    EXPECT_TRUE(OverlayPixelIs(135, 135, kBlack));
}

} // namespace
} // namespace overlaygfx
