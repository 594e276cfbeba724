// Bitmap fonts: ".fnt" files found by name and style, their glyphs decoded
// with the run-length code, their metrics, and the RGBA atlas they draw from.

#include "support/swfplayer/FontTestSupport.h"

#include "packkit/FntWriter.h"
#include "swfplayer/bitmap_glyph_texture_cache.h"
#include "swfplayer/default_bitmap_font_entity.h"
#include "swfplayer/rect.h"

#include <gtest/gtest.h>

namespace {

using packkit::FntFont;
using packkit::FntGlyph;
using swfplayer::bitmap_font_entity;
using swfplayer::bitmap_glyph_data;
using swfplayer::bitmap_glyph_metrics;
using swfplayer::rect;
using Bitmap = testsupport::RecordingRenderHandler::Bitmap;

// Copies by length, so zero bytes inside a font file stay in the string that the folder helper
// writes.
std::string as_string(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The pixels of a decoded cell in memory order, as 0xRRGGBBAA words.
std::vector<uint32_t> rgba_words(const bitmap_glyph_data& data)
{
    // The walk ignores data.pitch, so it fits cells whose rows are packed at width * 4 bytes, as
    // the pitch of 32 for an 8-pixel row in the run test confirms.
    std::vector<uint32_t> out;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(data.pixels);
    for (int i = 0; i < data.width * data.height; ++i, p += 4)
        out.push_back(uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
    return out;
}

class BitmapFontTest : public swffonts::FontTest
{
protected:
    // The game's font hook answers "./<name>.ttf": a name holding ".fnt"
    // leads to a bitmap font file.
    bitmap_font_entity* open(const std::string& name, const std::vector<uint8_t>& bytes, bool preload = false)
    {
        // "Pix.fnt" is stored as "Pix.fnt.ttf", the path the hook answers for that name. The write
        // must come before the lookup, since a lookup without a file still yields a font, but one
        // with no glyphs.
        m_folder.write(name + ".ttf", as_string(bytes));
        // The provider is installed once and then reused, so preload counts only on the call that
        // installs it. A test that needs another atlas size sets m_provider itself before calling;
        // one that replaced the provider sets it to null.
        if (!m_provider)
            m_provider = install_bitmap_provider(64, 64, preload);
        return m_provider->get_font_entity(name.c_str(), false, false);
    }

    // Null means the next open() installs a 64 x 64 provider. It must be reset or reassigned
    // whenever another provider is installed, or open() would go on using the one that was
    // replaced.
    swfplayer::bitmap_glyph_provider* m_provider = nullptr;
};

TEST_F(BitmapFontTest, CodesMapFromTheFirstCodeAndEmptyRecordsHaveNoGlyph)
{
    // The sample's first code is 32, so the glyph of a code sits at index code - 32 and glyphs[1]
    // is the one for 33.
    FntFont font = packkit::sampleFntFont(8, 8);
    font.glyphs[1].pixels.clear(); // '!' has no glyph
    bitmap_font_entity* f = open("Pix.fnt", packkit::writeFnt(font));
    ASSERT_NE(nullptr, f);
    ASSERT_EQ(95u, font.glyphs.size());
    // The 95 glyphs cover 32 to 126: 31 and 127 are the nearest codes outside. 33 lies inside the
    // range, but its emptied record must answer like a code that is out of range.
    const struct
    {
        uint16_t code;
        bool found;
    } cases[] = { { 31, false }, { 32, true }, { 33, false }, { 126, true }, { 127, false }, { 0xFFFF, false } };
    for (const auto& c : cases) {
        bitmap_glyph_data data;
        EXPECT_EQ(c.found, f->get_char_image(&data, c.code, 8, nullptr)) << c.code;
    }
    EXPECT_FLOAT_EQ(51.2f, f->get_height());
}

TEST_F(BitmapFontTest, RunsRepeatOnePixelOrCopySeveral)
{
    // The cell is 8 x 1, so the runs below must yield exactly eight pixels: four repeated, three
    // copied, one more. In a control byte the top bit means repeat and the low seven bits hold the
    // count less one, so 0x83 is 3 + 1 = 4 repeats and 0x02 copies 2 + 1 = 3 pixels.
    FntFont font;
    font.cellWidth = 8;
    font.cellHeight = 1;
    font.firstCode = 'A';
    FntGlyph g;
    const std::vector<uint32_t> a = { 0x11223344 }, bcd = { 0xA1B2C3D4, 0x01020304, 0xFFEEDDCC };
    // 0x83 and one pixel: four; 0x02 and three pixels; 0x80 and one: one more.
    g.codedPixels = { 0x83, 0x11, 0x22, 0x33, 0x44, 0x02, 0xA1, 0xB2, 0xC3, 0xD4, 0x01, 0x02,
                      0x03, 0x04, 0xFF, 0xEE, 0xDD, 0xCC, 0x80, 0x00, 0x00, 0x00, 0x09 };
    font.glyphs = { g };
    bitmap_font_entity* f = open("Runs.fnt", packkit::writeFnt(font));
    bitmap_glyph_data data;
    ASSERT_TRUE(f->get_char_image(&data, 'A', 8, nullptr));
    // Eight pixels of four bytes each: the rows have no padding.
    EXPECT_EQ(32, data.pitch);
    // File bytes alpha, blue, green, red land as red, green, blue, alpha.
    EXPECT_EQ((std::vector<uint32_t>{ 0x44332211, 0x44332211, 0x44332211, 0x44332211, 0xD4C3B2A1, 0x04030201,
                                      0xCCDDEEFF, 0x09000000 }),
              rgba_words(data));

    // The writer's own coding decodes to what it coded.
    FntFont sample = packkit::sampleFntFont(15, 20);
    // No file of this name has been written yet. The provider still returns an entity, which has
    // no glyphs and reports a height of 1, so callers don't get a null font or a zero height.
    bitmap_font_entity* s = m_provider->get_font_entity("Sample.fnt", false, false);
    ASSERT_NE(nullptr, s) << "a file that does not open still makes a font";
    EXPECT_FALSE(s->get_char_image(&data, 'k', 8, nullptr));
    EXPECT_EQ(1.0f, s->get_height());
    // The file goes under a second name, so the lookup below does not depend on the entity already
    // made for "Sample.fnt".
    m_folder.write("Sample2.fnt.ttf", as_string(packkit::writeFnt(sample)));
    s = m_provider->get_font_entity("Sample2.fnt", false, false);
    ASSERT_NE(nullptr, s);
    ASSERT_TRUE(s->get_char_image(&data, 'k', 8, nullptr));
    const std::vector<uint32_t>& expected = sample.glyphs['k' - 32].pixels;
    const std::vector<uint32_t> decoded = rgba_words(data);
    for (size_t i = 0; i < expected.size(); ++i) {
        const uint32_t e = expected[i];
        // The four bytes of a word come out reversed: a source pixel 0x11223344 is expected as
        // 0x44332211. The shifts rebuild that order from the writer's uncoded pixels.
        ASSERT_EQ((e & 0xFF) << 24 | (e >> 8 & 0xFF) << 16 | (e >> 16 & 0xFF) << 8 | e >> 24, decoded[i]) << i;
    }
}

TEST_F(BitmapFontTest, MetricsAndAtlasRegionsComeFromTheCell)
{
    FntFont font = packkit::sampleFntFont(15, 20);
    font.spacing = 1;
    // Columns 2 to 9 inclusive are 8 wide, and the spacing of 1 makes the 9 from which the advance
    // is worked out.
    font.glyphs['W' - 32].firstColumn = 2;
    font.glyphs['W' - 32].lastColumn = 9;
    bitmap_font_entity* f = open("Cells.fnt", packkit::writeFnt(font));
    bitmap_glyph_metrics metrics;
    // A null data pointer asks for the metrics alone; the call still returns true when the glyph
    // exists.
    ASSERT_TRUE(f->get_char_image(nullptr, 'W', 16, &metrics));
    // 9 x 1024 / 320 is 28.8, cut to 28. The divisor 320 is the asked size 16 times 20.
    EXPECT_EQ(28, metrics.advance) << "trunc(9 x 1024 / 320)";
    EXPECT_EQ(2, metrics.first_column);
    EXPECT_EQ(15, metrics.baseline);

    rect bounds;
    float advance = 0;
    EXPECT_EQ(m_provider->get_atlas()->get_bitmap(), f->get_char_image('W', 16, &bounds, &advance));
    // The atlas call reports the advance in units 20 times finer than the metrics do: 28 x 20 =
    // 560.
    EXPECT_EQ(560, advance);
    // The bounds are fractions of the atlas region, not of the cell. A 15 x 20 cell takes a 16 x
    // 24 region, hence the divisors. The left edge is the first column, 2, the right edge is the
    // cell width, the top value equals the baseline of 15 and the bottom is the cell height.
    EXPECT_FLOAT_EQ(2.0f / 16, bounds.m_x_min);
    EXPECT_FLOAT_EQ(15.0f / 16, bounds.m_x_max);
    EXPECT_FLOAT_EQ(15.0f / 24, bounds.m_y_min);
    EXPECT_FLOAT_EQ(20.0f / 24, bounds.m_y_max);

    rect region;
    // Asks for the region of the same glyph and size that get_char_image just drew, in texture
    // pixels, so the checks below can find its bytes in the recorded bitmap.
    m_provider->get_atlas()->get_glyph_region('W', f, 16, region);
    EXPECT_EQ(16, region.m_x_max - region.m_x_min);
    EXPECT_EQ(24, region.m_y_max - region.m_y_min);
    const std::vector<unsigned char>& texture = static_cast<Bitmap*>(m_provider->get_atlas()->get_bitmap())->pixels();
    // Row 1, column 1 of a 15-wide cell, which is index 16. A pixel off both edges would expose a
    // mix-up of rows and columns or a wrong pitch.
    const uint32_t color = font.glyphs['W' - 32].pixels[1 * 15 + 1];
    // Byte offset of that pixel in the atlas: 64 pixels per row, four bytes per pixel, counted
    // from the region's corner.
    const size_t at = (size_t(region.m_y_min) + 1) * 64 * 4 + (size_t(region.m_x_min) + 1) * 4;
    // The texture holds the low byte of the source word first, the same reversal that decoding
    // shows in the run test.
    EXPECT_EQ(
        (std::vector<unsigned char>{ uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), uint8_t(color >> 24) }),
        std::vector<unsigned char>(texture.begin() + at, texture.begin() + at + 4));
    // The cell's columns are 0 to 14, so column 15 is the margin inside the 16-wide region. The +
    // 3 below picks the alpha byte.
    const size_t right = size_t(region.m_y_min) * 64 * 4 + (size_t(region.m_x_min) + 15) * 4;
    EXPECT_EQ(0, texture[right + 3]) << "the column beyond the cell is cleared";
    // Rows 0 to 19 belong to the cell, so row 20 is the first one under it, still inside the
    // 24-high region.
    const size_t below = (size_t(region.m_y_min) + 20) * 64 * 4 + (size_t(region.m_x_min) + 1) * 4;
    EXPECT_EQ(0, texture[below + 3]) << "nothing below the cell";

    // A cell of whole cells still gets its margin: 16 x 8 takes 24 x 16.
    FntFont wide = packkit::sampleFntFont(16, 8);
    m_folder.write("Wide.fnt.ttf", as_string(packkit::writeFnt(wide)));
    bitmap_font_entity* w = m_provider->get_font_entity("Wide.fnt", false, false);
    ASSERT_NE(nullptr, w->get_char_image('W', 16, &bounds, &advance));
    // Sizes go up to the next multiple of 8 beyond the cell, even from an exact multiple: 16
    // becomes 24 and 8 becomes 16. So the right edge is 16/24 rather than 1.
    EXPECT_FLOAT_EQ(16.0f / 24, bounds.m_x_max);
    EXPECT_FLOAT_EQ(8.0f / 16, bounds.m_y_max);
}

TEST_F(BitmapFontTest, OnlyFntPathsOpenAndStylesOfOneFileShareAFont)
{
    const std::vector<uint8_t> bytes = packkit::writeFnt(packkit::sampleFntFont(8, 8));
    bitmap_font_entity* upper = open("Big.FNT", bytes);
    EXPECT_NE(nullptr, upper);
    // The bytes are a valid bitmap font and the file exists; the path is what makes the provider
    // answer null. Compare a missing ".fnt" file, which yields an entity that is not open.
    EXPECT_EQ(nullptr, open("Old.fon", bytes));
    EXPECT_EQ(upper, m_provider->get_font_entity("big.fnt", false, false)) << "keys compare without case";
    EXPECT_EQ(upper, m_provider->get_font_entity("Big.FNT", true, true)) << "the hook ignores style: one file";
}

TEST_F(BitmapFontTest, PreloadedFontsDecodeAsFontsReadFromTheFile)
{
    m_folder.write("Same.fnt.ttf", as_string(packkit::writeFnt(packkit::sampleFntFont(12, 14))));
    // The two providers are built directly instead of being installed in the context, so both can
    // be alive at once over the same file. The third argument is the preload mode, the one
    // difference between them.
    swfplayer::default_bitmap_glyph_provider file_mode(64, 64, false);
    swfplayer::default_bitmap_glyph_provider preloaded(64, 64, true);
    bitmap_font_entity* from_file = file_mode.get_font_entity("Same.fnt", false, false);
    bitmap_font_entity* from_memory = preloaded.get_font_entity("Same.fnt", false, false);
    ASSERT_NE(nullptr, from_file);
    ASSERT_NE(nullptr, from_memory);
    for (uint16_t code = 32; code < 127; ++code) {
        bitmap_glyph_data a, b;
        bitmap_glyph_metrics ma, mb;
        ASSERT_TRUE(from_file->get_char_image(&a, code, 12, &ma));
        // The pixels are copied out before the second font decodes, so the comparison doesn't rely
        // on a.pixels staying valid across another call.
        const std::vector<uint32_t> first = rgba_words(a);
        ASSERT_TRUE(from_memory->get_char_image(&b, code, 12, &mb));
        EXPECT_EQ(first, rgba_words(b)) << code;
        EXPECT_EQ(ma.advance, mb.advance);
    }
}

TEST_F(BitmapFontTest, DamagedFilesGiveNoGlyphsOrPartialOnes)
{
    FntFont font = packkit::sampleFntFont(8, 8);
    const std::vector<uint8_t> whole = packkit::writeFnt(font);
    // The file starts with a 44-byte header, followed by one four-byte offset per glyph: 44 + 4 *
    // 95 = 424. Records start after that.
    const size_t table_end = 44 + 4 * 95;
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        bool opens;
    };
    auto cut = [&](size_t n) { return std::vector<uint8_t>(whole.begin(), whole.begin() + n); };
    // Overwrites four bytes, highest byte first, as the file stores its numbers: 0x100000 is
    // written as 00 10 00 00.
    auto patched = [&](size_t offset, uint32_t value) {
        std::vector<uint8_t> b = whole;
        for (int i = 0; i < 4; ++i)
            b[offset + i] = uint8_t(value >> (24 - 8 * i));
        return b;
    };
    // A broken header or offset table keeps the font from opening. Damage confined to records, to
    // one glyph's offset or to the first code leaves it open, with the affected glyphs missing.
    // The offset cases patch byte 44 + 4 * 3 = 56, the entry of the fourth glyph; 0xFFFFFFFE is so
    // close to 2^32 that adding even 2 in 32 bits comes back to 0.
    const Case cases[] = {
        { "empty", {}, false },
        { "short header", cut(39), false },
        { "header only", cut(44), false },
        { "offsets cut", cut(table_end - 2), false },
        { "records cut", cut(table_end + 40), true },
        { "size 0", patched(28, 0), false },
        { "size negative", patched(28, 0x80000000u), false },
        { "huge count", patched(12, 0x40000000u), false },
        { "huge cell", patched(16, 0x100000u), false },
        { "offset beyond the file", patched(44 + 4 * 3, 0x7FFFFFFFu), true },
        { "offset inside the table", patched(44 + 4 * 3, 8), true },
        { "offset that wraps past 2^32", patched(44 + 4 * 3, 0xFFFFFFFEu), true },
        { "first code far below 0", patched(36, 0x80000000u), true },
    };
    for (bool preload : { false, true }) {
        install_bitmap_provider(64, 64, preload);
        // The pointer belongs to the provider just replaced; the loop asks the context for the
        // current one instead.
        m_provider = nullptr;
        for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
            const Case& c = cases[i];
            // The name differs for each case and mode, such as "Bad3p.fnt", so no lookup can
            // return the font of an earlier case.
            const std::string name = "Bad" + std::to_string(i) + (preload ? "p" : "f") + ".fnt";
            m_folder.write(name + ".ttf", as_string(c.bytes));
            // The cast reaches is_open(), which tells a font without a usable file from one that
            // lacks just some glyphs.
            auto* f = static_cast<swfplayer::default_bitmap_font_entity*>(
                m_context->get_bitmap_glyph_provider()->get_font_entity(name.c_str(), false, false));
            ASSERT_NE(nullptr, f) << c.what;
            EXPECT_EQ(c.opens, f->is_open()) << c.what;
            if (!c.opens) {
                EXPECT_EQ(1.0f, f->get_height()) << c.what;
            }
            // Codes 30 to 129 run past both ends of the sample's 32 to 126. The results go
            // unchecked, since partial fonts have some glyphs and not others; the point is that
            // each call returns.
            for (uint16_t code = 30; code < 130; ++code) {
                rect bounds;
                float advance = 0;
                f->get_char_image(code, 8, &bounds, &advance);
            }
        }
    }
    // A run longer than its cell stops at the cell; a record shorter than its
    // runs leaves the rest clear.
    FntFont runs;
    runs.cellWidth = 2;
    runs.cellHeight = 1;
    runs.firstCode = 'A';
    FntGlyph g;
    // 0xFF asks for 127 + 1 = 128 repeats in a cell of two pixels, so decoding must stop after the
    // second.
    g.codedPixels = { 0xFF, 1, 2, 3, 4 };
    FntGlyph h;
    // 0x05 announces six pixels, but the record holds six bytes: one whole pixel and half of
    // another. The half pixel is dropped and its place stays 0.
    h.codedPixels = { 0x05, 1, 2, 3, 4, 5, 6 };
    FntGlyph exact;
    exact.codedPixels = { 0x01, 1, 2, 3, 4, 5, 6, 7, 8 }; // the last pixel ends the record
    runs.glyphs = { g, h, exact };
    install_bitmap_provider(64, 64);
    // Cleared so that open() takes up a new provider rather than the preloading one from the loop.
    m_provider = nullptr;
    bitmap_font_entity* f = open("Runs.fnt", packkit::writeFnt(runs));
    bitmap_glyph_data data;
    ASSERT_TRUE(f->get_char_image(&data, 'A', 8, nullptr));
    EXPECT_EQ((std::vector<uint32_t>{ 0x04030201, 0x04030201 }), rgba_words(data));
    ASSERT_TRUE(f->get_char_image(&data, 'B', 8, nullptr));
    EXPECT_EQ((std::vector<uint32_t>{ 0x04030201, 0 }), rgba_words(data));
    ASSERT_TRUE(f->get_char_image(&data, 'C', 8, nullptr));
    EXPECT_EQ((std::vector<uint32_t>{ 0x04030201, 0x08070605 }), rgba_words(data));
}

TEST_F(BitmapFontTest, WithoutAtlasThereIsNoGlyphAndAFullAtlasStartsOver)
{
    // Assigning m_provider keeps open() from installing its usual 64 x 64 one. With a 0 x 0 atlas
    // the font itself still opens, but drawing from it yields null and logs the reason once.
    m_provider = install_bitmap_provider(0, 0);
    bitmap_font_entity* f = open("NoAtlas.fnt", packkit::writeFnt(packkit::sampleFntFont(8, 8)));
    rect bounds;
    float advance = 0;
    EXPECT_EQ(nullptr, f->get_char_image('A', 8, &bounds, &advance));
    EXPECT_TRUE(count_logged("bitmap texture cache not initialized") == 1);

    // Two 16 x 16 regions fill a 32 x 16 RGBA atlas.
    m_handler.clear();
    m_provider = install_bitmap_provider(32, 16);
    EXPECT_EQ("create_bitmap_info_rgba 32 16", m_handler.calls().at(0));
    // Opened again through the new provider; the earlier entity came from the one that was
    // replaced.
    f = open("Full.fnt", packkit::writeFnt(packkit::sampleFntFont(8, 8)));
    swfplayer::bitmap_glyph_texture_cache* atlas = m_provider->get_atlas();
    rect a, b, c;
    // An 8 x 8 cell takes 16 x 16 with its margin, so 'a' and 'b' fill the 32 x 16 atlas without a
    // flush.
    atlas->get_glyph_region('a', f, 8, a);
    atlas->get_glyph_region('b', f, 8, b);
    EXPECT_EQ(0, count_calls("flush"));
    // No room is left for a third region. The atlas flushes what was drawn from it, forgets both
    // glyphs and places 'c' where 'a' was, so the used count is 1 and not 3.
    atlas->get_glyph_region('c', f, 8, c);
    EXPECT_EQ(1, count_calls("flush"));
    EXPECT_EQ(a.m_x_min, c.m_x_min) << "the atlas started over";
    EXPECT_EQ(1, atlas->get_used_count());

    // A cell larger than the whole atlas is not placed.
    bitmap_font_entity* big = open("Big.fnt", packkit::writeFnt(packkit::sampleFntFont(40, 8)));
    rect untouched;
    // The region is an output argument. The odd value shows that it is left alone when the glyph
    // can't be placed: a 40-wide cell doesn't fit in 32 pixels.
    untouched.m_x_min = -5;
    atlas->get_glyph_region('a', big, 8, untouched);
    EXPECT_EQ(-5, untouched.m_x_min);
}

} // namespace
