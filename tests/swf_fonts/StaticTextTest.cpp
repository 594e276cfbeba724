// Static text: DefineText runs as read, and glyph runs drawn as embedded
// shapes, missing-glyph boxes, underlines and atlas images.

#include "support/swfplayer/FontTestSupport.h"

#include "support/SwfAllocCounter.h"

#include "packkit/FntWriter.h"
#include "packkit/SwfFontTags.h"
#include "swfplayer/cxform.h"
#include "swfplayer/display_glyph_records.h"
#include "swfplayer/glyph_texture_cache.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/swfplayer_stream.h"
#include "swfplayer/text_character_def.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using packkit::SwfWriter;
using swfplayer::smart_ptr;
using swfplayer::text_character_def;
using swfplayer::text_glyph_record;
namespace tags = packkit::swftags;

class StaticTextTest : public swffonts::FontTest
{
protected:
    // A movie with the test font as id 1 (DefineFont2, or DefineFont3 in
    // its finer units) and the text runs as id 2; the text, or null.
    text_character_def* load(const std::vector<tags::TextRun>& runs, int font_tag = 48, int text_tag = 33)
    {
        // Each call builds a complete movie in memory and reads it back, so the text passes
        // through the real tag reader. The font comes before the text that refers to it by id 1.
        SwfWriter w;
        tags::defineFont2(w, font_tag, 1, tags::testFont(font_tag == 75));
        tags::defineText(w, text_tag, 2, { 0, 2000, -800, 400 }, tags::Matrix{}, runs);
        // m_movie holds the movie for the returned plain pointer. The next load puts another movie
        // in its place, so a test should go on with the newest pointer.
        m_movie = read(w.showFrame().end().finish(8, false));
        swfplayer::character_def* def = m_movie->get_character_def(2);
        return def ? static_cast<text_character_def*>(def) : nullptr;
    }
    swfplayer::character* place(text_character_def* text)
    {
        // The instance is held in m_instance and handed out as a plain pointer; placing another
        // text lets go of the one before.
        m_instance = text->create_character_instance(nullptr, 2);
        return m_instance.get_ptr();
    }
    // The translation and scale of each glyph's matrix, "x,y s", in drawing order.
    std::vector<std::string> glyph_matrices() const
    {
        std::vector<std::string> out;
        for (const std::string& call : m_handler.calls()) {
            // The recorded call reads "set_matrix matrix " and then six numbers. The first 11
            // characters pick the call, and the numbers start at 18, after both words.
            if (call.compare(0, 11, "set_matrix ") != 0)
                continue;
            std::istringstream in(call.substr(18));
            float m00, m01, m02, m10, m11, m12;
            in >> m00 >> m01 >> m02 >> m10 >> m11 >> m12;
            std::ostringstream text;
            // m02 and m12 are the translation and m00 is the horizontal scale. The values are
            // written back through a stream, so 0.5 appears as "0.5" and can be compared as text.
            text << m02 << "," << m12 << " " << m00;
            // A glyph may set its matrix more than once, so equal neighbours count as one. Two
            // glyphs drawn in a row at the same spot would also merge, so tests need advances
            // other than 0.
            if (out.empty() || out.back() != text.str())
                out.push_back(text.str());
        }
        return out;
    }

    smart_ptr<swfplayer::movie_def_impl> m_movie;
    smart_ptr<swfplayer::character> m_instance;
};

tags::TextRun run(std::vector<uint16_t> codes, int advance = 300)
{
    // The run starts without font, colour or offsets. A test sets those it wants, and a run left
    // as it is takes over the style of the run before it.
    tags::TextRun r;
    for (uint16_t c : codes)
        r.glyphs.push_back({ tags::testFontIndex(c), advance });
    return r;
}

TEST_F(StaticTextTest, RunsCarryFontColourAndHeightButNotOffsets)
{
    tags::TextRun first = run({ 'H', 'i' });
    first.fontId = 1;
    first.textHeight = 240;
    first.hasColor = true;
    first.color = { 10, 20, 30, 40 };
    first.hasY = true;
    first.y = 300;
    // Sets nothing but its glyph, so whatever style its record shows below was carried over. The
    // negative advance checks that the reader keeps the sign.
    tags::TextRun second = run({ '!' }, -25);
    text_character_def* text = load({ first, second });
    ASSERT_NE(nullptr, text);
    swfplayer::rect bounds;
    text->get_bound(&bounds);
    EXPECT_EQ(2000, bounds.m_x_max);
    swfplayer::array<text_glyph_record>& records = text->get_records();
    ASSERT_EQ(2, records.size());
    EXPECT_EQ(1, records[1].font_id);
    EXPECT_EQ(240, records[1].text_height);
    EXPECT_EQ(40, records[1].color.m_a);
    EXPECT_TRUE(records[0].has_y_offset);
    EXPECT_FALSE(records[0].has_x_offset);
    EXPECT_EQ(300, records[0].y_offset);
    EXPECT_FALSE(records[1].has_y_offset);
    // The first run's 300 must not come back here: an offset is a move of the pen, and repeating
    // it from the record would say that the second run moves again.
    EXPECT_EQ(0, records[1].y_offset);
    ASSERT_EQ(2, records[0].glyphs.size());
    EXPECT_EQ(tags::testFontIndex('i'), records[0].glyphs[1].glyph_index);
    EXPECT_EQ(-25, records[1].glyphs[0].advance);
    EXPECT_EQ(nullptr, records[0].font.get_ptr()) << "resolved when drawn";

    // DefineText reads RGB colours.
    tags::TextRun rgb = run({ 'A' });
    rgb.fontId = 1;
    rgb.textHeight = 200;
    rgb.hasColor = true;
    rgb.color = { 1, 2, 3, 4 };
    text = load({ rgb, run({ 'B' }) }, 48, 11);
    ASSERT_EQ(2, text->get_records().size());
    // The alpha of 4 given above does not get into a tag 11 colour, so the text is opaque. The
    // second run has no colour of its own and shows that this full alpha is carried as well.
    EXPECT_EQ(255, text->get_records()[1].color.m_a);
    EXPECT_EQ(3, text->get_records()[1].color.m_b);
}

TEST_F(StaticTextTest, GlyphsFollowThePenFromRunToRun)
{
    tags::TextRun first = run({ 'H', 'i' }, 300);
    first.fontId = 1;
    first.textHeight = 512;
    first.hasY = true;
    first.y = 400;
    tags::TextRun second = run({ 'W' }, 100);
    tags::TextRun third = run({ 'x' });
    third.hasX = true;
    third.x = 50;
    third.hasY = true;
    third.y = 900;
    for (int font_tag : { 48, 75 }) {
        text_character_def* text = load({ first, second, third }, font_tag);
        m_handler.clear();
        place(text)->display();
        // Half an em of text: a scale of 0.5 in 1024 units, 0.025 in 20480.
        const std::string s = font_tag == 48 ? "0.5" : "0.025";
        // The pen starts at 0 and goes on by 300 for each of the first two glyphs, so W stands at
        // 600 although its run sets no offset. The third run sets x to 50 and y to 900 outright;
        // they are not added to the pen.
        EXPECT_EQ((std::vector<std::string>{ "0,400 " + s, "300,400 " + s, "600,400 " + s, "50,900 " + s }),
                  glyph_matrices())
            << font_tag;
        EXPECT_EQ(4, count_calls("draw_mesh_strip")) << font_tag;
        // Again from the glyphs' kept meshes, without allocating.
        const long allocations = testsupport::SwfAllocCounter::totalAllocations();
        m_instance->display();
        EXPECT_EQ(allocations, testsupport::SwfAllocCounter::totalAllocations()) << font_tag;
    }
}

// A banner hidden at load and shown later (a pickup's bonus) is prepared
// with the rest of its movie: its first display tessellates nothing.
TEST_F(StaticTextTest, ATextPreparedWhileHiddenFirstDrawsWithoutAllocating)
{
    tags::TextRun first = run({ 'H', 'i' });
    first.fontId = 1;
    first.textHeight = 512;
    swfplayer::character* instance = place(load({ first }));
    instance->set_visible(false);
    // Must work while the character is hidden. If preparing skipped invisible characters as
    // drawing does, the meshes would be built at the first display and the allocation count below
    // would rise.
    instance->prepare_meshes();
    instance->set_visible(true);
    m_handler.clear();
    const long allocations = testsupport::SwfAllocCounter::totalAllocations();
    instance->display();
    EXPECT_EQ(allocations, testsupport::SwfAllocCounter::totalAllocations());
    // Shows that both glyphs were really drawn; a display that did nothing would also pass the
    // allocation check.
    EXPECT_EQ(2, count_calls("draw_mesh_strip"));
}

TEST_F(StaticTextTest, InvisibleTextAndUnknownFontsDrawNothing)
{
    tags::TextRun first = run({ 'H' });
    first.fontId = 1;
    first.textHeight = 512;
    text_character_def* text = load({ first });
    swfplayer::character* instance = place(text);
    swfplayer::cxform clear;
    // Row 3 is alpha: column 0 multiplies it and column 1 is added. With both at 0 the result is 0
    // whatever the text's own alpha is, so drawing can stop before it sets a matrix.
    clear.m_[3][0] = 0;
    clear.m_[3][1] = 0;
    instance->set_cxform(clear);
    m_handler.clear();
    instance->display();
    EXPECT_TRUE(m_handler.calls().empty());
    clear.m_[3][1] = 1;
    instance->set_cxform(clear);
    instance->display();
    EXPECT_FALSE(m_handler.calls().empty()) << "an alpha offset still shows";

    // The movie defines its font as id 1, so 7 leads nowhere. The text still loads, since fonts
    // are looked up when it is drawn, and the failure shows up in the log at display.
    first.fontId = 7;
    text = load({ first });
    m_handler.clear();
    // Each line places a new instance and draws it. The error is expected twice, so it is reported
    // for every draw and not once for the text.
    place(text)->display();
    place(text)->display();
    EXPECT_TRUE(m_handler.calls().empty());
    EXPECT_EQ(2, count_logged("error: text style with undefined font; font_id = 7"));
}

TEST_F(StaticTextTest, MissingGlyphsDrawABoxAndUnderlinesRunUnderTheOthers)
{
    // An empty text gives a character to draw for and a movie that holds the font. The records are
    // built by hand below to set an underline and a missing glyph directly.
    text_character_def* text = load({});
    swfplayer::character* instance = place(text);
    swfplayer::array<text_glyph_record> records;
    text_glyph_record record;
    record.font = m_movie->get_font(1);
    // The font has 1024 units to the em, so this height gives a scale of 1 and the matrices below
    // show plain positions.
    record.text_height = 1024;
    record.underline = true;
    record.color = swfplayer::rgba(9, 8, 7, 255);
    record.glyphs.resize(2);
    record.glyphs[0].glyph_index = -1; // missing
    record.glyphs[0].advance = 500;
    record.glyphs[1].glyph_index = tags::testFontIndex('Q');
    record.glyphs[1].advance = 600;
    records.push_back(record);
    m_handler.clear();
    swfplayer::rgba tint(200, 100, 50, 128);
    swfplayer::display_glyph_records(swfplayer::matrix(), instance, records, m_movie.get_ptr(), &tint, 0, 0, 0);
    const std::vector<std::string> calls = m_handler.calls();
    // The checks below read the calls up to index 5, so a shorter list must end the test here.
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ("set_matrix matrix 1 0 0 0 1 0", calls[0]);
    EXPECT_EQ("line_style_color rgba 200 100 50 128", calls[1]) << "the tint's colour, alpha scaled";
    // Five points close the box: four corners and the first one again. An underline for the
    // missing glyph would add a strip of two points before the next matrix.
    EXPECT_EQ("draw_line_strip 5", calls[2]) << "the box, no underline";
    // The missing glyph still moves the pen by its advance of 500, so the text after it keeps its
    // place.
    EXPECT_EQ("set_matrix matrix 1 0 500 0 1 0", calls[3]);
    EXPECT_EQ("draw_line_strip 2", calls[5]) << "the underline of the present glyph";
    EXPECT_EQ(1, count_calls("draw_line_strip 5"));
    EXPECT_EQ(1, count_calls("draw_mesh_strip"));
}

TEST_F(StaticTextTest, AtlasGlyphsDrawTheirRegionsShareOfTheTexture)
{
    link_font("Sans.ttf");
    install_provider(128, 128);
    tags::FontDefinition def = tags::testFont();
    // The provider looks fonts up by the name in the movie, so the embedded font has to carry the
    // name of the linked file.
    def.name = "Sans";
    SwfWriter w;
    tags::defineFont2(w, 48, 1, def);
    m_movie = read(w.showFrame().end().finish(8, false));
    swfplayer::font* sans = m_movie->get_font(1);
    text_glyph_record record;
    record.font = sans;
    record.text_height = 320; // 16 pixels
    record.glyphs.resize(1);
    swfplayer::glyph& g = record.glyphs[0];
    ASSERT_TRUE(sans->get_glyph(g, 'W', 16));
    // The atlas finds a region by code, face and size. get_glyph is given the code and size as
    // arguments, and the test writes both into the record so that drawing asks for the same glyph.
    g.size = 16;
    g.code = 'W';
    swfplayer::array<text_glyph_record> records;
    records.push_back(record);

    smart_ptr<swfplayer::character> instance =
        (new text_character_def(player(), m_movie.get_ptr()))->create_character_instance(nullptr, 3);
    // The region is rendered on first use: a 'W' of 16 pixels at (0, 0).
    const swffonts::RenderedGlyph rendered = swffonts::render_dejavu('W', 16);
    int w_px = rendered.pitch + 1;
    int h_px = rendered.rows + 1;
    swfplayer::texture_cache::get_region_size_requirement(w_px, h_px);
    // One pixel of a 16 pixel glyph is 1024 / 16 = 64 em units. The matrix scales by 320 / 1024 =
    // 0.3125, which makes 20 units of the movie, one pixel again.
    const float k = 1024.0f / 16;
    const swfplayer::rect& b = g.bounds;
    std::ostringstream expected;
    // The first rectangle is the place on screen: it starts at the bearing, which is -x_min, and
    // ends one glyph width further on. The second is the part of the 128 pixel texture to show,
    // and its right edge comes down to w_px * x_max / 128, without the region's padding.
    expected << "draw_bitmap matrix 0.3125 0 0 0 0.3125 0 rect " << -b.m_x_min * k * w_px << " "
             << (b.m_x_max - b.m_x_min) * k * w_px << " " << -b.m_y_min * k * h_px << " "
             << (b.m_y_max - b.m_y_min) * k * h_px << " rect 0 " << (w_px - w_px * (1 - b.m_x_max)) / 128 << " 0 "
             << (h_px - h_px * (1 - b.m_y_max)) / 128 << " rgba 255 255 255 255";
    m_handler.clear();
    swfplayer::display_glyph_records(swfplayer::matrix(), instance.get_ptr(), records, m_movie.get_ptr(), nullptr, 0, 0,
                                     0);
    ASSERT_EQ(1, count_calls("draw_bitmap"));
    EXPECT_EQ(expected.str(), m_handler.calls().back());
    EXPECT_EQ(0, count_calls("flush")) << "the glyph loaded for its metrics rendered at the first try";

    // A blur pass draws the filtered region, larger by the blur each way.
    m_handler.clear();
    swfplayer::display_glyph_records(swfplayer::matrix(), instance.get_ptr(), records, m_movie.get_ptr(), nullptr, 0, 2,
                                     0);

    swfplayer::rect q;
    swfplayer::glyph_texture_cache::filter_info blur;
    blur.blur_x = 2;
    // Asks with the same code, face, size and filter as the drawing pass, so the atlas gives the
    // place of the blurred image, which need not be next to the plain one.
    m_context->get_glyph_provider()->get_atlas()->get_glyph_region('W', g.entity, 16, blur, q);
    std::ostringstream filtered;
    // A blur of 2 adds 2 pixels on each side, 4 in all. That is 4 * 64 = 256 em units more in the
    // drawn width and 4 pixels more in the texture part. The height stays, because blur_y is 0.
    filtered << "draw_bitmap matrix 0.3125 0 0 0 0.3125 0 rect " << -b.m_x_min * k * w_px << " "
             << (b.m_x_max - b.m_x_min + 4.0f / w_px) * k * w_px << " " << -b.m_y_min * k * h_px << " "
             << (b.m_y_max - b.m_y_min) * k * h_px << " rect " << q.m_x_min / 128 << " "
             << (q.m_x_min + w_px + 4 - (1 - b.m_x_max) * w_px) / 128 << " " << q.m_y_min / 128 << " "
             << (q.m_y_min + h_px - (1 - b.m_y_max) * h_px) / 128 << " rgba 255 255 255 255";
    EXPECT_EQ(filtered.str(), m_handler.calls().back());
}

TEST_F(StaticTextTest, BitmapFontGlyphsDrawFromTheBitmapAtlasAndEmptyOnesNot)
{
    packkit::FntFont fnt = packkit::sampleFntFont(15, 20);
    const std::vector<uint8_t> bytes = packkit::writeFnt(fnt);
    // The bitmap font is stored under a .ttf name because the provider adds that ending to the
    // font's name: "Pix.fnt" leads to Pix.fnt.ttf.
    m_folder.write("Pix.fnt.ttf", std::string(bytes.begin(), bytes.end()));
    install_bitmap_provider(64, 64);
    tags::FontDefinition def = tags::testFont();
    def.name = "Pix.fnt";
    SwfWriter w;
    tags::defineFont2(w, 48, 1, def);
    m_movie = read(w.showFrame().end().finish(8, false));
    text_glyph_record record;
    record.font = m_movie->get_font(1);
    record.text_height = 320;
    record.glyphs.resize(2);
    for (int i = 0; i < 2; ++i) {
        swfplayer::glyph& g = record.glyphs[i];
        ASSERT_TRUE(record.font->get_glyph(g, i == 0 ? 'W' : ' ', 16));
        g.size = 16;
        g.code = i == 0 ? 'W' : ' ';
    }
    // Set after get_glyph has filled the bounds, so the space has a width of 0. It must be
    // skipped, or a second draw_bitmap call would break the count below.
    record.glyphs[1].bounds.m_x_max = 0; // nothing to show
    swfplayer::array<text_glyph_record> records;
    records.push_back(record);
    smart_ptr<swfplayer::character> instance =
        (new text_character_def(player(), m_movie.get_ptr()))->create_character_instance(nullptr, 3);
    m_handler.clear();
    swfplayer::display_glyph_records(swfplayer::matrix(), instance.get_ptr(), records, m_movie.get_ptr(), nullptr, 0, 0,
                                     0);
    ASSERT_EQ(1, count_calls("draw_bitmap"));
    // The cell of 15 x 20 in a 16 x 24 region at (0, 0) of a 64 x 64 atlas;
    // bounds (first column / 16, 15 / 16, baseline / 24, 20 / 24).
    const swfplayer::rect& b = record.glyphs[0].bounds;
    const float k = 1024.0f / 16;
    std::ostringstream expected;
    // The region is 16 x 24, while the texture part ends at the cell itself: 16 * 15 / 16 = 15 and
    // 24 * 20 / 24 = 20 pixels of the 64.
    expected << "draw_bitmap matrix 0.3125 0 0 0 0.3125 0 rect " << -b.m_x_min * k * 16 << " "
             << (b.m_x_max - b.m_x_min) * k * 16 << " " << -b.m_y_min * k * 24 << " "
             << (b.m_y_max - b.m_y_min) * k * 24 << " rect 0 " << 15.0f / 64 << " 0 " << 20.0f / 64
             << " rgba 255 255 255 255";
    EXPECT_EQ(expected.str(), m_handler.calls().back());
}

TEST_F(StaticTextTest, TextSettingsAreRead)
{
    text_character_def* text = load({});
    SwfWriter body;
    // The three bit fields fill one byte: 1 in two bits turns the flag on, 2 in three bits is the
    // grid fit, and three bits stay 0. The next two values are 16.16 fixed point: 0x18000 / 65536
    // = 1.5, and 0xFFFF0000 read with its sign is -65536 / 65536 = -1.
    body.ub(1, 2).ub(2, 3).ub(0, 3).u32(0x18000).u32(0xFFFF0000u).u8(0);
    testsupport::MemoryFile file(body.bytes());
    swfplayer::stream in(file.file());
    text->csm_textsetting(&in, 74);
    EXPECT_TRUE(text->get_use_flash_type());
    EXPECT_EQ(2, text->get_grid_fit());
    EXPECT_EQ(1.5f, text->get_thickness());
    EXPECT_EQ(-1.0f, text->get_sharpness());
}

} // namespace
