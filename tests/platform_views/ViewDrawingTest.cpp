/*
 * Draws small view trees with ViewLayerRenderer into an offscreen OpenGL ES 1.1 frame and checks
 * the pixels read back. The suite makes one context, one set of fonts and one renderer; a test
 * builds a window, calls draw(), which clears, renders and copies the frame into m_frame, and then
 * asks about that copy. A check therefore speaks of the latest draw(), not of later changes to the
 * views. Because the renderer is shared, its glyphs and textures carry over from test to test, and
 * the checks on its caches have to allow for that. Two tests use the glyph atlas and the texture
 * cache directly.
 */
#include "platform/views/AlertView.h"
#include "platform/views/Button.h"
#include "platform/window/EglOffscreenContext.h"
#include "platform/window/FrameCapture.h"
#include "platform/text/FreeTypeTextMetrics.h"
#include "platform/views/ImageView.h"
#include "platform/views/Label.h"
#include "platform/views/ScrollView.h"
#include "platform/views/TabBar.h"
#include "platform/graphics/GlyphAtlas.h"
#include "platform/graphics/ImageTextureCache.h"
#include "platform/views/TabBarController.h"
#include "platform/views/TableView.h"
#include "platform/text/TextLayout.h"
#include "platform/views/ViewLayerRenderer.h"
#include "platform/views/Window.h"
#include "support/CapturedLog.h"
#include "support/DejaVuFonts.h"
#include "support/LeakCheckPins.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using platform::Colour;
using platform::View;
using platform::ViewFrame;
using platform::Window;

namespace {

using Rgba = std::array<int, 4>;

// An image of one premultiplied colour, or of columns of colours.
platform::ImageRef picture(int width, int height, const std::vector<Rgba>& columns)
{
    // Column x takes the colour at x * columns / width, so four pixels and two colours give 0, 0,
    // 1, 1. There must be at least one colour, and since the colours are premultiplied, no channel
    // should exceed its alpha.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c : columns[size_t(x) * columns.size() / size_t(width)])
                rgba.push_back(uint8_t(c));
    return std::make_shared<platform::Image>(width, height, std::move(rgba));
}

// A 320 x 480 offscreen context (the view layer's portrait framebuffer) with
// the DejaVu fonts and a renderer for the suite; each test draws a window
// over a cleared frame and reads the frame back. A failed pixel check saves
// the frame as <suite>.<test>.png.
class ViewDrawing : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The context comes first because the renderer needs a current one. On a failure the later
        // pointers stay null, which SetUp() turns into a message: without a context there are
        // neither fonts nor renderer, without font files there is no renderer.
        s_context = new platform::EglOffscreenContext;
        if (!s_context->create(320, 480))
            return;
        testsupport::pinLoadedLibraries();
        s_fonts = new platform::FreeTypeTextMetrics;
        if (s_fonts->load(testsupport::DEJAVU_FOLDER))
            s_renderer = new platform::ViewLayerRenderer(*s_fonts);
    }
    static void TearDownTestSuite()
    {
        // The renderer deletes GL textures as it goes, so its context has to be current and has to
        // outlive it; it also refers to the fonts, which therefore go second.
        if (s_context->isValid())
            s_context->makeCurrent();
        delete s_renderer;
        delete s_fonts;
        delete s_context;
        s_renderer = nullptr;
        s_fonts = nullptr;
        s_context = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test's body from running, so the bodies may use the
        // renderer without checking it.
        ASSERT_TRUE(s_context->isValid() && s_context->makeCurrent()) << "no offscreen OpenGL ES 1.1 context";
        ASSERT_NE(s_renderer, nullptr) << "no DejaVu fonts in " << testsupport::DEJAVU_FOLDER;
    }

    // The renderer draws over what the frame holds, so pixels that no view covers keep the clear
    // colour. The default blue stands apart from the red, grey and white used by the views; tests
    // that look for blue or for fading clear to black instead.
    void draw(const View& root, Colour clear = Colour::bytes(0, 0, 255))
    {
        glViewport(0, 0, 320, 480);
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        glClear(GL_COLOR_BUFFER_BIT);
        s_renderer->draw(root, 320, 480);
        // Catches a GL error raised while drawing here, before it could be blamed on a later call.
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        ASSERT_TRUE(platform::FrameCapture::read(320, 480, platform::Presentation::Portrait, m_frame));
    }
    // The pixel at (x, y) from the top left, as the views place it.
    Rgba pixel(int x, int y) const
    {
        // Rows run from the top, 320 pixels of 4 bytes each: pixel (10, 2) starts at (2 * 320 +
        // 10) * 4 = 2600. Nothing checks the range, so x must be 0 to 319 and y 0 to 479, after a
        // draw().
        const uint8_t* p = &m_frame[(size_t(y) * 320 + size_t(x)) * 4];
        return { p[0], p[1], p[2], p[3] };
    }
    ::testing::AssertionResult pixelIs(int x, int y, Rgba expected, int tolerance = 1) const
    {
        const Rgba got = pixel(x, y);
        // The tolerance applies to each channel by itself, alpha included. The default of 1 allows
        // for rounding in blending; larger ones are passed where several roundings add up.
        for (int c = 0; c < 4; ++c) {
            if (std::abs(got[c] - expected[c]) > tolerance)
                return fail() << "pixel (" << x << ", " << y << ") is " << got[0] << "," << got[1] << "," << got[2]
                              << "," << got[3] << ", expected " << expected[0] << "," << expected[1] << ","
                              << expected[2] << "," << expected[3];
        }
        return ::testing::AssertionSuccess();
    }
    // How many pixels of the area pass the test.
    template <class Test>
    int countWhere(const ViewFrame& area, Test test) const
    {
        // Edges are cut to whole pixels and the far edge is left out: an area from x = 20.6 with
        // width 30.7 covers the columns 20 to 50. The area has to lie within the frame.
        int n = 0;
        for (int y = int(area.y); y < int(area.y + area.height); ++y)
            for (int x = int(area.x); x < int(area.x + area.width); ++x)
                n += test(pixel(x, y)) ? 1 : 0;
        return n;
    }
    // How many pixels of the area are (nearly) the colour.
    int count(const ViewFrame& area, Rgba colour) const
    {
        // Within 8 per channel and without regard to alpha. Pixels at a glyph's edge mostly drop
        // out: red at half coverage over the grey is about (191, 64, 64), far from pure red.
        return countWhere(area, [&](const Rgba& p) {
            return std::abs(p[0] - colour[0]) <= 8 && std::abs(p[1] - colour[1]) <= 8 &&
                std::abs(p[2] - colour[2]) <= 8;
        });
    }
    ::testing::AssertionResult fail() const
    {
        // Streamed after an expectation, as in "<< fail()", this runs only when the expectation
        // fails, since the macro evaluates its message in the failing branch alone. The picture is
        // named after the test, so a later failure in the same test writes over it.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string path = std::string(info->test_suite_name()) + "." + info->name() + ".png";
        const bool saved = platform::FrameCapture::writePng(path, m_frame, 320, 480);
        return ::testing::AssertionFailure() << (saved ? "frame saved to " + path + ": " : "frame not saved: ");
    }

    // Static, since the suite's set-up and tear-down are static and the objects serve all its
    // tests. The frame below is not: googletest makes a new fixture object for each test, so no
    // test sees another's pixels.
    static platform::EglOffscreenContext* s_context;
    static platform::FreeTypeTextMetrics* s_fonts;
    static platform::ViewLayerRenderer* s_renderer;
    std::vector<uint8_t> m_frame;
};

platform::EglOffscreenContext* ViewDrawing::s_context = nullptr;
platform::FreeTypeTextMetrics* ViewDrawing::s_fonts = nullptr;
platform::ViewLayerRenderer* ViewDrawing::s_renderer = nullptr;

const Rgba RED{ 255, 0, 0, 255 };
const Rgba GREY{ 128, 128, 128, 255 };
// The same as the default clear colour of draw(), so it stands for "nothing was drawn here".
const Rgba BLUE{ 0, 0, 255, 255 };

} // namespace

TEST_F(ViewDrawing, ARedLabelOnAGreyViewSitsWhereItMeasures)
{
    Window window;
    View& grey = window.addSubview(std::make_unique<View>(ViewFrame{ 20, 20, 200, 100 }));
    grey.setBackgroundColour(Colour::bytes(128, 128, 128));
    // In the window the label covers 30 to 210 by 40 to 80, the grey view 20 to 220 by 20 to 120.
    // The checks below use these sums.
    auto& label = grey.addSubview(std::make_unique<platform::Label>(ViewFrame{ 10, 20, 180, 40 }));
    label.setBackgroundColour(Colour::clear());
    label.setTextColour(Colour::bytes(255, 0, 0));
    label.setFont(platform::Font::bold(30));
    label.setText("HHH");
    // The same red as the text, but hidden: were it drawn, the pixel at (25, 135) would be red
    // instead of the clear colour.
    View& hidden = window.addSubview(std::make_unique<View>(ViewFrame{ 20, 130, 50, 50 }));
    hidden.setBackgroundColour(Colour::bytes(255, 0, 0));
    hidden.setHidden(true);
    // A text cut at the tail ends with the ellipsis after the characters that fit.
    auto& cut = window.addSubview(std::make_unique<platform::Label>(ViewFrame{ 20, 200, 100, 40 }));
    cut.setBackgroundColour(Colour::clear());
    cut.setTextColour(Colour::bytes(255, 0, 0));
    cut.setFont(platform::Font::bold(30));
    cut.setText("HHHHHHHHHH");
    window.addSubview(std::make_unique<platform::Label>(ViewFrame{ 250, 10, 40, 20 })); // a label's own white
    draw(window);
    EXPECT_TRUE(pixelIs(25, 135, BLUE));
    EXPECT_TRUE(pixelIs(260, 15, { 255, 255, 255, 255 }));
    platform::TextLayout layout;
    // Repeats the layout of the cut label with the same fonts, style and size, which tells where
    // the renderer has to place the ellipsis: at the end of the line, from 20 + line width -
    // ellipsis width on.
    layout.build(*s_fonts, cut.text(), cut.style(), 100, 40);
    ASSERT_EQ(layout.lines().size(), 1u);
    ASSERT_TRUE(layout.lines()[0].ellipsis);
    const float dots = s_fonts->advance(platform::TextLayout::ELLIPSIS, cut.font());
    EXPECT_GT(count({ 20 + layout.lines()[0].width - dots, 200, dots, 40 }, RED), 5) << fail();

    EXPECT_TRUE(pixelIs(10, 10, BLUE));
    EXPECT_TRUE(pixelIs(25, 25, GREY));
    // Frames are half open: 20 + 200 = 220 is the first column outside, so (219, 119) is the last
    // grey pixel and (220, 120) is blue again.
    EXPECT_TRUE(pixelIs(219, 119, GREY));
    EXPECT_TRUE(pixelIs(220, 120, BLUE));
    // Left aligned and centred vertically: the red lies within the measured width.
    const float width = s_fonts->measure("HHH", label.font(), 180, 40, platform::LineBreak::TailTruncation).width;
    const ViewFrame text{ 30, 40, width, 40 };
    EXPECT_GT(count(text, RED), 150) << fail();
    EXPECT_EQ(count(text, { 0, 0, 0, 255 }), 0) << fail(); // glyphs blend, edges and gaps included
    // From one pixel past the text to column 219, over the grey view's whole height: red here
    // would mean text wider than it was measured.
    EXPECT_EQ(count({ text.x + text.width + 1, 20, 200 - width - 12, 100 }, RED), 0) << fail();
    EXPECT_EQ(count({ 20, 20, 200, 20 }, RED), 0) << fail(); // above the label
}

// A text view's inset: the text starts that far in from the frame's side and
// top, and still wraps within the frame.
TEST_F(ViewDrawing, ALabelsTextInsetKeepsItsTextOffTheFrame)
{
    Window window;
    auto& label = window.addSubview(std::make_unique<platform::Label>(ViewFrame{ 20, 20, 200, 120 }));
    label.setBackgroundColour(Colour::clear());
    label.setTextColour(Colour::bytes(255, 0, 0));
    label.setFont(platform::Font::bold(30));
    // Zero sets no limit on the lines, so the text may wrap instead of being cut.
    label.setNumberOfLines(0);
    label.setLineBreak(platform::LineBreak::WordWrap);
    label.setText("HHH HHH");
    // The side inset counts on both sides, the other from the top: text may stand from 30 to 210
    // across and from 40 down, which the four areas below check.
    label.setTextInset(10, 20);
    draw(window);
    EXPECT_EQ(count({ 20, 20, 10, 120 }, RED), 0) << fail(); // the side margin
    EXPECT_EQ(count({ 210, 20, 10, 120 }, RED), 0) << fail();
    EXPECT_EQ(count({ 20, 20, 200, 20 }, RED), 0) << fail(); // the top margin
    EXPECT_GT(count({ 30, 40, 60, 100 }, RED), 150) << fail();
}

TEST_F(ViewDrawing, PicturesBlendByTheirAlphaAndTheViewsAbove)
{
    Window window;
    View& white = window.addSubview(std::make_unique<View>(ViewFrame{ 0, 0, 320, 480 }));
    white.setBackgroundColour(Colour::white());
    // Left half opaque red, right half blue at half alpha (premultiplied).
    platform::ImageRef image = picture(4, 4, { { 255, 0, 0, 255 }, { 0, 0, 128, 128 } });
    white.addSubview(std::make_unique<platform::ImageView>(ViewFrame{ 100, 100, 40, 40 }, image));
    auto& faded = white.addSubview(std::make_unique<platform::ImageView>(image));
    faded.setFrame({ 100, 200, 40, 40 });
    faded.setAlpha(0.5f);
    auto& own = white.addSubview(std::make_unique<platform::ImageView>(picture(3, 5, { RED })));
    // An image view made without a frame takes its size from the picture, so only the position is
    // new; the 3 x 5 pixels add up to the 15 counted below.
    own.setFrame({ 10, 300, own.frame().width, own.frame().height });
    draw(window);

    EXPECT_TRUE(pixelIs(105, 120, RED));
    EXPECT_TRUE(pixelIs(135, 120, { 127, 127, 255, 255 }, 2));
    EXPECT_TRUE(pixelIs(105, 220, { 255, 127, 127, 255 }, 2));
    EXPECT_TRUE(pixelIs(99, 120, { 255, 255, 255, 255 }));
    EXPECT_TRUE(pixelIs(141, 120, { 255, 255, 255, 255 }));
    EXPECT_EQ(count({ 0, 290, 40, 30 }, RED), 15) << fail(); // its own size, 3 x 5
    // Three image views but two textures, since two of the views show the same picture.
    EXPECT_EQ(s_renderer->cachedImages(), 2u);

    // Pictures lose their textures once nobody holds them.
    white.removeFromSuperview();
    draw(window);
    EXPECT_EQ(s_renderer->cachedImages(), 1u); // the test still holds one
    image.reset();
    draw(window);
    EXPECT_EQ(s_renderer->cachedImages(), 0u);
}

TEST_F(ViewDrawing, AFullGlyphAtlasStartsAgainWithoutLosingAGlyph)
{
    Window window;
    // 64 large letters, more than the atlas holds, set outside the frame.
    std::string cyrillic;
    // The 64 code points from 0x410 to 0x44F, each as two bytes of UTF-8: 0x410 becomes 0xD0 0x90,
    // the upper bits in the first byte and the lower six in the second.
    for (char32_t c = 0x410; c < 0x450; ++c) {
        cyrillic += char(0xC0 | (c >> 6));
        cyrillic += char(0x80 | (c & 0x3F));
    }
    auto& many = window.addSubview(std::make_unique<platform::Label>(ViewFrame{ 0, 500, 10000, 120 }));
    many.setFont(platform::Font::system(90));
    many.setText(cyrillic);
    // Added after the long label, so its glyph is needed when the atlas has already been asked for
    // the others; it must still appear whole.
    auto& last = window.addSubview(std::make_unique<platform::Label>(ViewFrame{ 10, 10, 100, 120 }));
    last.setBackgroundColour(Colour::clear());
    last.setTextColour(Colour::bytes(255, 0, 0));
    last.setFont(platform::Font::system(90));
    last.setText("H");
    draw(window);
    EXPECT_GT(count({ 10, 10, 100, 120 }, RED), 500) << fail();
    // Fewer than the 64 letters are cached, so the atlas was emptied on the way and did not simply
    // hold them all.
    EXPECT_LT(s_renderer->cachedGlyphs(), 64u);
}

TEST_F(ViewDrawing, AButtonFadesWhenDisabledAndDarkensWhenHighlighted)
{
    Window window;
    auto& button = window.addSubview(
        std::make_unique<platform::Button>(platform::ButtonType::Custom, ViewFrame{ 50, 300, 100, 40 }));
    button.setBackgroundImage(picture(2, 2, { { 0, 255, 0, 255 } }));
    button.setTitle("Buy");
    // A rounded button with a picture of its own size in its middle.
    auto& rounded = window.addSubview(
        std::make_unique<platform::Button>(platform::ButtonType::RoundedRect, ViewFrame{ 50, 360, 100, 40 }));
    rounded.setImage(picture(10, 10, { RED }));
    // One state of both buttons with the pixels it should give: `corner` is the custom button's
    // background, `roundedInside` the fill of the rounded one, and `whiteTitle` says whether any
    // title pixel is still pure white.
    struct Case
    {
        bool enabled, highlighted;
        Rgba corner, roundedInside;
        bool whiteTitle;
    };
    // Its own picture for the disabled state shows unfaded.
    button.setBackgroundImage(picture(2, 2, { { 0, 0, 255, 255 } }), platform::ControlState::Disabled);
    // Highlighting darkens the picture to six tenths, 255 * 0.6 = 153. The disabled case expects
    // the full blue of the disabled picture, where fading over black would have given a darker
    // one.
    const Case cases[] = { { true, false, { 0, 255, 0, 255 }, { 255, 255, 255, 255 }, true },
                           { false, false, { 0, 0, 255, 255 }, { 255, 255, 255, 255 }, false },
                           { true, true, { 0, 153, 0, 255 }, { 26, 102, 230, 255 }, true } };
    for (const Case& c : cases) {
        // Both flags are set in every case, so no state is left over from the case before.
        button.setEnabled(c.enabled);
        button.setHighlighted(c.highlighted);
        rounded.setEnabled(c.enabled);
        rounded.setHighlighted(c.highlighted);
        draw(window, Colour::black());
        EXPECT_TRUE(pixelIs(52, 302, c.corner, 2)) << c.enabled << c.highlighted;
        // The white title over the green, faded with the button when disabled.
        EXPECT_GT(countWhere({ 50, 300, 100, 40 }, [](const Rgba& p) { return p[0] > 100; }), 20) << fail();
        // A faded title still passes the looser test above, red over 100, but has no pixel near
        // full white; the two checks together tell fading from a missing title.
        EXPECT_EQ(count({ 50, 300, 100, 40 }, { 255, 255, 255, 255 }) > 0, c.whiteTitle) << fail();
        EXPECT_TRUE(pixelIs(50, 360, { 140, 140, 153, 255 }, 2)); // the border, all round
        EXPECT_TRUE(pixelIs(70, 360, { 140, 140, 153, 255 }, 2));
        EXPECT_TRUE(pixelIs(50, 380, { 140, 140, 153, 255 }, 2));
        EXPECT_TRUE(pixelIs(149, 399, { 140, 140, 153, 255 }, 2));
        EXPECT_TRUE(pixelIs(53, 363, c.roundedInside, 2));
        // The button's centre is (100, 380), so the 10 x 10 picture fills exactly this area and
        // all 100 pixels count. Faded over white its green rises above 100 and none does; a red
        // darkened to 153 would still pass.
        EXPECT_EQ(countWhere({ 95, 375, 10, 10 }, [](const Rgba& p) { return p[0] > 100 && p[1] < 100; }),
                  c.enabled ? 100 : 0)
            << fail(); // the picture, red unless faded over the white
    }
}

TEST_F(ViewDrawing, ATabBarShowsItsSelectedTabAndABadgeUntilRemoved)
{
    platform::ViewController first, second;
    first.tabBarItem().setTitle("Games");
    first.tabBarItem().setImage(picture(20, 20, { { 0, 255, 0, 255 } }));
    second.tabBarItem().setImage(picture(20, 20, { { 0, 255, 0, 255 } }));
    second.tabBarItem().setBadge("3");
    platform::TabBarController tabs;
    // No tab is selected by the test, so the first is expected to be the selected one.
    tabs.setViewControllers({ &first, &second });
    Window window;
    window.addController(tabs);
    draw(window);

    // The top edge of the bar in the window, 431. The tab and badge frames are in the bar's own
    // coordinates, so `bar` is added to their y below.
    const float bar = 480 - platform::TabBarController::BAR_HEIGHT;
    const ViewFrame secondTab = tabs.tabBar().tabFrame(1);
    // The badge's frame depends on the width of its text, so the text is measured here to arrive
    // at the same frame as the drawing.
    const float badgeText =
        s_fonts->measure("3", platform::Font::bold(13), secondTab.width, 18, platform::LineBreak::TailTruncation).width;
    const ViewFrame badge = platform::TabBar::badgeFrame(secondTab, badgeText);
    EXPECT_TRUE(pixelIs(int(badge.x) + 1, int(bar + badge.y) + 1, { 217, 26, 26, 255 }, 2));
    EXPECT_GT(count({ badge.x, bar + badge.y, badge.width, badge.height }, { 255, 255, 255, 255 }), 5) << fail();
    EXPECT_TRUE(pixelIs(300, 475, { 26, 26, 26, 255 }, 2)); // the bar itself
    EXPECT_TRUE(pixelIs(10, 475, { 60, 60, 60, 255 }, 2)); // the selected tab, lit
    // The first tab is 160 wide, so 80 is its middle. The picture spans 3 to 23 points below the
    // bar's edge, which puts row 18 inside it.
    EXPECT_TRUE(pixelIs(80, 431 + 18, { 0, 255, 0, 255 }, 2)); // its picture, in the middle, 3 points down
    EXPECT_TRUE(pixelIs(240, 431 + 18, { 0, 153, 0, 255 }, 2)); // the other's, darkened
    EXPECT_TRUE(pixelIs(160, 431, { 77, 77, 77, 255 }, 2)); // the bar's top edge
    EXPECT_GT(count({ 0, bar + 34, 160, 13 }, { 255, 255, 255, 255 }), 5) << fail(); // "Games", white when selected

    // An empty text takes the badge away; its red must be gone from the whole frame.
    second.tabBarItem().setBadge("");
    draw(window);
    EXPECT_EQ(count({ badge.x, bar + badge.y, badge.width, badge.height }, { 217, 26, 26, 255 }), 0) << fail();
}

TEST_F(ViewDrawing, AScrollViewShowsOnlyItsVisibleContent)
{
    Window window;
    auto& scroll = window.addSubview(std::make_unique<platform::ScrollView>(ViewFrame{ 0, 100, 320, 100 }));
    scroll.setContentSize({ 320, 500 });
    View& red = scroll.addSubview(std::make_unique<View>(ViewFrame{ 0, 0, 320, 150 }));
    red.setBackgroundColour(Colour::bytes(255, 0, 0));
    View& green = scroll.addSubview(std::make_unique<View>(ViewFrame{ 0, 150, 320, 350 }));
    green.setBackgroundColour(Colour::bytes(0, 255, 0));
    draw(window);
    // The view shows the content rows 0 to 99, all of them in the red part, which is 150 high;
    // hence every pixel of the view is red.
    EXPECT_EQ(count({ 0, 100, 320, 100 }, RED), 320 * 100) << fail();
    EXPECT_TRUE(pixelIs(5, 99, BLUE));
    EXPECT_TRUE(pixelIs(5, 200, BLUE)); // red goes on to 250 in the content, cut here

    // The green begins at content row 150, now at 100 + 150 - 120 = 130 in the window, so the rows
    // 129 and 130 lie on either side of the border.
    scroll.setContentOffset({ 0, 120 });
    draw(window);
    EXPECT_TRUE(pixelIs(5, 129, RED));
    EXPECT_TRUE(pixelIs(5, 130, { 0, 255, 0, 255 }));
    EXPECT_TRUE(pixelIs(5, 200, BLUE));
}

TEST_F(ViewDrawing, AWarmUpDrawsNoPixelButCachesTheGlyphsAndPictures)
{
    Window window;
    auto& scroll = window.addSubview(std::make_unique<platform::ScrollView>(ViewFrame{ 0, 100, 320, 100 }));
    scroll.addSubview(std::make_unique<View>(ViewFrame{ 0, 0, 320, 50 })).setBackgroundColour(Colour::bytes(255, 0, 0));
    auto& label = scroll.addSubview(std::make_unique<platform::Label>(ViewFrame{ 0, 50, 320, 50 }));
    label.setTextColour(Colour::bytes(255, 0, 0));
    // A size no other test sets. Were these four letters already in the atlas, the count of glyphs
    // would not rise by four below.
    label.setFont(platform::Font::bold(37));
    label.setText("Warm");
    window.addSubview(
        std::make_unique<platform::ImageView>(ViewFrame{ 0, 300, 20, 20 }, picture(4, 4, { { 0, 255, 0, 255 } })));
    // A draw lets go of the textures of earlier cases' pictures, which
    // outlive their views till then.
    draw(Window());
    const size_t glyphs = s_renderer->cachedGlyphs(), images = s_renderer->cachedImages();
    // Cleared by hand, as draw() would also render the window and fill the caches that the warm-up
    // is meant to fill.
    glViewport(0, 0, 320, 480);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    s_renderer->warmUp(window, 320, 480);
    ASSERT_TRUE(platform::FrameCapture::read(320, 480, platform::Presentation::Portrait, m_frame));
    // Every pixel still has the clear colour, although the window holds a red view, red text and a
    // green picture.
    EXPECT_EQ(count({ 0, 0, 320, 480 }, BLUE), 320 * 480) << fail();
    EXPECT_EQ(s_renderer->cachedGlyphs(), glyphs + 4);
    EXPECT_EQ(s_renderer->cachedImages(), images + 1);

    // Drawing after the warm-up gives the normal picture, so the warm-up leaves nothing behind
    // that holds back later draws.
    draw(window);
    EXPECT_EQ(count({ 0, 100, 320, 50 }, RED), 320 * 50) << fail();
    EXPECT_TRUE(pixelIs(5, 305, { 0, 255, 0, 255 }));
}

TEST_F(ViewDrawing, CellsShowTheirSelectionSeparatorsLabelsAndAccessory)
{
    struct Rows : platform::TableViewDataSource
    {
        int numberOfRows(platform::TableView&, int) override { return 3; }
        std::unique_ptr<platform::TableViewCell> cellForRow(platform::TableView&,
                                                            const platform::IndexPath& row) override
        {
            auto cell = std::make_unique<platform::TableViewCell>("Cell");
            cell->textLabel().setText("Row");
            // A dark red that differs both from the black behind the cells and from the white that
            // a label takes on when its row is selected, so the two lambdas below can tell the
            // states apart.
            cell->textLabel().setTextColour(Colour::bytes(135, 0, 0));
            if (row.row == 0)
                cell->setAccessoryView(std::make_unique<platform::ImageView>(picture(20, 20, { RED })));
            if (row.row == 2)
                cell->setSelectionStyle(platform::CellSelectionStyle::Gray);
            return cell;
        }
    } rows;
    Window window;
    auto& table = window.addSubview(
        std::make_unique<platform::TableView>(ViewFrame{ 0, 0, 320, 200 }, platform::TableViewStyle::Plain));
    table.setDataSource(&rows);
    table.reloadData();
    // Section 0, row 1. Rows are 44 points high, so this one covers 44 to 88, and row 0 ends with
    // its separator at 43.
    table.selectRow({ 0, 1 }, false, platform::ScrollPosition::None);
    draw(window, Colour::black());

    const auto dark = [](const Rgba& p) { return p[0] > 90 && p[1] < 30; };
    const auto white = [](const Rgba& p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    EXPECT_TRUE(pixelIs(5, 5, { 0, 0, 0, 255 })); // cells of a plain table are clear
    EXPECT_TRUE(pixelIs(5, 43, { 224, 224, 224, 255 })); // the separator under a row
    EXPECT_TRUE(pixelIs(300, 22, RED)); // the accessory, right and centred
    EXPECT_GT(countWhere({ 10, 0, 60, 43 }, dark), 10) << fail(); // the label, from 10 points in
    EXPECT_EQ(countWhere({ 0, 0, 10, 43 }, dark), 0) << fail();
    EXPECT_TRUE(pixelIs(5, 49, { 5, 112, 219, 255 })); // the selected row, blue
    EXPECT_GT(countWhere({ 10, 44, 60, 43 }, white), 10) << fail(); // and its label white
    EXPECT_EQ(countWhere({ 10, 44, 60, 43 }, dark), 0) << fail();

    // Selecting row 2, from 88 on, also deselects row 1: its pixel at (5, 49) goes back to the
    // black behind the table. The grey comes from the selection style set for that row.
    table.selectRow({ 0, 2 }, false, platform::ScrollPosition::None);
    draw(window, Colour::black());
    EXPECT_TRUE(pixelIs(5, 93, { 153, 153, 153, 255 }));
    EXPECT_TRUE(pixelIs(5, 49, { 0, 0, 0, 255 }));
}

TEST_F(ViewDrawing, AnAlertDimsTheWindowAndShowsItsTextsInABox)
{
    Window window;
    // The alert is never given a window; it appears in the key one, so this has to come before
    // show().
    window.makeKey();
    // A white ground makes the dimming measurable: 255 * 0.6 = 153.
    window.addSubview(std::make_unique<View>(window.frame())).setBackgroundColour(Colour::white());
    platform::AlertView alert("Rating", "Thank you for your review: it helps other players choose their next game",
                              "OK");
    // The log is captured around show() alone; the two calls belong together.
    testsupport::CaptureLog();
    alert.show();
    testsupport::DropCapturedLog();
    draw(window);

    const auto white = [](const Rgba& p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    EXPECT_TRUE(pixelIs(5, 5, { 153, 153, 153, 255 }, 2)); // the window, dimmed
    EXPECT_TRUE(pixelIs(20, 162, { 31, 50, 97, 255 }, 3)); // the box
    EXPECT_TRUE(pixelIs(32, 272, { 77, 102, 166, 255 }, 2)); // the button
    EXPECT_GT(countWhere({ 30, 172, 260, 22 }, white), 20) << fail(); // the title, centred
    // The title's area starts at 30, and its first 60 points hold no white: a left-aligned title
    // would show here.
    EXPECT_EQ(countWhere({ 30, 172, 60, 22 }, white), 0) << fail();
    EXPECT_GT(countWhere({ 30, 222, 260, 14 }, white), 10) << fail(); // the message's second line
    EXPECT_GT(countWhere({ 30, 270, 260, 38 }, white), 5) << fail(); // "OK"
}

TEST_F(ViewDrawing, GlyphsPackInShelvesUntilTheAtlasIsFull)
{
    platform::GlyphAtlas atlas;
    platform::GlyphBitmap bitmap;
    bitmap.width = 100;
    bitmap.height = 60;
    // One byte of coverage per pixel, so the size has to be width times height.
    bitmap.coverage.assign(100 * 60, 255);
    // Five to a shelf, 101 texels apart with the padding (the first shelf
    // after the white block), the shelves 61 texels apart.
    int added = 0;
    // fits() is asked before each add(), and the loop ends when the atlas has no room. Key 7, for
    // example, is column 2 of shelf 1 and has to start at texel (202, 61).
    for (uint64_t key = 0; atlas.fits(bitmap); ++key, ++added) {
        const platform::GlyphAtlas::Glyph& glyph = atlas.add(key, bitmap);
        const int column = int(key % 5), shelf = int(key / 5);
        EXPECT_FLOAT_EQ(glyph.u0 * 512, float((shelf == 0 ? 3 : 0) + 101 * column)) << key;
        EXPECT_FLOAT_EQ(glyph.v0 * 512, float(61 * shelf)) << key;
        EXPECT_FLOAT_EQ((glyph.u1 - glyph.u0) * 512, 100);
        EXPECT_FLOAT_EQ((glyph.v1 - glyph.v0) * 512, 60);
    }
    // Five glyphs across end at 3 + 4 * 101 + 100 = 507 of 512 texels. Eight shelves end at 7 * 61
    // + 60 = 487, and a ninth would need 548; so 5 * 8 = 40.
    EXPECT_EQ(added, 40);
    EXPECT_EQ(atlas.glyphCount(), 40u);
    // Clearing gives the room back and forgets the keys, so a glyph looked up before has to be
    // added again.
    atlas.clear();
    EXPECT_TRUE(atlas.fits(bitmap));
    EXPECT_EQ(atlas.find(0), nullptr);
    bitmap.width = 512; // wider than the atlas holds beside its padding
    EXPECT_FALSE(atlas.fits(bitmap));
}

TEST_F(ViewDrawing, PictureTexturesClampAtTheirEdgesShrinkAndGoWithTheirPictures)
{
    // Top half red, bottom half blue, drawn large and small.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (int c : y < 32 ? RED : Rgba{ 0, 0, 255, 255 })
                rgba.push_back(uint8_t(c));
    platform::ImageRef image = std::make_shared<platform::Image>(64, 64, rgba);
    Window window;
    window.addSubview(std::make_unique<platform::ImageView>(ViewFrame{ 0, 0, 256, 256 }, image));
    window.addSubview(std::make_unique<platform::ImageView>(ViewFrame{ 280, 0, 16, 16 }, image));
    draw(window, Colour::black());
    // At four times its size the first pixel row samples 0.125 texels from the edge, where linear
    // filtering takes 0.375 of its colour from beyond it. GL repeats textures by default, which
    // would mix in blue from the bottom, about 96; clamping keeps the pure red.
    EXPECT_TRUE(pixelIs(128, 0, RED)); // the top edge, not wrapped to the bottom
    EXPECT_TRUE(pixelIs(128, 255, { 0, 0, 255, 255 }));
    EXPECT_TRUE(pixelIs(288, 2, RED)); // shrunk
    EXPECT_TRUE(pixelIs(288, 13, { 0, 0, 255, 255 }));

    // A cache of its own, apart from the renderer's, so its size and its texture names depend on
    // this test alone.
    platform::ImageTextureCache cache;
    const GLuint name = cache.get(image).name;
    EXPECT_EQ(cache.get(image).name, name); // made once
    EXPECT_TRUE(glIsTexture(name));
    cache.collect();
    EXPECT_TRUE(glIsTexture(name)); // still held
    // The views hold the picture too. Only after they and the local reference are gone may
    // collect() delete the texture.
    while (!window.subviews().empty())
        window.subviews().back()->removeFromSuperview();
    image.reset();
    cache.collect();
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(cache.size(), 0u);
    GLuint held = 0;
    {
        platform::ImageTextureCache gone;
        // Nobody keeps this picture after the call, but its texture stays until collect() or the
        // end of the cache; here the cache's destructor deletes it.
        held = gone.get(picture(2, 2, { RED })).name;
        EXPECT_TRUE(glIsTexture(held));
    }
    EXPECT_FALSE(glIsTexture(held)); // a cache takes its textures with it
}

// A picture on whole pixels at its own size is sampled nearest, which gives
// linear filtering's pixels there; scaled, turned or between pixels, it keeps
// linear filtering, also after its texture was last drawn nearest.
TEST_F(ViewDrawing, PicturesKeepLinearFilteringWhereTheyAreScaledOrBetweenPixels)
{
    const Rgba purple{ 128, 0, 128, 255 };
    const platform::ImageRef image = picture(2, 1, { RED, BLUE });
    Window window;
    window.addSubview(std::make_unique<platform::ImageView>(ViewFrame{ 0, 100, 64, 32 }, image));
    // Half a pixel off: the centre of pixel 21 falls midway between the centres of the red and the
    // blue texel, so linear filtering gives equal parts of both.
    window.addSubview(std::make_unique<platform::ImageView>(ViewFrame{ 20.5f, 10, 2, 1 }, image));
    // Twice the size about its centre, on whole pixels: (99, 199) to (103, 201).
    View& doubled = window.addSubview(std::make_unique<View>(ViewFrame{ 100, 200, 2, 2 }));
    doubled.setTransform(platform::AffineTransform::scale(platform::AffineTransform::identity(), 2, 2));
    doubled.addSubview(std::make_unique<platform::ImageView>(ViewFrame{ 0, 0, 2, 1 }, image));
    // Added last, so the shared texture is drawn with nearest sampling at the end of the frame;
    // the other views of the next frame must not inherit that.
    View& own = window.addSubview(std::make_unique<platform::ImageView>(ViewFrame{ 10, 10, 2, 1 }, image));
    draw(window);
    EXPECT_TRUE(pixelIs(10, 10, RED));
    EXPECT_TRUE(pixelIs(11, 10, BLUE));
    EXPECT_TRUE(pixelIs(21, 10, purple, 2)) << fail(); // half a texel off
    // The centre of pixel 100 is 1.5 pixels into the doubled copy, 0.75 texels. That is 0.25 past
    // the red texel's centre: three quarters red and one quarter blue, (191, 0, 64).
    EXPECT_TRUE(pixelIs(100, 199, { 191, 0, 64, 255 }, 2)) << fail(); // a quarter of the way
    EXPECT_TRUE(pixelIs(31, 116, purple, 8)) << fail(); // the middle of the stretched copy

    // Without this view the second frame draws no copy at its own size, yet starts with the
    // texture as the first frame left it.
    own.setHidden(true);
    draw(window);
    EXPECT_TRUE(pixelIs(21, 10, purple, 2)) << fail();
}

// Quads that cover no pixel of the framebuffer or of the clip cost no vertex
// and no draw; one that reaches a single row of pixels still draws.
TEST_F(ViewDrawing, QuadsBeyondTheFramebufferOrTheClipAreLeftOut)
{
    Window window;
    auto& scroll = window.addSubview(std::make_unique<platform::ScrollView>(ViewFrame{ 0, 100, 320, 100 }));
    scroll.setContentSize({ 320, 500 });
    // At offset 0 the clip shows the content rows 0 to 99. The third view starts at row 100 and
    // the fourth ends at row 0, so both only touch the clip's edge.
    const ViewFrame contents[] = {
        { 0, 0, 320, 99 }, // shown
        { 0, 99, 320, 1 }, // its last row of pixels shown
        { 0, 100, 320, 50 }, // just below the clip
        { 0, -10, 320, 10 }, // just above
    };
    for (const ViewFrame& frame : contents)
        scroll.addSubview(std::make_unique<View>(frame)).setBackgroundColour(Colour::bytes(255, 0, 0));
    // One view beyond each side of the 320 x 480 frame, again touching its edge without covering a
    // pixel.
    const ViewFrame beyond[] = { { 320, 0, 50, 50 }, { -50, 0, 50, 50 }, { 0, 480, 50, 50 }, { 0, -50, 50, 50 } };
    for (const ViewFrame& frame : beyond)
        window.addSubview(std::make_unique<View>(frame)).setBackgroundColour(Colour::bytes(0, 255, 0));
    draw(window);
    // Only the first two content views. The window and the scroll view have no background set and
    // add no quad of their own.
    EXPECT_EQ(s_renderer->lastFrame().quads, 2);
    EXPECT_EQ(count({ 0, 100, 320, 100 }, RED), 320 * 100) << fail();

    // The clip now shows the rows 50 to 149, which takes in the third view whole and still part of
    // the first.
    scroll.setContentOffset({ 0, 50 }); // the one below the clip comes in, the one above stays out
    draw(window);
    EXPECT_EQ(s_renderer->lastFrame().quads, 3);
}

// The engine's driver caches the GL state it set: whatever it left, the views
// draw as they should, and afterwards every piece of it is as it was.
TEST_F(ViewDrawing, TheGlStateNeitherDisturbsTheViewsNorStaysChanged)
{
    Window window;
    // A plain fill, a picture and clipped content, so that the hostile state below meets the
    // different ways the renderer draws.
    View& red = window.addSubview(std::make_unique<View>(ViewFrame{ 10, 10, 50, 50 }));
    red.setBackgroundColour(Colour::bytes(255, 0, 0));
    window.addSubview(
        std::make_unique<platform::ImageView>(ViewFrame{ 100, 10, 20, 20 }, picture(4, 4, { { 0, 255, 0, 255 } })));
    auto& scroll = window.addSubview(std::make_unique<platform::ScrollView>(ViewFrame{ 200, 10, 50, 50 }));
    scroll.addSubview(std::make_unique<View>(ViewFrame{ 0, 0, 50, 50 })).setBackgroundColour(Colour::white());
    // Cleared before the state is changed, since the scissor box and the colour mask set below
    // would also limit glClear().
    glViewport(0, 0, 320, 480);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_DEPTH_TEST);
    // With the depth test on, this rejects every fragment, so the views appear only if the
    // renderer turns the test off or changes the function.
    glDepthFunc(GL_NEVER);
    // The plane gives -1 for any point with w = 1, so while it is enabled it clips everything
    // away.
    const GLfloat nothing[] = { 0, 0, 0, -1 };
    glClipPlanef(GL_CLIP_PLANE0, nothing);
    glEnable(GL_CLIP_PLANE0);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColorMask(GL_FALSE, GL_TRUE, GL_FALSE, GL_TRUE);
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, 2, 2);
    glDisable(GL_TEXTURE_2D);
    // Static because GL keeps the addresses, not the contents; the addresses are compared after
    // the draw.
    static const GLshort vertices[] = { 1, 2, 3 };
    static const GLubyte colours[] = { 1, 2, 3, 4 };
    static const GLfloat coordinates[] = { 0, 1 };
    glVertexPointer(3, GL_SHORT, 6, vertices);
    glEnableClientState(GL_VERTEX_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours);
    glDisableClientState(GL_COLOR_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
    // A buffer object bound, as the driver's batches leave one.
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    // Bound only after the pointers above were set: with a buffer bound, GL takes a pointer as an
    // offset into it. The renderer has to mind the same rule when it sets its own arrays and puts
    // these back.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STATIC_DRAW);
    // Each of the three matrices gets a different change, so mixing them up on the way back would
    // show. The mode is left at GL_MODELVIEW, which is checked as well.
    glMatrixMode(GL_TEXTURE);
    glScalef(3, 3, 3);
    glMatrixMode(GL_PROJECTION);
    glTranslatef(1, 2, 3);
    glMatrixMode(GL_MODELVIEW);
    glScalef(2, 2, 2);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    // Texturing is on for unit 1 and was turned off for unit 0 above, and unit 1 is left active. A
    // renderer that saved only the active unit's state would lose unit 0's.
    glActiveTexture(GL_TEXTURE1);
    glEnable(GL_TEXTURE_2D);
    glClientActiveTexture(GL_TEXTURE1);
    glViewport(1, 2, 30, 40);

    s_renderer->draw(window, 320, 480);

    const auto integer = [](GLenum name) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    };
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    EXPECT_EQ(integer(GL_CLIENT_ACTIVE_TEXTURE), GL_TEXTURE1);
    // Enables and bindings of textures belong to the active unit, so unit 1 is asked first and
    // only then does the test switch to unit 0 for the rest.
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)); // unit 1's
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    // The texture coordinate array also belongs to a unit, the client's active one; its pointer
    // and flag below are those of unit 0.
    glClientActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(GLuint(integer(GL_TEXTURE_BINDING_2D)), texture);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CLIP_PLANE0));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(GLuint(integer(GL_ARRAY_BUFFER_BINDING)), buffer);
    EXPECT_EQ(integer(GL_BLEND_SRC), GL_SRC_ALPHA);
    GLint env = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    EXPECT_EQ(env, GL_REPLACE);
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(mask[0], GL_FALSE);
    EXPECT_EQ(mask[1], GL_TRUE);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[2], 2);
    glGetIntegerv(GL_VIEWPORT, box);
    EXPECT_EQ(box[2], 30);
    void* pointer = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, vertices);
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_TYPE), GL_SHORT);
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    glGetPointerv(GL_COLOR_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, colours);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, coordinates);
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    // GL stores matrices by columns: element 13 is the vertical part of glTranslatef(1, 2, 3), and
    // element 0 is the horizontal scale, 2 for the modelview and 3 for the texture matrix.
    EXPECT_FLOAT_EQ(m[13], 2.0f);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_FLOAT_EQ(m[0], 2.0f);
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    EXPECT_FLOAT_EQ(m[0], 3.0f);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[1], 0.5f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Back to GL's initial state for the frame's read-back and the next test.
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisableClientState(GL_VERTEX_ARRAY);
    // Applies to the modelview matrix, the current mode as checked above; the two others need a
    // switch first. Without these resets the scales and the shift would carry over into the next
    // test.
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
    glViewport(0, 0, 320, 480);
    // Nothing has been drawn since the renderer ran under the changed state, so these pixels are
    // the work of that one draw: the fill, the picture and the clipped content all came through.
    ASSERT_TRUE(platform::FrameCapture::read(320, 480, platform::Presentation::Portrait, m_frame));
    EXPECT_TRUE(pixelIs(20, 20, RED));
    EXPECT_TRUE(pixelIs(110, 20, { 0, 255, 0, 255 }));
    EXPECT_TRUE(pixelIs(210, 20, { 255, 255, 255, 255 }));
}
