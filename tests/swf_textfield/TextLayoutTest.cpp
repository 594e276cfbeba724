// Text-field layout and drawing, in exact twips: the test font at 1024 twips
// lays out in its own units (advance of a code c: 300 + 10 (c mod 32); a
// line 1024 + 100 leading below the last; the first baseline at
// 1024 + 100 - 200 = 924), and every line keeps 80 twips free at its end.

#include "TextFieldTestSupport.h"

#include "packkit/SwfAssetTags.h"
#include "packkit/SwfFilters.h"
#include "swfplayer/effect.h"
#include "swfplayer/event_id.h"
#include "swfplayer/filter.h"
#include "support/SwfAllocCounter.h"

#include <gtest/gtest.h>

namespace {

namespace tags = swftextfield::tags;
using tags::EditTextDefinition;
using Lines = std::vector<std::string>;

// Lays out texts in a one-field movie and compares lines, positions and recorded draw calls with
// exact figures in the test font's units. A test takes a field definition through lay_out or load,
// may change the text, then reads the layout as strings, or clears the render handler, calls
// display and checks what was recorded. Two tests also count allocations around a single call. The
// fixture holds one movie and one root at a time, so a field is used only until the next load.
class TextLayoutTest : public swftextfield::TextFieldTest
{
protected:
    swfplayer::edit_text_character* lay_out(const EditTextDefinition& def, const char* text, bool html)
    {
        swfplayer::edit_text_character* f = load(def);
        f->set_text(text, html);
        return f;
    }
};

TEST_F(TextLayoutTest, LinesBreakWrapAlignAndShift)
{
    // Align 1 is right: the free width goes before the line, so abc (310 + 320 + 330 = 960) starts
    // at 2000 - 80 - 960 = 960.
    EditTextDefinition right = field_def(2000);
    right.hasLayout = true;
    right.align = 1;
    EditTextDefinition right_1200 = right;
    // The usable width is 1120, so ab (630) starts at 490 and cd (670) at 450. The dropped space
    // is not counted, or ab would start at 190.
    right_1200.bounds.xMax = 1200;
    EditTextDefinition single_line = field_def(1200);
    single_line.multiline = false;
    EditTextDefinition word_wrap = field_def(1000);
    word_wrap.wordWrap = true;
    // A field 1000 wide has 920 to use: a and b take 630, c would make it 960, so c goes down one
    // line of 1124, from 924 to 2048. At 1200 the limit is 1120: ab and the space take 930 and c
    // overflows, and the break falls at the space, which then shows in neither record. A no-break
    // space offers no such place, so the line breaks before c and keeps the space at its end.
    const struct
    {
        const char* name;
        EditTextDefinition def;
        const char* text;
        bool html;
        // One string a record, so a change of size within a line gives two entries with the same
        // y.
        Lines expected;
    } cases[] = {
        { "a word longer than the field breaks before the overflowing letter",
          field_def(1000),
          "abcd",
          false,
          { "ab 0,924", "cd 0,2048" } },
        { "word wrap on or off, the same", word_wrap, "abcd", false, { "ab 0,924", "cd 0,2048" } },
        { "a wrap at a space drops the space", field_def(1200), "ab cd", false, { "ab 0,924", "cd 0,2048" } },
        { "CR LF: two breaks, an empty line", field_def(), "a\r\nb", false, { "a 0,924", " 0,2048", "b 0,3172" } },
        { "a larger run lowers its line",
          field_def(),
          "a<font size=\"200%\">b</font>",
          true,
          { "a 0,1848", "b 310,1848" } },
        { "abc right-aligned in 2000 twips", right, "abc", false, { "abc 960,924" } },
        { "a wrapped line aligns by what it keeps", right_1200, "ab cd", false, { "ab 490,924", "cd 450,2048" } },
        { "a glyph ending exactly at the line's end wraps",
          field_def(80 + 310 + 320),
          "ab",
          false,
          { "a 0,924", "b 0,2048" } },
        { "a single-line field centres on its first line", single_line, "ab cd", false, { "ab 0,312", "cd 0,1436" } },
        { "a no-break space in HTML is no break opportunity",
          field_def(1200),
          "ab&nbsp;cd",
          true,
          { "ab  0,924", "cd 0,2048" } },
        { "the same six bytes as plain text stand as they are",
          field_def(6000),
          "ab&nbsp;cd",
          false,
          { "ab&nbsp;cd 0,924" } },
        { "kerning pulls the pair together", field_def(), "AVA", false, { "AVA 0,924" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, records(lay_out(c.def, c.text, c.html))) << c.name;

    // The record prints the same text and origin with or without kerning, so the pair is checked
    // by its right edge: 310 + 520 - 80 = 750.
    swfplayer::edit_text_character* kerned = lay_out(field_def(), "AV", false);
    const float av = kerned->get_text_bounding_box().m_x_max;
    EXPECT_EQ(300 + 10 * ('A' % 32) + 300 + 10 * ('V' % 32) - 80, av) << "the pair's -80";
}

// Prepared at load, a field draws any later text of its font without a new
// mesh: a score or a song title in a frame of play.
TEST_F(TextLayoutTest, APreparedFieldDrawsGlyphsItNeverShowedWithoutAllocating)
{
    swfplayer::edit_text_character* f = lay_out(field_def(), "ab", false);
    f->prepare_meshes();
    f->set_text("cd", false);
    // Counting starts after set_text, so only the drawing is held to zero allocations, not the new
    // layout.
    const long before = testsupport::SwfAllocCounter::totalAllocations();
    f->display();
    EXPECT_EQ(before, testsupport::SwfAllocCounter::totalAllocations());
    EXPECT_EQ(2, count_calls("draw_mesh_strip"));
}

TEST_F(TextLayoutTest, ANewTextOfTheSameShapeLaysOutInTheStorageOfTheLayoutBefore)
{
    EditTextDefinition single_line = field_def(1200);
    single_line.multiline = false;
    // Both texts of a case have the same length and break at the same places: in 920 usable twips,
    // abcd breaks before c (960) and efgh before g (1080). The field of 20000 keeps the long text
    // on one line.
    const struct
    {
        const char* name;
        EditTextDefinition def;
        const char* first;
        const char* second;
    } cases[] = {
        { "a clock's next second", field_def(), "0:05", "0:06" },
        { "a word wrapped before its third letter", field_def(1000), "abcd", "efgh" },
        { "hard breaks", field_def(), "a\nb\nc", "d\ne\nf" },
        { "a single-line field", single_line, "ab cd", "ef gh" },
        { "a text longer than a string holds inline", field_def(20000), "a line of twenty-six bytes",
          "b line of twenty-six bytes" },
    };
    // Plain text: an HTML layout parses its tags into formats of its own.
    // The first layout again, after the second has kept the storage: what
    // an advancing clock does every second.
    for (const auto& c : cases) {
        // The expected lines come from a field of their own and are turned into strings before the
        // next load replaces the root.
        const Lines expected = records(lay_out(c.def, c.first, false));
        swfplayer::edit_text_character* f = lay_out(c.def, c.first, false);
        f->set_text(c.second, false);
        // Built before the count starts, or the string's own storage could be charged to the
        // layout.
        const swfplayer::tu_string first(c.first);
        const long before = testsupport::SwfAllocCounter::totalAllocations();
        f->set_text(first, false);
        EXPECT_EQ(before, testsupport::SwfAllocCounter::totalAllocations()) << c.name;
        EXPECT_EQ(expected, records(f)) << c.name;
    }
}

TEST_F(TextLayoutTest, BackspaceZeroesTheGlyphBeforeAndMarginsIndentTheFirstLine)
{
    EditTextDefinition def = field_def(3000);
    def.hasLayout = true;
    def.leftMargin = 100;
    def.indent = 50;
    def.leading = 30;
    // The first line starts at 100 + 50 = 150, and so does d after the newline. The leading widens
    // the line step by 30: 924 + 1124 + 30 = 2078.
    swfplayer::edit_text_character* f = lay_out(def, "ab\bc\nd", false);
    EXPECT_EQ((Lines{ "abc 150,924", "d 150,2078" }), records(f)) << "indent after a hard break, leading below";
    // The backspace leaves b in the record, so its code still prints, but with no advance c takes
    // the place where b began.
    EXPECT_EQ(0, f->get_records()[0].glyphs[1].advance);
    EXPECT_EQ(310, f->get_text_bounding_box().m_x_max - 150 - 330) << "b takes no room";

    // From 150, a and b end at 780 and c would end at 1110, past the 920 limit, so it wraps.
    def = field_def(1000);
    def.hasLayout = true;
    def.leftMargin = 100;
    def.indent = 50;
    EXPECT_EQ((Lines{ "ab 150,924", "c 100,2048" }), records(lay_out(def, "abc", false)))
        << "a wrapped line starts at the margin alone";
}

TEST_F(TextLayoutTest, AnExportedBitmapLaysOutAsOneGlyphOnItsOwnBaseline)
{
    // The bitmap, id 3 and 8 by 6 pixels, is exported under the name that the img tag's src looks
    // up.
    swfplayer::edit_text_character* f = load(field_def(), [](packkit::SwfWriter& w) {
        const std::vector<uint8_t> argb(4 * 8 * 6, 0xFF);
        tags::defineBitsLossless(w, 36, 3, 5, 8, 6, argb);
        tags::exportAssets(w, { { 3, "pic" } });
    });
    // At 20 twips a pixel the picture is 160 wide, so b starts at 310 + 160 = 470. The missing
    // picture is logged and leaves no record.
    f->set_text("a<img src=\"pic\">b<img src=\"missing\">", true);
    EXPECT_EQ((Lines{ "a 0,924", "\xFF 310,924", "b 470,924" }), records(f))
        << "the picture (6 px, 120 twips high) does not lower the line; it advances its 8 px";
    // A picture gets a record of its own, with no font but still with the field's text height, so
    // code that walks the records must check has_font.
    const swfplayer::text_glyph_record& image = f->get_records()[1];
    EXPECT_FALSE(image.has_font);
    EXPECT_EQ(1024, image.text_height);
    EXPECT_EQ(2, image.glyphs[0].kind);
    EXPECT_EQ(120, image.glyphs[0].bounds.m_y_max);
    EXPECT_TRUE(logged("no picture 'missing'"));

    // 60 by 70 pixels are 1200 by 1400 twips, and 1400 is more than the 924 above the text's
    // baseline, so the baseline moves down to 1400.
    f->set_text("<img src=\"pic\" width=\"60\" height=\"70\">", true);
    EXPECT_EQ((Lines{ "\xFF 0,1400" }), records(f)) << "a taller picture sets the baseline";
    m_handler.clear();
    f->display();
    // The rectangle stands on the baseline: y from -1400 to 0 under a matrix moved down by 1400
    // covers 0 to 1400 in the field.
    EXPECT_EQ(1, count_calls("draw_bitmap matrix 1 0 0 0 1 1400 rect 0 1200 -1400 0 rect 0 1 0 1"));
    EXPECT_EQ(0, count_calls("draw_line_strip")) << "no underline";
}

TEST_F(TextLayoutTest, ACharacterTheNamedFaceLacksComesFromTheFieldsOwnFont)
{
    // A face with kana but no accented letters, named by the HTML, over a
    // field whose own font has both in its face.
    link_font("Kana.ttf", "/usr/share/fonts/truetype/motoya-l-cedar/MTLc3m.ttf");
    link_font("SampleSans.ttf");
    swfplayer::glyph_provider* provider = install_provider(0, 0);
    swfplayer::edit_text_character* f = load(field_def(20000));
    // Six bytes of UTF-8 but three characters: e, an accented e of two bytes and a katakana letter
    // of three.
    f->set_text("<font face=\"Kana\">e\xC3\xA9\xE3\x82\xB9</font>", true);
    // Falling back for one character does not split the run, as each glyph carries its own face
    // entity.
    ASSERT_EQ(1, f->get_records().size());
    const swfplayer::text_glyph_record& run = f->get_records()[0];
    ASSERT_EQ(3, run.glyphs.size());
    // The entities serve as identities: comparing the pointers tells which face supplied each
    // glyph.
    const void* kana = provider->get_face_entity("Kana", false, false);
    const void* own = provider->get_face_entity("SampleSans", false, false);
    EXPECT_EQ(kana, run.glyphs[0].entity) << "the named face draws what it has";
    EXPECT_EQ(own, run.glyphs[1].entity) << "not its missing-glyph box";
    EXPECT_NE(nullptr, run.glyphs[1].image);
    EXPECT_EQ(kana, run.glyphs[2].entity);
    EXPECT_FALSE(logged("missing glyph"));
}

TEST_F(TextLayoutTest, BorderBackgroundCaretAndFilterPassesAsCalls)
{
    EditTextDefinition def = field_def(2000);
    def.border = true;
    swfplayer::edit_text_character* f = load(def);
    f->set_text("a", false);
    f->set_member("backgroundColor", swfplayer::as_value(0x102030));
    m_handler.clear();
    f->display();
    std::vector<std::string> calls = m_handler.calls();
    // Stops the test here if the list is too short for the begin() + 6 below.
    ASSERT_GE(calls.size(), 6u);
    // Background, then border, then the glyph over both. 0x102030 splits into 16, 32 and 48; the
    // fill has four corners, and the outline a fifth point to come back to its start.
    EXPECT_EQ((Lines{ "set_matrix matrix 1 0 0 0 1 0", "fill_style_color 0 rgba 16 32 48 255", "draw_mesh_strip 4",
                      "line_style_color rgba 0 0 0 255", "line_style_width 0", "draw_line_strip 5" }),
              Lines(calls.begin(), calls.begin() + 6));
    EXPECT_EQ(2, count_calls("draw_mesh_strip")) << "the glyph is the one more strip";
    EXPECT_EQ(0, count_calls("line_style_width 40")) << "no caret without focus";

    // The caret runs from the line's top down by the text's height.
    f->on_event(swfplayer::event_id(swfplayer::event_id::SETFOCUS));
    // 310 for the advance of a, plus the leading of 100.
    EXPECT_EQ(410, f->get_x_cursor()) << "after the a, moved on by the font's leading";
    EXPECT_EQ(0, f->get_y_cursor());
    m_handler.clear();
    f->display();
    calls = m_handler.calls();
    // The caret is drawn last, over the text, as a red line of two points, 40 twips wide.
    EXPECT_EQ((Lines{ "line_style_color rgba 255 0 0 255", "line_style_width 40", "draw_line_strip 2" }),
              Lines(calls.end() - 3, calls.end()));
}

TEST_F(TextLayoutTest, FiltersOfTheNearestFilteredAncestorDrawExtraPasses)
{
    swfplayer::edit_text_character* f = load(field_def());
    f->set_text("a", false);
    swfplayer::filter shadow;
    shadow.type = swfplayer::filter::DROP_SHADOW;
    shadow.color[2] = 200; // red
    shadow.color[3] = 255;
    shadow.blur_x = 2;
    shadow.blur_y = 3;
    shadow.distance = 4;
    swfplayer::filter glow;
    glow.type = swfplayer::filter::GLOW;
    glow.color[1] = 150; // green
    glow.color[3] = 200;
    glow.strength = 5;
    glow.blur_x = 2;
    glow.blur_y = 3;
    swfplayer::filter blur;
    blur.type = swfplayer::filter::BLUR;
    blur.blur_x = 5;
    blur.blur_y = 5;
    // Offsets are in twips, 20 to a filter's pixel. The glow moves by its blur of 2 and 3: x -40,
    // y 924 - 60 = 864. The shadow's x of 40 equals (4 - 2) * 20, its distance less its blur, at
    // the same y. A blur of 5 gives -100 and 824, and no pass follows at 0,924.
    const struct
    {
        const char* name;
        std::vector<swfplayer::filter> filters;
        Lines passes;
    } cases[] = {
        { "none", {}, { "set_matrix matrix 1 0 0 0 1 924" } },
        { "glow then shadow, last first, then the text",
          { shadow, glow },
          { "set_matrix matrix 1 0 -40 0 1 864", "set_matrix matrix 1 0 40 0 1 864",
            "set_matrix matrix 1 0 0 0 1 924" } },
        { "a blur stands for the text", { blur }, { "set_matrix matrix 1 0 -100 0 1 824" } },
    };
    for (const auto& c : cases) {
        swfplayer::effect fx;
        for (const swfplayer::filter& filter : c.filters)
            fx.filters.push_back(filter);
        // Set on the root clip, not on the field, so the passes can only come from the ancestor.
        // Each case sets a fresh effect, so filters do not add up.
        root_clip()->set_effect(fx);
        m_handler.clear();
        f->display();
        // Each pass sets one matrix for the single record, so the matrices alone give the number,
        // order and offsets of the passes.
        Lines passes;
        for (const std::string& call : m_handler.calls())
            if (call.compare(0, 10, "set_matrix") == 0)
                passes.push_back(call);
        EXPECT_EQ(c.passes, passes) << c.name;
    }
}

} // namespace
