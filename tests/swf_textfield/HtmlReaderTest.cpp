// The HTML subset: paragraphs, font face, colour and size, bold, italic,
// underline, the format stack, and hostile text.

#include "TextFieldTestSupport.h"

#include "swfplayer/font.h"
#include "swfplayer/html_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Lines = std::vector<std::string>;
using swfplayer::html_reader;

// HTML goes through a real field here: html() loads one and sets the markup, and the tests read
// the outcome from the laid-out records, either as the format of the run that holds a given letter
// or as lines of text with positions. The last test skips the field and calls the colour and size
// parsers directly. Since html() loads a new field each time, no format carries over from one case
// to the next.
class HtmlReaderTest : public swftextfield::TextFieldTest
{
protected:
    // A field of that text height, 20000 twips wide, holding the text as HTML.
    swfplayer::edit_text_character* html(const std::string& text, uint16_t height = 240)
    {
        swftextfield::tags::EditTextDefinition def = field_def(20000);
        // This height is the base that relative font sizes in the markup are worked out from.
        def.textHeight = height;
        swfplayer::edit_text_character* f = load(def);
        f->set_text(text.c_str(), true);
        return f;
    }
    // The format of the run holding the code: "<font> <size> <rrggbb> b i u".
    static std::string format_of(swfplayer::edit_text_character* f, char code)
    {
        // The first glyph with the code decides, so a case must use its letter only where the
        // format is wanted.
        for (const swfplayer::text_glyph_record& r : f->get_records()) {
            for (const swfplayer::glyph& g : r.glyphs) {
                if (g.code != code)
                    continue;
                char text[128];
                // Bold and italic are properties of the run's font, but underline belongs to the
                // record itself. %g prints a whole height without decimals, such as 240.
                snprintf(text, sizeof(text), "%s %g %02x%02x%02x%s%s%s", r.font->get_name().c_str(), r.text_height,
                         r.color.m_r, r.color.m_g, r.color.m_b, r.font->is_bold() ? " b" : "",
                         r.font->is_italic() ? " i" : "", r.underline ? " u" : "");
                return text;
            }
        }
        // No expected format reads like this, so a letter lost by the reader fails its case with a
        // clear message.
        return "absent";
    }
};

TEST_F(HtmlReaderTest, TagsSetTheFormatOfTheirRuns)
{
    // The long attribute follows the colour in the same tag; the colour must still apply and the
    // text after the tag must survive.
    const std::string long_attribute(2048, 'q');
    // Sizes are in points of 20 twips: "+2" gives 240 + 40 = 280, "150%" gives 360 and "30" gives
    // 600. A size of 0 keeps 240, and a huge one stops at 65535. The colour 65280 is decimal for
    // 00ff00. Tag names are matched in lower case, so <B> sets nothing, and closing tags that
    // match no open one leave the font's format in force.
    const struct
    {
        std::string html;
        char code;
        std::string format;
    } cases[] = {
        { "x", 'x', "SampleSans 240 000000" },
        { "<font size=\"+2\">x</font>", 'x', "SampleSans 280 000000" },
        { "<font size=\"-2\">x</font>", 'x', "SampleSans 200 000000" },
        { "<font size=\"150%\">x</font>", 'x', "SampleSans 360 000000" },
        { "<font size=\"30\">x</font>", 'x', "SampleSans 600 000000" },
        { "<font size=\"0\">x</font>", 'x', "SampleSans 240 000000" },
        { "<font color=\"#ff0000\">x</font>", 'x', "SampleSans 240 ff0000" },
        { "<font color='#00Ff00' face='Other'>x</font>", 'x', "Other 240 00ff00" },
        { "<font color=\"65280\">x</font>", 'x', "SampleSans 240 00ff00" },
        { "<b>x</b>y", 'x', "SampleSans 240 000000 b" },
        { "<b><i><u>x</u></i></b>", 'x', "SampleSans 240 000000 b i u" },
        { "<b>x</b>y", 'y', "SampleSans 240 000000" },
        { "<B>x</B>", 'x', "SampleSans 240 000000" },
        { "<font face=\"Other\"><p>a</p><p>b</p></font>", 'b', "Other 240 000000" },
        { "<font color=\"#0000ff\"></x></p></P>x</font>", 'x', "SampleSans 240 0000ff" },
        { "<font color=\"#00ff00\" note=\"" + long_attribute + "\">z</font>", 'z', "SampleSans 240 00ff00" },
        { "<font size=\"99999999999999\">x</font>", 'x', "SampleSans 65535 000000" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.format, format_of(html(c.html), c.code)) << c.html.substr(0, 60);
}

TEST_F(HtmlReaderTest, ParagraphsBreakAndUnfinishedTagsEndTheText)
{
    // At height 1024 lines are 1124 twips apart, so the baseline goes from 924 to 2048 after the
    // first </p>. Upper-case <P> breaks nothing: b stays on the first line at 310, right after a.
    // An unfinished tag drops only itself, keeping "ab", and an unknown tag is passed over.
    const struct
    {
        const char* html;
        Lines expected;
    } cases[] = {
        { "<p>a</p><p>b</p>", { "a 0,924", " 310,924", " 0,2048", "b 0,2048" } },
        { "<P>a</P><P>b</P>", { "a 0,924", "b 310,924" } },
        { "ab<font color=", { "ab 0,924" } },
        { "ab<", { "ab 0,924" } },
        { "<unknown attr='1'>ab", { "ab 0,924" } },
        { "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, records(html(c.html, 1024))) << c.html;
}

TEST_F(HtmlReaderTest, ColourAndSizeValues)
{
    // After "#" the value is hexadecimal and its low 24 bits count: "#123456789" keeps 456789, and
    // "#1" is blue 1. Without "#" it is decimal, 16711680 being ff0000. Unreadable values give
    // black.
    const struct
    {
        const char* value;
        uint8_t r, g, b;
    } colours[] = {
        { "#", 0, 0, 0 },
        { "#1", 0, 0, 1 },
        { "#abcdef", 0xab, 0xcd, 0xef },
        { "#zz00zz", 0, 0, 0 },
        { "#123456789", 0x45, 0x67, 0x89 },
        { "16711680", 255, 0, 0 },
        { "junk", 0, 0, 0 },
    };
    for (const auto& c : colours) {
        const swfplayer::rgba color = html_reader::parse_color(c.value);
        // The channels are widened to int so that a failure prints them as numbers. Alpha is 255
        // whatever the value says.
        EXPECT_EQ((std::vector<int>{ c.r, c.g, c.b, 255 }),
                  (std::vector<int>{ color.m_r, color.m_g, color.m_b, color.m_a }))
            << c.value;
    }
    // The base is 240 twips. "-20" would give 240 - 400 = -160 and stops at 0, and "+99999999999"
    // stops at 65535. A lone "%" counts as zero percent, but "-0", text and an empty value leave
    // the base as it is.
    const struct
    {
        const char* value;
        int expected;
    } sizes[] = {
        { "+2", 280 }, { "-2", 200 }, { "-20", 0 },   { "150%", 360 }, { "%", 0 },
        { "12", 240 }, { "-0", 240 }, { "abc", 240 }, { "", 240 },     { "+99999999999", 65535 },
    };
    for (const auto& c : sizes)
        EXPECT_EQ(c.expected, html_reader::parse_size(c.value, 240)) << c.value;
}

} // namespace
