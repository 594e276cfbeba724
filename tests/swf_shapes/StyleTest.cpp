// Fill and line styles: reading by tag code, the gradient textures, what
// each fill hands the renderer (and when it hands nothing), and blending.

#include "ShapeTestSupport.h"

#include "swfplayer/bitmap_character.h"
#include "swfplayer/fill_style.h"
#include "swfplayer/line_style.h"
#include "swfplayer/swfplayer_stream.h"

#include <gtest/gtest.h>

namespace {

using namespace swfshapes;
using packkit::swftags::FillStyle;
using packkit::swftags::GradientStop;
using packkit::swftags::LineStyle;
using swfplayer::fill_style;
using swfplayer::line_style;

// Not zero, so a reader that stops in a run of zero bytes can't pass for one that stopped in the
// right place.
const uint8_t kMarker = 0xA5;

// Tests either read a style through a real tag stream (read_fill, read_line) or build a fill in
// memory with gradient(). The renderer installed by the base fixture records the calls both kinds
// make.
class StyleTest : public ShapeTest
{
protected:
    // Reads one style written as a one-entry array, and checks that the
    // reader stopped right before the marker written after it.
    template <class style_t, class written_t>
    style_t read_style(int tag_code, const written_t& written,
                       void (*write_array)(packkit::SwfWriter&, int, const std::vector<written_t>&))
    {
        packkit::SwfWriter w;
        write_array(w, tag_code, { written });
        w.u8(kMarker);
        testsupport::MemoryFile file(w.bytes());
        swfplayer::stream in(file.file());
        // The array writer puts a count byte, here 1, before the record. The style's own read
        // starts after it, so the count is consumed here.
        in.read_u8();
        style_t style;
        // The movie passed here is where a bitmap fill looks up its character id, so a test has to
        // register its bitmaps before reading.
        style.read(&in, tag_code, m_movie_for_styles.get_ptr());
        EXPECT_EQ(kMarker, in.read_u8()) << "the record was not read whole";
        return style;
    }
    fill_style read_fill(int tag_code, const FillStyle& written)
    {
        return read_style<fill_style>(tag_code, written, packkit::swftags::fillStyleArray);
    }
    line_style read_line(int tag_code, const LineStyle& written)
    {
        return read_style<line_style>(tag_code, written, packkit::swftags::lineStyleArray);
    }
    // The pixels of the texture a gradient fill makes, r, g, b, a a pixel.
    std::vector<unsigned char> gradient_pixels(const fill_style& f)
    {
        // A null bitmap gives an empty vector. Callers must therefore assert the size before they
        // index pixels.
        swfplayer::smart_ptr<swfplayer::bitmap_info> bitmap = f.create_gradient_bitmap();
        if (!bitmap)
            return {};
        // The downcast holds because the fixture's recorder is the installed render handler and so
        // makes the bitmap. Under another handler the type would be wrong.
        return static_cast<testsupport::RecordingRenderHandler::Bitmap*>(bitmap.get_ptr())->pixels();
    }
    // Fills in just the type and the stops. The colour and both matrices keep their defaults and
    // no texture is made, so tests can see when one first appears. The type needn't be a gradient:
    // the renderer and blend tests also pass solid and bitmap types.
    static fill_style gradient(int type, std::vector<std::pair<int, swfplayer::rgba>> stops)
    {
        fill_style f;
        f.m_type = type;
        for (const auto& stop : stops) {
            f.m_gradients.resize(f.m_gradients.size() + 1);
            // Ratios have to lie in 0 to 255, as the cast drops higher bits without notice.
            f.m_gradients.back().m_ratio = uint8_t(stop.first);
            f.m_gradients.back().m_color = stop.second;
        }
        return f;
    }
    static std::vector<int> pixel(const std::vector<unsigned char>& pixels, int width, int x, int y)
    {
        // Rows follow one another at four bytes a pixel: x 1, y 7 in a 256 wide texture starts at
        // byte 4 * (7 * 256 + 1) = 7172.
        const unsigned char* p = &pixels[4 * (y * width + x)];
        return { p[0], p[1], p[2], p[3] };
    }

    // Being a member of the derived class, this is released before the base destructor takes the
    // renderer away.
    swfplayer::smart_ptr<swfplayer::movie_def_impl> m_movie_for_styles = new swfplayer::movie_def_impl(player(), 0, 0);
};

const swfplayer::rgba kRed(255, 0, 0, 255);
const swfplayer::rgba kGreen(0, 255, 0, 255);
const swfplayer::rgba kBlue(0, 0, 255, 255);
const swfplayer::rgba kWhite(255, 255, 255, 255);
const swfplayer::rgba kBlack(0, 0, 0, 255);

TEST_F(StyleTest, FillColoursTakeThreeOrFourBytesByTag)
{
    // The alpha of 40 tells the two layouts apart: tags 2 and 22 store no alpha and must read back
    // as 255, while 32 and 83 keep the 40. The marker check in read_style catches a reader that
    // takes the wrong number of bytes.
    const FillStyle solid = packkit::swftags::solidFill(rgb(10, 20, 30, 40));
    const struct
    {
        int tag_code;
        int alpha;
    } cases[] = { { 2, 255 }, { 22, 255 }, { 32, 40 }, { 83, 40 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag_code);
        const fill_style f = read_fill(c.tag_code, solid);
        EXPECT_EQ(fill_style::SOLID, f.m_type);
        EXPECT_EQ((std::vector<int>{ 10, 20, 30, c.alpha }),
                  (std::vector<int>{ f.m_color.m_r, f.m_color.m_g, f.m_color.m_b, f.m_color.m_a }));
    }
}

TEST_F(StyleTest, GradientRecordsReadStopsAndTheirTexture)
{
    std::vector<GradientStop> stops;
    // Ratios run 0, 17, 34 up to 238 and reds 100 to 114, so a stop that is skipped or misplaced
    // shows up in the values.
    for (int i = 0; i < 15; ++i)
        stops.push_back({ uint8_t(i * 17), rgb(uint8_t(100 + i), 0, 0) });
    FillStyle written = packkit::swftags::gradientFill(0x10, {}, stops);
    // The stop count is the low four bits, 15, with the modes above it. A reader that used the
    // whole byte would look for 63 stops and run past the record.
    written.gradientModes = 3; // the count byte reads 0x3F
    const fill_style f = read_fill(32, written);
    ASSERT_EQ(15, f.m_gradients.size());
    EXPECT_EQ(100, f.m_color.m_r) << "the first stop's colour";
    EXPECT_EQ(14 * 17, f.m_gradients[14].m_ratio);
    ASSERT_TRUE(f.m_gradient_bitmap) << "made while reading";
    EXPECT_EQ(1, m_renderer.calls_starting("create_bitmap_info_rgba 256 8").size());

    // The format's gradient square lands on the texture.
    const struct
    {
        int type;
        float x, y;
        // The square runs from -16384 to 16384 on both axes. For the linear type u is (x + 16384)
        // / 128, so 0 gives 128, the middle of 256 columns. For the radial type both axes use (x +
        // 16384) / 512, so 0 gives 32 and 16384 gives 64.
        float u, v;
    } corners[] = { { 0x10, -16384, 0, 0, 0 },      { 0x10, 16384, 0, 256, 0 },     { 0x10, 0, 0, 128, 0 },
                    { 0x12, -16384, -16384, 0, 0 }, { 0x12, 16384, 16384, 64, 64 }, { 0x12, 0, 0, 32, 32 } };
    for (const auto& c : corners) {
        fill_style placed = read_fill(32, packkit::swftags::gradientFill(uint8_t(c.type), {}, { { 0, rgb(0, 0, 0) } }));
        swfplayer::point uv;
        placed.m_gradient_matrix.transform(&uv, swfplayer::point(c.x, c.y));
        EXPECT_NEAR(c.u, uv.m_x, 1e-3) << c.type << " at " << c.x << ", " << c.y;
        EXPECT_NEAR(c.v, uv.m_y, 1e-3) << c.type << " at " << c.x << ", " << c.y;
    }
}

TEST_F(StyleTest, FocalGradientsAreReadPastAndDrawNothing)
{
    FillStyle focal = packkit::swftags::gradientFill(0x13, {}, { { 0, rgb(1, 2, 3) }, { 255, rgb(4, 5, 6) } });
    focal.focalPoint = -128;
    // The marker check inside read_fill shows that the stops and the focal point were consumed,
    // though no stop is kept. Otherwise the styles after this one would be read from the wrong
    // place.
    const fill_style f = read_fill(83, focal);
    EXPECT_EQ(fill_style::FOCAL_GRADIENT, f.m_type);
    EXPECT_TRUE(f.m_gradients.empty());
    EXPECT_FALSE(f.apply(0, 1.0f));
}

TEST_F(StyleTest, BitmapFillsFindTheirBitmapAndInvertTheirMatrix)
{
    swfplayer::smart_ptr<swfplayer::bitmap_info> image = swfplayer::render::create_bitmap_info_empty();
    // The bare pointer is kept for the comparison below, after the object is handed to the movie
    // under id 7.
    swfplayer::bitmap_character_def* bitmap = new swfplayer::bitmap_character(player(), image.get_ptr());
    m_movie_for_styles->add_bitmap_character(7, bitmap);
    const fill_style found = read_fill(32, packkit::swftags::bitmapFill(0x41, 7, { 20, 20, 0, 0, 100, 0 }));
    EXPECT_EQ(bitmap, found.m_bitmap_character.get_ptr());
    swfplayer::point pixel;
    // The written matrix takes bitmap pixels to twips, scaling by 20 and moving x by 100. The
    // stored one goes the other way: (300 - 100) / 20 = 10 and 40 / 20 = 2.
    found.m_bitmap_matrix.transform(&pixel, swfplayer::point(300, 40));
    EXPECT_FLOAT_EQ(10, pixel.m_x) << "shape twips to bitmap pixels";
    EXPECT_FLOAT_EQ(2, pixel.m_y);
    EXPECT_FALSE(read_fill(32, packkit::swftags::bitmapFill(0x40, 8, {})).m_bitmap_character) << "no bitmap 8";
}

TEST_F(StyleTest, LineStylesReadTheirTagsFields)
{
    LineStyle plain;
    plain.width = 40;
    plain.color = rgb(1, 2, 3, 4);
    const line_style shape3 = read_line(32, plain);
    EXPECT_EQ(40, shape3.m_width);
    EXPECT_EQ(4, shape3.m_color.m_a);
    // The same style through a tag without alpha: the 4 isn't written, and the colour reads as
    // opaque.
    EXPECT_EQ(255, read_line(22, plain).m_color.m_a);

    LineStyle filled = plain;
    filled.startCap = 2;
    // Join 2 is the miter join, the one for which the format stores a miter limit. The limit set
    // next is therefore part of the record, and the fill after it is read correctly only if the
    // limit is consumed.
    filled.join = 2;
    filled.miterLimit = 0x0300;
    filled.endCap = 1;
    filled.noClose = true;
    filled.hasFill = true;
    filled.fill = packkit::swftags::solidFill(rgb(9, 9, 9));
    const line_style shape4 = read_line(83, filled);
    EXPECT_TRUE(shape4.m_has_fill);
    EXPECT_EQ(2, shape4.m_start_cap);
    EXPECT_EQ(1, shape4.m_end_cap);
    EXPECT_TRUE(shape4.m_no_close);
    // The limit stays in its raw 8.8 fixed-point form, where 0x0300 means 3.0.
    EXPECT_EQ(0x0300, shape4.m_miter_limit);
    EXPECT_EQ(9, shape4.m_fill.m_color.m_r);
    shape4.apply(1.0f);
    // This compares the whole call log, so it also requires that reading these solid styles made
    // no renderer calls. The fill's own colour, 9 9 9, must not reach the renderer.
    EXPECT_EQ((std::vector<std::string>{ "line_style_color rgba 255 255 255 255", "line_style_width 40" }),
              m_renderer.calls())
        << "a line with a fill draws in white";
}

TEST_F(StyleTest, LinearGradientTextureColumns)
{
    const struct
    {
        const char* what;
        fill_style fill;
        // Column x stands for ratio x. Halfway, column 128 has blue 128 and red 255 - 128 = 127.
        // Columns before the first stop or after the last hold that stop's colour, and where two
        // stops share ratio 128, that column takes the earlier one and 129 the later.
        std::vector<std::pair<int, std::vector<int>>> columns;
    } cases[] = {
        { "red to blue",
          gradient(0x10, { { 0, kRed }, { 255, kBlue } }),
          { { 0, { 255, 0, 0, 255 } }, { 128, { 127, 0, 128, 255 } }, { 255, { 0, 0, 255, 255 } } } },
        { "stops at 100 and 200",
          gradient(0x10, { { 100, kGreen }, { 200, kWhite } }),
          { { 0, { 0, 255, 0, 255 } },
            { 99, { 0, 255, 0, 255 } },
            { 201, { 255, 255, 255, 255 } },
            { 255, { 255, 255, 255, 255 } } } },
        { "equal ratios",
          gradient(0x10, { { 0, kRed }, { 128, kGreen }, { 128, kBlue } }),
          { { 128, { 0, 255, 0, 255 } }, { 129, { 0, 0, 255, 255 } } } },
        { "one stop", gradient(0x10, { { 50, kBlue } }), { { 0, { 0, 0, 255, 255 } }, { 255, { 0, 0, 255, 255 } } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<unsigned char> pixels = gradient_pixels(c.fill);
        ASSERT_EQ(256u * 8 * 4, pixels.size());
        for (const auto& column : c.columns) {
            // The first and last rows are both checked, since the colour must depend on the column
            // alone.
            EXPECT_EQ(column.second, pixel(pixels, 256, column.first, 0)) << "column " << column.first;
            EXPECT_EQ(column.second, pixel(pixels, 256, column.first, 7)) << "column " << column.first;
        }
    }
}

TEST_F(StyleTest, RadialGradientTextureRatios)
{
    const std::vector<unsigned char> pixels = gradient_pixels(gradient(0x12, { { 0, kBlack }, { 255, kWhite } }));
    ASSERT_EQ(64u * 64 * 4, pixels.size());
    // With the centre at 31.5 and a radius of 31.5, this pixel is off by 0.5 on both axes, a
    // distance of about 0.707. That gives 0.707 / 31.5 * 255 = 5.7, cut down to 5. The corners lie
    // beyond the radius and are held at 255.
    EXPECT_EQ((std::vector<int>{ 5, 5, 5, 255 }), pixel(pixels, 64, 31, 31));
    for (const auto& corner : std::vector<std::pair<int, int>>{ { 0, 0 }, { 63, 0 }, { 0, 63 }, { 63, 63 } })
        EXPECT_EQ((std::vector<int>{ 255, 255, 255, 255 }), pixel(pixels, 64, corner.first, corner.second));
    // (63, 31.5) lies on the inscribed circle: ratio 255.
    EXPECT_EQ((std::vector<int>{ 255, 255, 255, 255 }), pixel(pixels, 64, 63, 31));
}

TEST_F(StyleTest, WhatEachFillHandsTheRenderer)
{
    swfplayer::smart_ptr<swfplayer::bitmap_info> image = swfplayer::render::create_bitmap_info_empty();
    swfplayer::smart_ptr<swfplayer::bitmap_character_def> bitmap =
        new swfplayer::bitmap_character(player(), image.get_ptr());
    const struct
    {
        int type;
        bool with_bitmap;
        // The exact call expected, or null where apply must return false and set no fill style: a
        // bitmap type without its bitmap, a focal gradient and type 0x20.
        const char* call;
    } cases[] = {
        { 0x00, false, "fill_style_color 0 rgba 255 255 255 255" },
        { 0x10, false, "fill_style_bitmap 0 matrix 1 0 0 0 1 0 1" },
        { 0x40, true, "fill_style_bitmap 0 matrix 1 0 0 0 1 0 1" },
        { 0x41, true, "fill_style_bitmap 0 matrix 1 0 0 0 1 0 1" },
        { 0x42, true, "fill_style_bitmap 0 matrix 1 0 0 0 1 0 0" },
        { 0x43, true, "fill_style_bitmap 0 matrix 1 0 0 0 1 0 1" },
        { 0x41, false, nullptr },
        { 0x13, false, nullptr },
        { 0x20, false, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // All cases get a stop, though just the 0x10 one needs it for its texture. The solid case
        // shows the default colour, as gradient() leaves that alone.
        fill_style f = gradient(c.type, { { 0, kWhite } });
        if (c.with_bitmap)
            f.m_bitmap_character = bitmap;
        m_renderer.forget();
        EXPECT_EQ(c.call != nullptr, f.apply(0, 1.0f));
        // Filtering by prefix leaves out the texture creation that the gradient case also logs.
        EXPECT_EQ(c.call ? std::vector<std::string>{ c.call } : std::vector<std::string>{},
                  m_renderer.calls_starting("fill_style"));
    }
    // A gradient without stops gets no texture.
    EXPECT_FALSE(gradient(0x10, {}).apply(0, 1.0f));
}

TEST_F(StyleTest, BlendTakesTheFirstTypeAndRemakesTheTexture)
{
    fill_style a = gradient(0x12, { { 0, kBlack }, { 100, kRed } });
    fill_style b = gradient(0x10, { { 200, kWhite }, { 250, kBlue } });
    a.m_gradient_matrix.concatenate_scale(2);
    b.m_bitmap_matrix.concatenate_translation(100, 0);
    // Starts with another type and one stop more than a and b, so the checks can tell what
    // set_lerp overwrites from what it leaves.
    fill_style blend = gradient(0x00, { { 0, kBlack }, { 0, kBlack }, { 0, kBlack } });
    ASSERT_TRUE(blend.apply(0, 1.0f));
    blend.m_gradient_bitmap = blend.create_gradient_bitmap();
    blend.set_lerp(a, b, 0.5f);
    EXPECT_EQ(0x12, blend.m_type);
    // The old texture no longer matches the blended type and stops, so it has to be dropped or
    // apply would go on drawing with it.
    EXPECT_FALSE(blend.m_gradient_bitmap);
    // Halfway between the paired stops: 0 and 200 give 100, 100 and 250 give 175.
    EXPECT_EQ(100, blend.m_gradients[0].m_ratio);
    EXPECT_EQ(175, blend.m_gradients[1].m_ratio);
    EXPECT_EQ(0, blend.m_gradients[2].m_ratio) << "a stop the styles blended lack is left as it was";
    // Black to white at one half is 127.5, which rounds up to 128 here.
    EXPECT_EQ((std::vector<int>{ 128, 128, 128, 255 }),
              (std::vector<int>{ blend.m_gradients[0].m_color.m_r, blend.m_gradients[0].m_color.m_g,
                                 blend.m_gradients[0].m_color.m_b, blend.m_gradients[0].m_color.m_a }));
    // Matrices blend entry by entry: scales 2 and 1 give 1.5, and translations 0 and 100 give 50.
    EXPECT_FLOAT_EQ(1.5f, blend.m_gradient_matrix.m_[0][0]);
    EXPECT_FLOAT_EQ(50, blend.m_bitmap_matrix.m_[0][2]);
    ASSERT_TRUE(blend.apply(0, 1.0f));
    EXPECT_TRUE(blend.m_gradient_bitmap) << "made again on the next apply";
}

} // namespace
