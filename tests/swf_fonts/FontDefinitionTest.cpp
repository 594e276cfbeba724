// Font definitions: the font, font-info and align-zone tags, glyphs by code
// from bitmap fonts, TrueType faces or embedded shapes, units and heights,
// kerning, and copying a font's style.

#include "support/swfplayer/FontTestSupport.h"

#include "packkit/FntWriter.h"
#include "packkit/SwfFontTags.h"
#include "swfplayer/bitmap_glyph_texture_cache.h"
#include "swfplayer/font.h"
#include "swfplayer/glyph.h"
#include "swfplayer/movie_def_impl.h"

#include <gtest/gtest.h>

namespace {

using packkit::SwfWriter;
using swfplayer::font;
using swfplayer::glyph;
using swfplayer::smart_ptr;
namespace tags = packkit::swftags;

class FontDefinitionTest : public swffonts::FontTest
{
protected:
    // Reads a movie of those tags; the font of id 1, or null.
    font* load(SwfWriter& w)
    {
        // Closes the movie in the writer itself, so w can't take more tags afterwards and load()
        // is called once per writer, after the last tag.
        m_movie = read(w.showFrame().end().finish(8, false));
        return m_movie->get_font(1);
    }
    // Keeps the loaded movie alive behind the raw font pointers that load() returns. The next
    // load() replaces it, so pointers from an earlier one must not be used after that.
    smart_ptr<swfplayer::movie_def_impl> m_movie;
};

TEST_F(FontDefinitionTest, DefineFontTakesItsGlyphCountFromTheFirstOffset)
{
    // The body is a two-byte id and then the offset table, low byte first. The first offset is the
    // table's size in bytes, so half of it is the glyph count: 4 gives 2, and 1 gives 0. 0xFFFE
    // claims 32767 glyphs, but the count must follow what the tag really holds.
    const struct
    {
        std::vector<uint8_t> body;
        int glyphs;
    } cases[] = {
        { { 1, 0, 0, 0 }, 0 },          { { 1, 0, 1, 0 }, 0 },
        { { 1, 0, 2, 0, 0x10, 0 }, 1 }, { { 1, 0, 4, 0, 5, 0, 0x10, 0 }, 2 },
        { { 1, 0, 0xFE, 0xFF }, 1 }, // 32767 offsets claimed, none there
    };
    for (const auto& c : cases) {
        SwfWriter w;
        w.longTag(10, c.body);
        font* f = load(w);
        ASSERT_NE(nullptr, f);
        EXPECT_EQ(c.glyphs, f->get_glyph_count()) << int(c.body[2]);
    }
}

TEST_F(FontDefinitionTest, DefineFont2ReadsNameStyleShapesCodesAndLayout)
{
    tags::FontDefinition def = tags::testFont();
    def.bold = true;
    def.smallText = true;
    // The explicit length of 11 keeps the zero byte in the middle; without it the string would end
    // after "Sample". The reader drops that byte and joins the two parts.
    def.name = std::string("Sample\0Sans", 11);
    // A repeated code maps to the later glyph; a repeated pair keeps the later adjustment.
    def.glyphs[40].code = 'A';
    // testFont() already has an adjustment for this pair, so the appended one has to win when the
    // pair is looked up.
    def.kerning.push_back({ 'A', 'V', -90 });
    SwfWriter w;
    tags::defineFont2(w, 48, 1, def);
    font* f = load(w);
    ASSERT_NE(nullptr, f);
    EXPECT_TRUE(f->is(18));
    EXPECT_TRUE(f->is(9));
    EXPECT_FALSE(f->is(1));
    EXPECT_STREQ("SampleSans", f->get_name().c_str());
    EXPECT_TRUE(f->is_bold());
    EXPECT_FALSE(f->is_italic());
    EXPECT_TRUE(f->is_small_text());
    EXPECT_FALSE(f->is_ansi());
    EXPECT_EQ(95, f->get_glyph_count());
    EXPECT_EQ(800, f->get_ascent());
    EXPECT_EQ(200, f->get_descent());
    EXPECT_EQ(100, f->get_leading());
    EXPECT_FALSE(f->has_fine_units());

    glyph g;
    ASSERT_TRUE(f->get_glyph(g, 'Q', 12));
    // The code table gives the index, and the index picks both the advance and the shape, so all
    // three must belong to the same glyph.
    EXPECT_EQ(tags::testFontIndex('Q'), g.glyph_index);
    EXPECT_EQ(tags::testFontAdvance('Q'), g.advance);
    ASSERT_NE(nullptr, g.shape.get_ptr());
    EXPECT_EQ(f->get_glyph_by_index(g.glyph_index), g.shape.get_ptr());

    ASSERT_TRUE(f->get_glyph(g, 'A', 12));
    EXPECT_EQ(40, g.glyph_index);
    ASSERT_TRUE(f->get_glyph(g, ' ', 12));
    EXPECT_EQ(0, g.glyph_index);
    EXPECT_EQ(tags::testFontAdvance(' '), g.advance) << "glyph 0 has its advance too";
    // A code without a glyph returns false, yet still fills in index -1 and the default advance of
    // 512, so text can step past the missing character.
    EXPECT_FALSE(f->get_glyph(g, 0x2603, 12));
    EXPECT_EQ(-1, g.glyph_index);
    EXPECT_EQ(512, g.advance);
    // Valid indices are 0 to 94; one step beyond either end gives null.
    EXPECT_EQ(nullptr, f->get_glyph_by_index(95));
    EXPECT_EQ(nullptr, f->get_glyph_by_index(-1));

    EXPECT_EQ(-90, f->get_kerning_adjustment('A', 'V'));
    EXPECT_EQ(0, f->get_kerning_adjustment('V', 'A'));
    // 'A' + 0x10000 is 0x10041, and its low 16 bits are 'A' again.
    EXPECT_EQ(-90, f->get_kerning_adjustment('A' + 0x10000, 'V')) << "codes are taken as 16-bit";
}

TEST_F(FontDefinitionTest, FineUnitsComeFromDefineFont3OrAlignZones)
{
    // Without layout every glyph advances 512 units, 10240 in the finer ones.
    struct Case
    {
        const char* what;
        int tag;
        bool zones;
        bool layout;
        float advance;
    };
    const int q = tags::testFontAdvance('Q');
    // The default advance depends on the units: 512 * 20 = 10240 once the font has the finer ones.
    // An advance from the layout table is returned as stored, so adding zones to a DefineFont2
    // leaves q unchanged; the DefineFont3 row expects q * 20 because its table already holds the
    // larger number.
    const Case cases[] = {
        { "DefineFont2", 48, false, false, 512 },
        { "DefineFont2 with zones", 48, true, false, 10240 },
        { "DefineFont3", 75, false, false, 10240 },
        { "DefineFont3 with zones", 75, true, false, 10240 },
        { "DefineFont2 with layout and zones", 48, true, true, float(q) },
        { "DefineFont3 with layout", 75, false, true, float(q * 20) },
    };
    for (const Case& c : cases) {
        // The sample is built in the finer units for tag 75, so its stored advances match what
        // that tag declares.
        tags::FontDefinition def = tags::testFont(c.tag == 75);
        def.hasLayout = c.layout;
        SwfWriter w;
        tags::defineFont2(w, c.tag, 1, def);
        // The zones follow the font in the movie, since they refer to it by id and the font must
        // already exist when they are read.
        if (c.zones)
            tags::defineFontAlignZones(w, 1, 1, std::vector<std::vector<tags::AlignZone>>(95, { { 0x3C00, 0 } }));
        font* f = load(w);
        ASSERT_NE(nullptr, f) << c.what;
        EXPECT_EQ(c.tag == 75 || c.zones, f->has_fine_units()) << c.what;
        glyph g;
        ASSERT_TRUE(f->get_glyph(g, 'Q', 12)) << c.what;
        EXPECT_EQ(c.advance, g.advance) << c.what;
    }
    // The zones as read (the player's 16-bit floats have an exponent bias of
    // 16: 0x3C00 is 0.5), masks, the table hint.
    SwfWriter w;
    tags::defineFont2(w, 48, 1, tags::testFont());
    tags::defineFontAlignZones(w, 1, 2, std::vector<std::vector<tags::AlignZone>>(95, { { 0x3C00, 0xC000 } }));
    font* f = load(w);
    ASSERT_EQ(95, f->get_zone_table().size());
    EXPECT_EQ(2, f->get_csm_table_hint());
    // The last of the 95 records is checked: it reads correctly only if the records before it were
    // taken at their right length.
    const font::zone_record& zone = f->get_zone_table()[94];
    ASSERT_EQ(1, zone.zone_data_list.size());
    EXPECT_EQ(0.5f, zone.zone_data_list[0].alignment_coordinate);
    // 0xC000 has its sign bit set, exponent 16 and an empty fraction; with the bias of 16 that is
    // -1 x 2^0 = -1.
    EXPECT_EQ(-1.0f, zone.zone_data_list[0].range);
    EXPECT_TRUE(zone.zone_mask_x);
    EXPECT_TRUE(zone.zone_mask_y);
}

TEST_F(FontDefinitionTest, FontInfoRenamesRestylesAndMapsCodes)
{
    tags::FontDefinition def = tags::testFont();
    SwfWriter w;
    // Written before def is changed, so the font tag has the old values, and the new name, style
    // and codes can come only from the info tag.
    tags::defineFont(w, 1, def);
    def.name = "Renamed";
    def.italic = true;
    def.wideCodes = true;
    // 'Q' + 0x400 is 0x451, too big for one byte, so the lookup below works only if the codes are
    // read as 16-bit.
    for (tags::FontGlyph& g : def.glyphs)
        g.code = uint16_t(g.code + 0x400);
    tags::defineFontInfo(w, 62, 1, def);
    // No font has id 9. The loaders of both tags must log that and go on, leaving font 1 as it is.
    tags::defineFontInfo(w, 13, 9, def);
    tags::defineFontAlignZones(w, 9, 0, {});
    font* f = load(w);
    ASSERT_NE(nullptr, f);
    EXPECT_STREQ("Renamed", f->get_name().c_str());
    EXPECT_TRUE(f->is_italic());
    EXPECT_TRUE(f->has_wide_codes());
    glyph g;
    ASSERT_TRUE(f->get_glyph(g, 'Q' + 0x400, 12));
    EXPECT_EQ(tags::testFontIndex('Q'), g.glyph_index);
    EXPECT_EQ(512, g.advance) << "DefineFont carries no layout";
    EXPECT_NE(nullptr, g.shape.get_ptr()) << "DefineFont's shapes are read";
    EXPECT_TRUE(logged("define_font_info_loader: can't find font w/ id 9"));
    EXPECT_TRUE(logged("define_font_alignzones: can't find font w/ id 9"));
}

TEST_F(FontDefinitionTest, DeviceGlyphsComeFirstAndSetUnitsAndHeight)
{
    SwfWriter w;
    tags::FontDefinition def = tags::testFont();
    def.name = "Sans";
    tags::defineFont2(w, 48, 1, def);
    def.name = "Pix.fnt";
    tags::defineFont2(w, 48, 2, def);
    tags::defineFont2(w, 75, 3, tags::testFont(true)); // "SampleSans": no file
    font* sans = load(w);
    font* pix = m_movie->get_font(2);
    font* sample = m_movie->get_font(3);
    glyph g;
    // Asked before any provider is installed: with no glyph source the em is 1 and the height 0.
    // The providers come afterwards so both states show on the same font objects.
    EXPECT_EQ(1, sans->get_units_per_em()) << "no glyph sources yet";
    EXPECT_EQ(0, sans->get_height());

    link_font("Sans.ttf");
    const std::vector<uint8_t> fnt = packkit::writeFnt(packkit::sampleFntFont(8, 8));
    m_folder.write("Pix.fnt.ttf", std::string(fnt.begin(), fnt.end()));
    install_provider(0, 0);
    install_bitmap_provider(64, 64);

    const swffonts::RenderedGlyph q = swffonts::render_dejavu('Q', 12);
    ASSERT_TRUE(sans->get_glyph(g, 'Q', 12));
    // The index -1 marks a glyph from a provider; it brings an image and an entity in place of an
    // embedded shape. The font also has 'Q' embedded, so this shows which source wins.
    EXPECT_EQ(-1, g.glyph_index);
    EXPECT_NE(nullptr, g.image.get_ptr());
    // FreeType gives the advance in 1/64 pixel at 12 pixels per em. Scaling to an em of 1024 is x
    // 1024 / (12 * 64), which is x 16 / 12.
    EXPECT_EQ(float(q.metrics.horiAdvance) * 16 / 12, g.advance);
    EXPECT_EQ(m_context->get_glyph_provider()->get_face_entity("Sans", false, false), g.entity);
    EXPECT_EQ(2048, sans->get_units_per_em());
    EXPECT_EQ(1901 - -483, sans->get_height()) << "DejaVu Sans: ascender minus descender";

    ASSERT_TRUE(pix->get_glyph(g, 'Q', 8));
    EXPECT_EQ(m_context->get_bitmap_glyph_provider()->get_atlas()->get_bitmap(), g.image.get_ptr());
    EXPECT_EQ(m_context->get_bitmap_glyph_provider()->get_font_entity("Pix.fnt", false, false), g.entity);
    EXPECT_EQ(1024, pix->get_units_per_em());
    // Twenty times the 51.2 that the bitmap entity itself reports for an 8 x 8 sample cell.
    EXPECT_FLOAT_EQ(1024, pix->get_height());

    // A provider glyph in the finer units: advances times 20.
    glyph plain;
    ASSERT_TRUE(sans->get_glyph(plain, 'W', 12));
    // The provider lookup goes by the font's current name, so renaming switches its source: "Sans"
    // finds the linked file, and "SampleSans" below falls back to the embedded glyphs.
    sample->set_name("Sans");
    ASSERT_TRUE(sample->get_glyph(g, 'W', 12));
    EXPECT_EQ(plain.advance * 20, g.advance);
    sample->set_name("SampleSans");
    ASSERT_TRUE(sample->get_glyph(g, 'W', 12));
    EXPECT_EQ(nullptr, g.image.get_ptr()) << "no file: the embedded glyph";
    EXPECT_EQ(tags::testFontIndex('W'), g.glyph_index);
    EXPECT_EQ(tags::testFontAdvance('W') * 20, g.advance) << "the table's own advance, as stored";
}

TEST_F(FontDefinitionTest, AFontWhosePlayerIsGoneAnswersFromItsShapes)
{
    // The face file and the provider both exist, so when the orphan finds no glyph the cause is
    // its lost player and not a missing font.
    link_font("Sans.ttf");
    install_provider(0, 0);
    smart_ptr<font> orphan;
    {
        // The second player dies at the end of this block while the font made with it lives on.
        // The font therefore has to cope with its player being gone.
        smart_ptr<swfplayer::player> other = new swfplayer::player(m_context.get_ptr());
        orphan = new font(other.get_ptr());
        other->clear_heap();
    }
    SwfWriter w;
    tags::FontDefinition def = tags::testFont();
    def.name = "Sans";
    tags::defineFont2(w, 48, 1, def);
    font* embedded = load(w);
    // Name and metrics are copied, shapes are not. With no player to lead it to the providers and
    // no shapes of its own, the orphan has nothing to answer from, and its em and height fall back
    // to 1 and 0.
    orphan->copy_from(embedded);
    EXPECT_STREQ("Sans", orphan->get_name().c_str());
    EXPECT_EQ(800, orphan->get_ascent());
    EXPECT_EQ(0, orphan->get_glyph_count()) << "copy_from takes no shapes";
    glyph g;
    EXPECT_FALSE(orphan->get_glyph(g, 'Q', 12));
    EXPECT_EQ(1, orphan->get_units_per_em());
    EXPECT_EQ(0, orphan->get_height());
}

TEST_F(FontDefinitionTest, CutFontTagsLeavePartialFonts)
{
    tags::FontDefinition def = tags::testFont();
    SwfWriter whole;
    tags::defineFont2(whole, 75, 1, def);
    tags::defineFontAlignZones(whole, 1, 0, std::vector<std::vector<tags::AlignZone>>(95, { { 1, 2 } }));
    const std::vector<uint8_t> bytes = whole.bytes();
    // Each tag cut at many lengths, its header saying the cut length.
    for (size_t cut = 6; cut < bytes.size(); cut += 7) {
        SwfWriter w;
        // A long tag header: two bytes of code and short length, then four bytes of real length.
        // It is left off because longTag() writes a new one that states the cut length.
        const size_t header = 6;
        std::vector<uint8_t> body(bytes.begin() + header, bytes.begin() + std::min(cut, bytes.size()));
        // The font id takes the first two bytes; without them load() could not find the font as id
        // 1.
        if (body.size() > 2) {
            w.longTag(75, body);
            font* f = load(w);
            ASSERT_NE(nullptr, f) << cut;
            glyph g;
            // The result is ignored, as the cut may or may not have removed 'A'. The lookup has to
            // cope with tables that are shorter than the glyph count.
            f->get_glyph(g, 'A', 12);
            EXPECT_LE(f->get_glyph_count(), 95);
        }
    }
}

} // namespace
