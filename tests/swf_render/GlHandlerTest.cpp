// The engine handler on Mesa's GL ES 1.1: orientations, fills with colour
// transforms, bitmaps, the blend modes, masks, render targets, display
// callbacks and glyphs from the atlas, checked by pixels.

#include "engine_render/bitmap_info_ogl.h"
#include "engine_render/render_handler_engine.h"
#include "support/GlDriverTestContext.h"

#include "support/ScratchFolder.h"

#include "packkit/NativeTextureWriter.h"
#include "base/image_rgba.h"
#include "base/membuf.h"
#include "swfplayer/bitmap_info.h"
#include "swfplayer/cxform.h"
#include "swfplayer/glyph_provider.h"
#include "swfplayer/glyph_texture_cache.h"
#include "swfplayer/matrix.h"
#include "swfplayer/player_context.h"
#include "swfplayer/rect.h"
#include "swfplayer/render.h"
#include "swfplayer/smart_ptr.h"

#include <filesystem>

#include <GLES/gl.h>

#include <memory>
#include <vector>

namespace {

using namespace engine;
using swfplayer::rgba;
using testsupport::Rgba;

// Draws through the handler on a real GL context and reads the screen back. A test brackets its
// drawing with `begin_frame` and `end_frame`, places shapes in pixels counted from the top left,
// and checks them with `at` once the frame has ended.
class GlHandlerTest : public testsupport::GlDriverTestContext
{
protected:
    void SetUp() override
    {
        GlDriverTestContext::SetUp();
        // The handler is built on the driver, so the base fixture has to create that first.
        handler = std::make_unique<swfplayer::render_handler_engine>(driver);
    }
    void TearDown() override
    {
        // The handler goes before the base fixture takes down the driver and the context it works
        // with.
        handler.reset();
        GlDriverTestContext::TearDown();
    }

    // One pixel is 20 twips: the movie is the 480 x 320 screen.
    void begin_frame(video::SColor background = video::SColor(255, 0, 0, 0))
    {
        driver->setClearColor(background);
        // This call clears colour only; it does not remove depths left by an earlier frame's
        // masks.
        driver->clearBuffers(video::ECB_COLOR);
        driver->beginScene();
        // The viewport is in pixels and the movie's bounds in twips: 480 x 320 pixels show 9600 x
        // 6400 twips.
        handler->begin_display(rgba(), 0, 0, kWidth, kHeight, 0, kWidth * 20.0f, 0, kHeight * 20.0f);
    }
    void end_frame()
    {
        // Ends in the reverse order of `begin_frame`, so the handler finishes its drawing while
        // the scene is still open.
        handler->end_display();
        driver->endScene();
    }

    // A rectangle in pixels, y down from the top.
    void fill(float x0, float y0, float x1, float y1, rgba color)
    {
        handler->fill_style_color(0, color);
        draw(x0, y0, x1, y1);
    }
    void draw(float x0, float y0, float x1, float y1)
    {
        // Corners go top left, top right, bottom left, bottom right, which is the zigzag a strip
        // needs for its two triangles to cover the rectangle. The fill is whatever style 0 was
        // last set to, so callers set the style first.
        const float strip[] = { x0 * 20, y0 * 20, x1 * 20, y0 * 20, x0 * 20, y1 * 20, x1 * 20, y1 * 20 };
        handler->draw_mesh_strip(strip, 4);
    }
    // The pixel at x, y counted from the top, as the movie counts.
    ::testing::AssertionResult at(int x, int y, Rgba expected, int tolerance = 2)
    {
        // Alpha is taken from the screen itself and so always matches; this is why the expected
        // colours in the tests carry 0 there.
        expected.a = readPixel(x, kHeight - 1 - y).a;
        // GL counts rows from the bottom: y = 0 at the top is row 319.
        return pixelIs(x, kHeight - 1 - y, expected, tolerance);
    }

    // The pixels are tightly packed RGBA, top row first. The caller gets a plain pointer and puts
    // it in a smart_ptr to hold it.
    swfplayer::bitmap_info* bitmap_of(int width, int height, const std::vector<unsigned char>& pixels)
    {
        swfplayer::image_rgba* image = swfplayer::create_rgba(width, height);
        // Copied row by row, because the image's pitch may be larger than width * 4.
        for (int y = 0; y < height; ++y)
            std::memcpy(image->data() + y * image->pitch(), &pixels[size_t(y) * width * 4], size_t(width) * 4);
        swfplayer::bitmap_info* bitmap = handler->create_bitmap_info_rgba(image);
        delete image;
        return bitmap;
    }

    // Fills a rectangle with the bitmap, one bitmap pixel per scale screen pixels.
    void fill_bitmap(swfplayer::bitmap_info* bitmap, float x0, float y0, float x1, float y1, float scale, int wrap)
    {
        swfplayer::matrix to_bitmap;
        // Maps twips to bitmap pixels. With x0 = 200 and a scale of 20, screen pixel 270 is 5400
        // twips, and 5400 / 400 - 10 = 3.5 bitmap pixels from the left edge.
        to_bitmap.m_[0][0] = to_bitmap.m_[1][1] = 1.0f / (20 * scale);
        to_bitmap.m_[0][2] = -x0 / scale;
        to_bitmap.m_[1][2] = -y0 / scale;
        handler->fill_style_bitmap(0, bitmap, to_bitmap, wrap);
        draw(x0, y0, x1, y1);
    }

    std::unique_ptr<swfplayer::render_handler_engine> handler;
};

TEST_F(GlHandlerTest, OrientationsTurnTheMovie)
{
    // The movie's top-left quarter is red; where it shows depends on the turn.
    const struct
    {
        int orientation;
        int x, y; // a screen pixel (from the top) inside the red quarter
    } cases[] = { { 0, 10, 10 }, { 2, 470, 310 }, { 1, 10, 310 }, { 3, 470, 10 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        // Set before `begin_frame`, so the turn is already in place when `begin_display` sets up
        // the view.
        driver->setOrthoOrientation(video::E_ORTHO_ORIENTATION(c.orientation));
        begin_frame();
        fill(0, 0, 240, 160, rgba(255, 0, 0, 255));
        end_frame();
        EXPECT_TRUE(at(c.x, c.y, { 255, 0, 0, 0 }));
        // The point mirrored through the screen's centre lies in the opposite quarter and must
        // stay black, so a fill that covers too much fails as well.
        EXPECT_TRUE(at(kWidth - 1 - c.x, kHeight - 1 - c.y, { 0, 0, 0, 0 }));
    }
}

TEST_F(GlHandlerTest, FillsTakeTheColourTransform)
{
    begin_frame();
    swfplayer::cxform cx;
    // The first index is the channel; column 0 multiplies and column 1 adds. Red 200 * 0.5 gives
    // 100, green stays 50, and blue 0 + 100 gives 100.
    cx.m_[0][0] = 0.5f;
    cx.m_[2][1] = 100.0f;
    handler->set_cxform(cx);
    fill(10, 10, 100, 100, rgba(200, 50, 0, 255));
    // The transform stays in force until replaced. With the identity back, green 255 at alpha 128
    // over black gives 128.
    handler->set_cxform(swfplayer::cxform());
    fill(200, 10, 300, 100, rgba(0, 255, 0, 128));
    end_frame();
    EXPECT_TRUE(at(50, 50, { 100, 50, 100, 0 }));
    EXPECT_TRUE(at(250, 50, { 0, 128, 0, 0 }));
}

TEST_F(GlHandlerTest, LinesAreDrawnAtOnceInTheirWidth)
{
    begin_frame();
    fill(0, 0, 20, 20, rgba(0, 0, 255, 255));
    handler->line_style_color(rgba(255, 0, 0, 255));
    // The width is centred on the path: the line at y = 200 covers about 198 to 202, so row 201 is
    // red and row 195 is still black.
    handler->line_style_width(80); // 4 pixels
    // Three points make two segments, and the strip is not closed back to its start.
    const float points[] = { 100 * 20, 200 * 20, 300 * 20, 200 * 20, 300 * 20, 300 * 20 };
    handler->draw_line_strip(points, 3);
    end_frame();
    EXPECT_TRUE(at(200, 200, { 255, 0, 0, 0 }));
    EXPECT_TRUE(at(200, 201, { 255, 0, 0, 0 }));
    EXPECT_TRUE(at(200, 195, { 0, 0, 0, 0 }));
    EXPECT_TRUE(at(300, 250, { 255, 0, 0, 0 }));
    EXPECT_TRUE(at(10, 10, { 0, 0, 255, 0 })) << "the fill queued before the line is drawn first";
}

TEST_F(GlHandlerTest, BitmapsKeepChannelOrderAndWrapAsAsked)
{
    // 2 x 2: red, green / blue, white.
    swfplayer::smart_ptr<swfplayer::bitmap_info> bitmap =
        bitmap_of(2, 2, { 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255 });
    // Filters are set before the first draw, since the texture takes them when it is made.
    bitmap->set_min_filter(0);
    bitmap->set_mag_filter(0);
    begin_frame();
    fill_bitmap(bitmap.get_ptr(), 0, 0, 80, 80, 20, 0); // repeat: two tiles a side
    fill_bitmap(bitmap.get_ptr(), 200, 0, 280, 80, 20, 1); // clamp
    end_frame();
    const struct
    {
        // Each bitmap pixel covers 20 screen pixels. In the repeated square x = 50 is bitmap
        // position 2.5, which wraps to 0.5 and is red again; in the clamped one x = 270 is 3.5 and
        // takes the last column.
        int x, y;
        Rgba expected;
    } cases[] = {
        { 10, 10, { 255, 0, 0, 0 } },     { 30, 10, { 0, 255, 0, 0 } }, { 10, 30, { 0, 0, 255, 0 } },
        { 30, 30, { 255, 255, 255, 0 } }, { 50, 50, { 255, 0, 0, 0 } }, { 270, 70, { 255, 255, 255, 0 } },
        { 270, 10, { 0, 255, 0, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(at(c.x, c.y, c.expected)) << c.x << ", " << c.y;
}

TEST_F(GlHandlerTest, BlendModesMixWithTheBackground)
{
    const Rgba grey{ 128, 128, 128, 0 };
    const Rgba white{ 255, 255, 255, 0 };
    const Rgba black{ 0, 0, 0, 0 };
    const struct
    {
        const char* name;
        swfplayer::blend_mode::id mode;
        // Chooses between a 1 x 1 bitmap and a plain colour fill, as the blend modes have to work
        // for both.
        bool textured;
        rgba source;
        // SColor takes alpha first, while `rgba` takes it last.
        video::SColor background;
        // Multiply fades towards no change as alpha falls: green 0 at alpha 128 over white leaves
        // 255 - 128 = 127, and alpha 0 leaves the background as it was. Screen with black changes
        // nothing and with white gives white. Overlay keeps black black and lifts grey 128 to 192,
        // which is 128 + 128 * 128 / 255.
        Rgba expected;
    } cases[] = {
        { "multiply, half red bitmap over white",
          swfplayer::blend_mode::BLEND_MULTIPLY,
          true,
          rgba(255, 0, 0, 128),
          video::SColor(255, 255, 255, 255),
          { 255, 127, 127, 0 } },
        { "multiply over black", swfplayer::blend_mode::BLEND_MULTIPLY, true, rgba(255, 0, 0, 128),
          video::SColor(255, 0, 0, 0), black },
        { "multiply, clear bitmap pixel", swfplayer::blend_mode::BLEND_MULTIPLY, true, rgba(255, 0, 0, 0),
          video::SColor(255, 128, 128, 128), grey },
        { "multiply, clear untextured red", swfplayer::blend_mode::BLEND_MULTIPLY, false, rgba(255, 0, 0, 0),
          video::SColor(255, 128, 128, 128), grey },
        { "multiply, opaque untextured red",
          swfplayer::blend_mode::BLEND_MULTIPLY,
          false,
          rgba(255, 0, 0, 255),
          video::SColor(255, 128, 128, 128),
          { 128, 0, 0, 0 } },
        { "screen, black source", swfplayer::blend_mode::BLEND_SCREEN, true, rgba(0, 0, 0, 255),
          video::SColor(255, 128, 128, 128), grey },
        { "screen, white source", swfplayer::blend_mode::BLEND_SCREEN, true, rgba(255, 255, 255, 255),
          video::SColor(255, 128, 128, 128), white },
        { "overlay over black", swfplayer::blend_mode::BLEND_OVERLAY, true, rgba(128, 128, 128, 255),
          video::SColor(255, 0, 0, 0), black },
        { "overlay over grey",
          swfplayer::blend_mode::BLEND_OVERLAY,
          true,
          rgba(128, 128, 128, 255),
          video::SColor(255, 128, 128, 128),
          { 192, 192, 192, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Held until after `end_frame`, so the texture is still there when queued drawing is
        // flushed.
        swfplayer::smart_ptr<swfplayer::bitmap_info> bitmap =
            bitmap_of(1, 1, { c.source.m_r, c.source.m_g, c.source.m_b, c.source.m_a });
        begin_frame(c.background);
        handler->set_blend_mode(c.mode);
        if (c.textured)
            fill_bitmap(bitmap.get_ptr(), 100, 100, 200, 200, 100, 1);
        else
            fill(100, 100, 200, 200, c.source);
        handler->set_blend_mode(swfplayer::blend_mode::BLEND_NORMAL);
        // Drawn in the same frame right after the mode is reset, so blend state left behind would
        // spoil this square's plain blue.
        fill(300, 100, 310, 110, rgba(0, 0, 255, 255));
        end_frame();
        EXPECT_TRUE(at(150, 150, c.expected));
        EXPECT_TRUE(at(305, 105, { 0, 0, 255, 0 })) << "ordinary drawing after the blend mode";
    }
    // Leaving the blend renderer restores unit 0 and turns blending off.
    GLint mode = 0;
    GLfloat scale = 0;
    // Texture environment state belongs to the active unit, so unit 0 is selected before it is
    // read. GL_MODULATE and a scale of 1 are GL's defaults.
    glActiveTexture(GL_TEXTURE0);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &scale);
    EXPECT_EQ(GL_MODULATE, mode);
    EXPECT_EQ(1.0f, scale);
}

TEST_F(GlHandlerTest, MasksShowContentOnlyWhereEveryEnclosingMaskCovers)
{
    const rgba red(255, 0, 0, 255);
    const Rgba shown{ 255, 0, 0, 0 };
    const Rgba hidden{ 0, 0, 0, 0 };
    begin_frame();
    // Outer mask 0..200, nested mask 100..300: the nested content shows in
    // the overlap only, the rest of the outer content in the whole outer mask.
    handler->begin_submit_mask();
    // Shapes drawn between begin and end only mark the mask. Pixel 50, 150 lies in this red square
    // yet is expected black, so the mask must leave no colour.
    fill(0, 0, 200, 200, red);
    handler->end_submit_mask();
    handler->begin_submit_mask();
    fill(100, 100, 300, 300, red);
    handler->end_submit_mask();
    // Covers the whole screen, but both masks apply: 150, 150 is in both and turns green, while
    // 50, 150 and 250, 250 are each in only one and stay black.
    fill(0, 0, 480, 320, rgba(0, 255, 0, 255));
    // Takes off the innermost mask only. The red band after it is still cut by the outer mask, so
    // it shows at x = 150 but not at x = 300. Each submitted mask needs its own `disable_mask`.
    handler->disable_mask();
    fill(0, 0, 480, 40, red);
    handler->disable_mask();
    // Two siblings: each masks its own content.
    handler->begin_submit_mask();
    fill(400, 200, 420, 220, red);
    handler->end_submit_mask();
    // Larger than its mask on every side, so 390, 190 and 470, 310 are inside the fill but must
    // stay black.
    fill(380, 180, 480, 320, rgba(0, 0, 255, 255));
    handler->disable_mask();
    handler->begin_submit_mask();
    const float triangle[] = { 300 * 20, 260 * 20, 340 * 20, 260 * 20, 300 * 20, 300 * 20 };
    handler->fill_style_color(0, red);
    // Masks can come from triangle lists too. The slanted edge runs along x + y = 600, so 305, 265
    // (570) is inside and 335, 295 (630) is outside.
    handler->draw_triangle_list(triangle, 3);
    handler->end_submit_mask();
    fill(280, 240, 400, 320, rgba(255, 255, 0, 255));
    handler->disable_mask();
    end_frame();

    const struct
    {
        int x, y;
        Rgba expected;
    } cases[] = {
        { 150, 150, { 0, 255, 0, 0 } },
        { 50, 150, hidden },
        { 250, 250, hidden },
        { 50, 20, shown },
        { 150, 20, shown },
        { 300, 20, hidden },
        { 410, 210, { 0, 0, 255, 0 } },
        { 390, 190, hidden },
        { 305, 265, { 255, 255, 0, 0 } },
        { 335, 295, hidden },
        { 470, 310, hidden },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(at(c.x, c.y, c.expected)) << c.x << ", " << c.y;

    // A clean second frame: the first frame's depths are gone.
    begin_frame();
    // Drawn with no mask set, over places the first frame had masked; depths left over there would
    // hide parts of this fill.
    fill(0, 0, 480, 320, red);
    end_frame();
    EXPECT_TRUE(at(410, 210, shown));
}

TEST_F(GlHandlerTest, ATargetIsDrawnIntoAndBackAndNativeImagesLoad)
{
    swfplayer::smart_ptr<swfplayer::bitmap_info> target = handler->create_bitmap_info_target(64, 64);
    // A target has its texture at once, without a `layout` call, because it must be ready to draw
    // into.
    ASSERT_NE(nullptr, static_cast<swfplayer::bitmap_info_ogl*>(target.get_ptr())->get_texture());
    begin_frame();
    handler->set_target(target.get_ptr());
    handler->clear_frame_buffer();
    handler->end_display();
    // The display is begun again after the switch, as the view has to fit the target: 64 x 64
    // pixels, or 1280 twips a side, in place of the whole screen.
    handler->begin_display(rgba(), 0, 0, 64, 64, 0, 64 * 20, 0, 64 * 20);
    fill(0, 0, 64, 64, rgba(0, 255, 0, 255));
    handler->end_display();
    // With no target, drawing goes to the screen again, and the `begin_display` after it brings
    // back the full-size view.
    handler->set_target(nullptr);
    handler->begin_display(rgba(), 0, 0, kWidth, kHeight, 0, kWidth * 20.0f, 0, kHeight * 20.0f);
    // Drawn at one bitmap pixel per screen pixel, so the green covers 100 to 164 both ways.
    fill_bitmap(target.get_ptr(), 100, 100, 164, 164, 1, 1);
    end_frame();
    EXPECT_TRUE(at(130, 130, { 0, 255, 0, 0 }));

    packkit::NativeTexture file;
    file.pixelType = 0x12;
    file.alpha = true;
    file.data = { 0, 0, 255, 255 };
    swfplayer::membuf* data = new swfplayer::membuf;
    for (uint8_t byte : file.bytes())
        data->append(byte);
    swfplayer::smart_ptr<swfplayer::bitmap_info> native = handler->create_bitmap_info_native(1, 1, data);
    // The texture is made by `layout`, so this comes before `get_texture`.
    native->layout();
    EXPECT_NE(nullptr, static_cast<swfplayer::bitmap_info_ogl*>(native.get_ptr())->get_texture());

    std::vector<unsigned char> pixels(4 * 4);
    // Rows count from the bottom here, so 320 - 131 = 189 is row 130 from the top, inside the
    // green square. 2 x 2 pixels of 4 bytes fill the 16-byte buffer, and byte 1 is the first
    // pixel's green.
    handler->read_frame_buffer(130, kHeight - 131, 2, 2, pixels.data());
    EXPECT_EQ(255, pixels[1]);
}

TEST_F(GlHandlerTest, ADisplayCallbackDrawsInPlaceBetweenFlashDrawing)
{
    begin_frame();
    fill(0, 0, 200, 200, rgba(255, 0, 0, 255));
    // The red fill may still be queued at this point and has to reach the screen before the host
    // draws, or it would cover the host's rectangle.
    handler->begin_display_callback();
    // The host draws with its own transforms and material.
    setPixelProjection();
    driver->setMaterial(flatMaterial());
    // `drawRectangle` takes y from the bottom: 170 to 270 here is 50 to 150 from the top.
    drawRectangle(50, kHeight - 150.0f, 150, kHeight - 50.0f, video::SColor(255, 0, 0, 255));
    // The host has changed the projection and the material, so the handler must set up its own
    // again before the green fill, which is placed in twips as before.
    handler->end_display_callback();
    fill(100, 100, 120, 120, rgba(0, 255, 0, 255));
    end_frame();
    EXPECT_TRUE(at(10, 10, { 255, 0, 0, 0 }));
    EXPECT_TRUE(at(75, 75, { 0, 0, 255, 0 })) << "the host's drawing comes over what Flash drew before";
    EXPECT_TRUE(at(110, 110, { 0, 255, 0, 0 })) << "Flash drawing after it comes over it, in place";
}

// Text queued from the atlas is drawn before the atlas makes room for a
// glyph over it: the glyph cache flushes the handler, whose flush uploads the
// atlas first. A 32 x 32 atlas holds a 16-pixel '-' in its first cell; a
// 24-pixel '|' (8 x 32) fits in no free region and evicts no smaller one, so
// the atlas is reset and the bar is written over the dash.
TEST_F(GlHandlerTest, AtlasGlyphsQueuedBeforeAnAtlasResetStillShow)
{
    // Declared first and so destroyed last: the font file stays in place for as long as the
    // context and its glyph provider exist.
    testsupport::ScratchFolder folder(testsupport::ScratchFolder::Entered);
    // The link gives the font file the name by which the face is asked for below.
    std::filesystem::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", folder.file("Sans.ttf"));
    // This pointer is global, so it is cleared at the end of the test, before TearDown destroys
    // the handler.
    swfplayer::set_render_handler(handler.get());
    swfplayer::smart_ptr<swfplayer::player_context> context = new swfplayer::player_context;
    context->set_glyph_provider(new swfplayer::glyph_provider(32, 32, false));
    swfplayer::glyph_texture_cache* atlas = context->get_glyph_provider()->get_atlas();
    void* sans = context->get_glyph_provider()->get_face_entity("Sans", false, false);
    ASSERT_NE(nullptr, sans);
    handler->set_context(context.get_ptr());

    // Draws the glyph's whole region, a screen pixel per atlas pixel, white
    // at the given screen corner.
    const auto draw_glyph = [&](uint16_t code, int size, float x, float y) {
        swfplayer::rect region;
        // Asking for a region may write the glyph into the atlas or reset the atlas, so it comes
        // before the quad is worked out, and an earlier glyph's region may no longer hold that
        // glyph.
        atlas->get_glyph_region(code, sans, size, {}, region);
        swfplayer::rect coords;
        coords.m_x_min = x * 20;
        coords.m_x_max = (x + region.m_x_max - region.m_x_min) * 20;
        coords.m_y_min = y * 20;
        coords.m_y_max = (y + region.m_y_max - region.m_y_min) * 20;
        swfplayer::rect uv = region;
        // Texture coordinates are fractions of the 32-pixel atlas: the 8 x 32 bar at the origin
        // spans 0 to 0.25 across and 0 to 1 down.
        uv.m_x_min /= 32;
        uv.m_x_max /= 32;
        uv.m_y_min /= 32;
        uv.m_y_max /= 32;
        handler->draw_bitmap(swfplayer::matrix(), atlas->get_bitmap(), coords, uv, rgba(255, 255, 255, 255));
    };
    // The screen's pixels (RGBA, bottom row first) under w x h pixels at x, y.
    const auto screen = [&](int x, int y, int w, int h) {
        std::vector<unsigned char> pixels(size_t(w) * h * 4);
        // The read starts at the rectangle's bottom row: y = 10 and h = 8 give 320 - 10 - 8 = 302.
        handler->read_frame_buffer(x, kHeight - y - h, w, h, pixels.data());
        return pixels;
    };
    const auto lit = [](const std::vector<unsigned char>& pixels) {
        int count = 0;
        // One step per RGBA pixel. The glyphs are white on black, so the red byte is enough to
        // tell.
        for (size_t i = 0; i < pixels.size(); i += 4)
            count += pixels[i] > 128;
        return count;
    };

    begin_frame();
    draw_glyph('-', 16, 10, 10);
    end_frame();
    // Drawn alone, this dash is the reference for the second frame. The bounds reject an empty
    // cell and one half lit or more, out of 64 pixels.
    const std::vector<unsigned char> dash = screen(10, 10, 8, 8);
    EXPECT_GT(lit(dash), 2);
    EXPECT_LT(lit(dash), 32);

    // Empties the atlas so that the dash goes into the first cell again and the second frame
    // starts like the first.
    atlas->reset();
    begin_frame();
    draw_glyph('-', 16, 10, 10);
    // Looking up the bar resets the atlas while the dash's quad is still queued. Were that quad
    // drawn only afterwards, it would show the bar's pixels, and the exact comparison with `dash`
    // would fail.
    draw_glyph('|', 24, 100, 10);
    end_frame();
    EXPECT_TRUE(dash == screen(10, 10, 8, 8)) << "the dash queued before the reset";
    EXPECT_GT(lit(screen(100, 10, 8, 32)), 40) << "the bar drawn after it";
    swfplayer::rect bar;
    atlas->get_glyph_region('|', sans, 24, {}, bar);
    // Region corners are not negative, so a sum of 0 means both are 0, which is the atlas's first
    // cell. Without this the dash would never have been overwritten and the test would prove
    // nothing.
    EXPECT_EQ(0, bar.m_x_min + bar.m_y_min) << "the bar took the dash's cell";

    // The handler lets go of the context first, then the context of its provider, and the global
    // pointer is cleared last. The context itself ends with the test body, before TearDown.
    handler->set_context(nullptr);
    context->set_glyph_provider(nullptr);
    swfplayer::set_render_handler(nullptr);
}

} // namespace
