// Text-field definitions: DefineEditText as read (its sixteen flags, the
// optional fields they announce), the initial text's markup removal, the
// run-time form, and the font resolved per instance.

#include "TextFieldTestSupport.h"

#include "swfplayer/edit_text_character_def.h"
#include "swfplayer/font.h"

#include <gtest/gtest.h>

namespace {

using swfplayer::edit_text_character_def;
namespace tags = swftextfield::tags;
using tags::EditTextDefinition;

// The tests write a text-field definition into a small movie, read it back and compare the result
// with what was written. The movie built last sits in m_movie, and the field is character 2 in it,
// so a definition is looked up only after a load has replaced that movie, and its pointer is used
// before the next load. Tag removal and the run-time constructor are called directly, without a
// field read from a movie.
class EditTextDefinitionTest : public swftextfield::TextFieldTest
{
protected:
    // The cast is unchecked: character 2 has to be a text field, which holds because load puts the
    // definition there.
    edit_text_character_def* read_def(const EditTextDefinition& def)
    {
        load(def);
        return static_cast<edit_text_character_def*>(m_movie->get_character_def(2));
    }
};

TEST_F(EditTextDefinitionTest, TheSixteenFlagsAndTheirFieldsInOrder)
{
    // One switch to set and the test that proves it was read. The lambdas capture nothing, so they
    // convert to these plain function pointers.
    struct Case
    {
        const char* name;
        void (*set)(EditTextDefinition&);
        bool (*check)(const edit_text_character_def&);
    };
    // Each entry changes one thing, and values that sit together differ from each other, so a
    // swapped or shifted field shows. "was static" has no counterpart to look at: its check is
    // that the border and html flags stay off when it is on.
    const Case cases[] = {
        { "word wrap", [](EditTextDefinition& d) { d.wordWrap = true; },
          [](const edit_text_character_def& d) { return d.word_wrap; } },
        { "multiline", [](EditTextDefinition& d) { d.multiline = true; },
          [](const edit_text_character_def& d) { return d.multiline; } },
        { "password", [](EditTextDefinition& d) { d.password = true; },
          [](const edit_text_character_def& d) { return d.password; } },
        { "read-only", [](EditTextDefinition& d) { d.readOnly = true; },
          [](const edit_text_character_def& d) { return d.readonly; } },
        { "colour",
          [](EditTextDefinition& d) {
              // Green 2 and alpha 4 are what the check looks at; a colour read one byte early or
              // late would give other values.
              d.hasColor = true, d.color = { 1, 2, 3, 4 };
          },
          [](const edit_text_character_def& d) { return d.color.m_g == 2 && d.color.m_a == 4; } },
        { "maximum length", [](EditTextDefinition& d) { d.maxLength = 12; },
          [](const edit_text_character_def& d) { return d.max_length == 12; } },
        { "font", [](EditTextDefinition& d) { d.fontId = 1, d.textHeight = 300; },
          [](const edit_text_character_def& d) { return d.font_id == 1 && d.text_height == 300; } },
        { "auto size", [](EditTextDefinition& d) { d.autoSize = true; },
          [](const edit_text_character_def& d) { return d.auto_size; } },
        { "layout",
          [](EditTextDefinition& d) {
              // The indent is negative to prove that it is read as a signed number, while both
              // margins are positive.
              d.hasLayout = true, d.align = 2, d.leftMargin = 40, d.rightMargin = 60, d.indent = -20, d.leading = 80;
          },
          [](const edit_text_character_def& d) {
              return d.alignment == 2 && d.left_margin == 40 && d.right_margin == 60 && d.indent == -20 &&
                  d.leading == 80;
          } },
        { "no select", [](EditTextDefinition& d) { d.noSelect = true; },
          [](const edit_text_character_def& d) { return d.no_select; } },
        { "border", [](EditTextDefinition& d) { d.border = true; },
          [](const edit_text_character_def& d) { return d.border; } },
        { "was static", [](EditTextDefinition& d) { d.wasStatic = true; },
          [](const edit_text_character_def& d) { return !d.border && !d.html; } },
        { "html", [](EditTextDefinition& d) { d.html = true; },
          [](const edit_text_character_def& d) { return d.html; } },
        { "outlines", [](EditTextDefinition& d) { d.useOutlines = true; },
          [](const edit_text_character_def& d) { return d.use_outlines; } },
        { "text", [](EditTextDefinition& d) { d.hasText = true, d.initialText = "Hi"; },
          [](const edit_text_character_def& d) { return d.default_text == "Hi"; } },
    };
    for (const Case& c : cases) {
        EditTextDefinition def;
        // The order is left, right, top, bottom: -40 comes back as m_x_min and 420 as m_y_max.
        def.bounds = { -40, 1960, 20, 420 };
        // The name is set in every case because it shows whether the optional fields were consumed
        // with the right width: one byte too many or too few before it and the string no longer
        // matches.
        def.variableName = "_root.status";
        c.set(def);
        const edit_text_character_def* read = read_def(def);
        // A null definition ends the test here, since the checks below dereference it; the others
        // let the loop go on.
        ASSERT_NE(nullptr, read) << c.name;
        EXPECT_TRUE(c.check(*read)) << c.name;
        EXPECT_EQ("_root.status", std::string(read->variable_name.c_str())) << c.name << ": read to the end";
        EXPECT_EQ(-40, read->bounds.m_x_min) << c.name;
        EXPECT_EQ(420, read->bounds.m_y_max) << c.name;
    }
}

TEST_F(EditTextDefinitionTest, FontDefaultsAndAFontClassBeforeTheHeight)
{
    EditTextDefinition def;
    def.hasText = true;
    def.initialText = "x";
    // With no font id set the definition reports -1, keeps the height of 240 twips and resolves no
    // font.
    const edit_text_character_def* plain = read_def(def);
    EXPECT_EQ(-1, plain->font_id);
    EXPECT_EQ(240, plain->text_height);
    EXPECT_EQ(nullptr, plain->font.get_ptr());

    def.fontId = 1;
    def.fontClass = "SampleSansClass";
    def.textHeight = 360;
    def.hasColor = true;
    def.color = { 9, 8, 7, 255 };
    // A class name is a string of variable length in front of the height. If the reader passed
    // over it wrongly, 360 would be the first value lost, then the colour and the text.
    const edit_text_character_def* with_class = read_def(def);
    EXPECT_EQ(std::string("SampleSansClass"), with_class->font_class.c_str());
    EXPECT_EQ(360, with_class->text_height);
    EXPECT_EQ(9, with_class->color.m_r) << "everything after the class name stays in step";
    EXPECT_EQ(std::string("x"), with_class->default_text.c_str());
}

TEST_F(EditTextDefinitionTest, InitialTextKeepsTheContentOfTheFirstClosingTag)
{
    // 600 characters prove that long content comes back whole.
    const std::string inner(600, 'w');
    // The expected text lies between the first closing tag and the end of the tag before it. In
    // the "Hello" case that closing tag is </font>, so the outer <p> plays no part. Without a
    // closing tag, or without a tag before it, the input comes back unchanged, while an empty pair
    // gives an empty string.
    const struct
    {
        std::string text, expected;
    } cases[] = {
        { "plain <b text", "plain <b text" },
        { "<p><font face=\"Arial\">Hello</font></p>", "Hello" },
        { "<p></p>", "" },
        { "<p>" + inner + "</p>", inner },
        { "no start</p>", "no start</p>" },
        { "</p>", "</p>" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, swfplayer::removeHTML(c.text.c_str()).c_str()) << c.text.substr(0, 40);
}

TEST_F(EditTextDefinitionTest, RunTimeFieldsAndFontsResolvedPerInstance)
{
    // The constructor takes pixels and the bounds are in twips, 20 to the pixel: 100 by 20 becomes
    // 2000 by 400, starting at zero.
    swfplayer::smart_ptr<edit_text_character_def> made = new edit_text_character_def(player(), 100, 20);
    swfplayer::rect bounds;
    made->get_bound(&bounds);
    EXPECT_EQ(0, bounds.m_x_min);
    EXPECT_EQ(2000, bounds.m_x_max);
    EXPECT_EQ(0, bounds.m_y_min);
    EXPECT_EQ(400, bounds.m_y_max);
    ASSERT_NE(nullptr, made->font.get_ptr());
    EXPECT_EQ(std::string("Times New Roman"), made->font->get_name().c_str());

    EditTextDefinition def = field_def();
    // The movie has no font 9, so the lookup fails for whatever instance asks for it.
    def.fontId = 9;
    load(def);
    swfplayer::character_def* unknown = m_movie->get_character_def(2);
    // This is the second instance, after the one that load placed. Two log lines therefore mean
    // one failed lookup per instance, not one for the definition.
    swfplayer::smart_ptr<swfplayer::character> another = unknown->create_character_instance(nullptr, 2);
    EXPECT_EQ(2, count_logged("error: text style with undefined font; font_id = 9"));
    EXPECT_EQ(0, field("field")->get_records().size()) << "nothing to lay out with";

    // With a font that exists, the definition ends up with the movie's own font object and not a
    // copy, hence the comparison of pointers.
    load(field_def());
    EXPECT_EQ(m_movie->get_font(1),
              static_cast<edit_text_character_def*>(m_movie->get_character_def(2))->font.get_ptr());
}

TEST_F(EditTextDefinitionTest, CsmTextSettingsAddressedToAField)
{
    // Written tag by tag because the settings tag names its field by id: the font and field 2 have
    // to come first.
    packkit::SwfWriter w;
    tags::defineFont2(w, 48, 1, tags::testFont());
    tags::defineEditText(w, 2, field_def());
    tags::csmTextSettings(w, 2, 1, 2, 1.5, -1.0);
    m_movie = read(w.showFrame().end().finish(8, false));
    const auto* def = static_cast<edit_text_character_def*>(m_movie->get_character_def(2));
    EXPECT_TRUE(def->csm.use_flash_type);
    EXPECT_EQ(2, def->csm.grid_fit);
    // Both 1.5 and -1 are exact in a float, so plain equality is enough.
    EXPECT_EQ(1.5f, def->csm.thickness);
    EXPECT_EQ(-1.0f, def->csm.sharpness);
}

} // namespace
