// What scripts and the player do with a text field: the bound variable, the
// ten text members, focus and key listening, key editing by character, and
// TextFormat.

#include "TextFieldTestSupport.h"

#include "packkit/ActionAssembler.h"
#include "packkit/SwfAssetTags.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/as_object_natives.h"
#include "swfplayer/builtin_method_map.h"
#include "swfplayer/event_id.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/font.h"
#include "swfplayer/swfplayer_as_classes/as_textfield.h"
#include "swfplayer/swfplayer_as_classes/as_textformat.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

namespace tags = swftextfield::tags;
using swfplayer::as_value;
using swfplayer::edit_text_character;
using swfplayer::event_id;

// Scripts are imitated from outside: the tests set and read members, send events to the field, and
// call native functions through call(), which builds the argument stack a script would have built.
// Between a field and its bound variable, an assignment to the field is passed on at once, whereas
// a change of the variable waits for the next advance. Loading comes first in most tests, because
// it supplies the root clip and the field the other helpers work on.
class TextFieldScriptTest : public swftextfield::TextFieldTest
{
protected:
    // Calls a native with this object and the arguments; its result.
    as_value call(void (*native)(const swfplayer::fn_call&), swfplayer::as_object* self,
                  std::initializer_list<as_value> args)
    {
        swfplayer::as_environment env(player());
        // Pushed last to first, which leaves the first argument on top of the stack, at the index
        // given to the native.
        for (auto it = args.end(); it != args.begin();)
            env.push(*--it);
        // The call gets pointers to these locals, so they have to live until the native has
        // returned.
        as_value result;
        const as_value this_value(self);
        native(swfplayer::fn_call(&result, self, &this_value, &env, int(args.size()), env.get_top_index()));
        return result;
    }
    as_value text_format(std::initializer_list<as_value> args)
    {
        // A constructor makes its own object and returns it as the result, so there is no object
        // to pass.
        return call(swfplayer::as_global_textformat_ctor, nullptr, args);
    }
    // The own members of an object as "name=value", in name order.
    static std::vector<std::string> members(swfplayer::as_object* object)
    {
        std::vector<std::string> out;
        for (const auto& member : object->get_members())
            out.push_back(std::string(member.first.c_str()) + "=" + member.second.to_string());
        // Sorted here so that the expected lists do not rest on the container's order.
        std::sort(out.begin(), out.end());
        return out;
    }
    static void key(edit_text_character* f, int code)
    {
        // The event goes straight to the field and not through the root's list of key listeners;
        // the code must fit in a byte.
        event_id press(event_id::KEY_PRESS);
        press.set_key_code(uint8_t(code));
        f->on_event(press);
    }
    // The answer is dropped here; the test of a read-only field sends the event itself to see it
    // refused.
    static void focus(edit_text_character* f) { f->on_event(event_id(event_id::SETFOCUS)); }
};

TEST_F(TextFieldScriptTest, TheBoundVariableFollowsTheFieldAndTheFieldTheVariable)
{
    tags::EditTextDefinition def = field_def();
    def.variableName = "status";
    def.hasText = true;
    def.initialText = "hello";
    edit_text_character* f = load(def);
    EXPECT_EQ("hello", member(root_clip(), "status")) << "a missing variable is made";

    // This changes the variable only. The field compares it with its own text when it advances,
    // which is why it still reads "hello" on the next line.
    root_clip()->set_member("status", as_value("changed"));
    EXPECT_EQ(std::string("hello"), f->get_text().c_str()) << "not before the next advance";
    m_root->advance(1.0f, false);
    EXPECT_EQ(std::string("changed"), f->get_text().c_str());

    // In this direction there is no waiting: the variable is checked without an advance in
    // between.
    f->set_member("text", as_value("typed"));
    EXPECT_EQ("typed", member(root_clip(), "status"));

    // Paths: the part before the last dot names the holder.
    def.variableName = "_root.holder.value";
    f = load(def);
    EXPECT_TRUE(logged("can't find target")) << "no holder yet: nothing written";
    // The holder is created after the field, so the path that failed at load time has to be looked
    // up again later.
    swfplayer::smart_ptr<swfplayer::as_object> holder = make_object();
    root_clip()->set_member("holder", as_value(holder.get_ptr()));
    holder->set_member("value", as_value("from the holder"));
    // An advance by no time at all is enough to read the variable.
    f->advance(0);
    EXPECT_EQ(std::string("from the holder"), f->get_text().c_str());
}

TEST_F(TextFieldScriptTest, TheSameTextLaysOutOnceAndALongVariableOnceCut)
{
    tags::EditTextDefinition def = field_def();
    def.variableName = "status";
    def.maxLength = 4;
    edit_text_character* f = load(def);
    // Taken after loading, so that layouts made while the field was set up do not count.
    const int before = f->get_layout_count();
    f->set_member("text", as_value("abc"));
    f->set_member("text", as_value("abc"));
    EXPECT_EQ(before + 1, f->get_layout_count());

    // The string takes 1 + 2 + 3 + 1 = 7 bytes. With a limit of 4, the third character would end
    // at byte 6, so the cut falls after byte 3, between characters.
    root_clip()->set_member("status", as_value("a\xC3\xA9\xE6\x97\xA5!"));
    f->advance(0);
    // The variable stays longer than the field's text. If the two were compared uncut they would
    // differ on each advance, and each would lay out again.
    f->advance(0);
    f->advance(0);
    EXPECT_EQ(before + 2, f->get_layout_count()) << "cut once, then equal to the cut text";
    EXPECT_EQ(std::string("a\xC3\xA9"), f->get_text().c_str()) << "4 bytes hold a and e-acute, not the next character";
}

TEST_F(TextFieldScriptTest, TheTenMembersReadTheFieldAndItsDefinition)
{
    tags::EditTextDefinition def = field_def();
    def.readOnly = true;
    edit_text_character* f = load(def);
    EXPECT_EQ("0", member(f, "textWidth")) << "empty";
    // Member names are matched without regard to case, and a read-only field calls itself dynamic.
    EXPECT_EQ("dynamic", member(f, "TYPE"));
    f->set_member("text", as_value("abc"));
    // The cases run in order on one field. The first two assignments are ignored: the width stays
    // that of "abc", and the height is one line, 1124 twips or 56.2 pixels. "neither" is no type,
    // so "input" from the case before it remains.
    const struct
    {
        const char* name;
        as_value assigned;
        const char* expected;
    } cases[] = {
        { "textWidth", as_value(5), "48" },
        { "textHeight", as_value(5), "56.2" },
        { "textColor", as_value(0x123456), "1193046" },
        { "backgroundColor", as_value(0xFF00FF), "16711935" },
        { "border", as_value(true), "true" },
        { "multiline", as_value(false), "false" },
        { "wordWrap", as_value(1), "true" },
        { "type", as_value("Input"), "input" },
        { "type", as_value("neither"), "input" },
        { "htmlText", as_value("<b>x</b>"), "<b>x</b>" },
        { "text", as_value("plain"), "plain" },
    };
    for (const auto& c : cases) {
        f->set_member(c.name, c.assigned);
        EXPECT_EQ(c.expected, member(f, c.name)) << c.name;
    }
    // The assignments end up in the definition that the field uses; the type "Input" is what
    // cleared its read-only flag.
    EXPECT_TRUE(f->get_def()->border && f->get_def()->word_wrap && !f->get_def()->readonly);
    EXPECT_EQ(0, f->get_members().size()) << "none of them stored as ordinary members";
    swfplayer::standard_method_map_init();
    as_value method;
    EXPECT_TRUE(f->get_member("getTextFormat", &method) && method.is_function());
}

TEST_F(TextFieldScriptTest, WritesToTheTextMembersRunTheirWatchAndSetter)
{
    // Static because a lambda turned into a native function cannot capture. It outlives the test,
    // so it is emptied before use.
    static std::vector<std::string> s_heard;
    s_heard.clear();
    edit_text_character* f = load(field_def());
    f->set_member("text", as_value("old"));
    // The watch hears name, old value, new value and its data, and decides what is written.
    const as_value exclaim([](const swfplayer::fn_call& fn) {
        s_heard.push_back(std::string(fn.arg(0).to_string()) + " " + fn.arg(1).to_string() + " " +
                          fn.arg(2).to_string() + " " + fn.arg(3).to_string());
        // What the watch returns is stored in place of the assigned value: "new" becomes "new!".
        fn.result->set_string((std::string(fn.arg(2).to_string()) + "!").c_str());
    });
    ASSERT_TRUE(f->watch("text", exclaim.to_function(), as_value("data")));
    f->set_member("text", as_value("new"));
    EXPECT_EQ((std::vector<std::string>{ "text old new data" }), s_heard);
    EXPECT_EQ("new!", member(f, "text"));
    // A property read from an object is written as what it reads.
    const swfplayer::smart_ptr<swfplayer::as_object> holder = make_object();
    const as_value getter([](const swfplayer::fn_call& fn) { fn.result->set_string("read"); });
    // The property has a getter and no setter, the last argument being undefined.
    call(swfplayer::as_object_addproperty, holder.get_ptr(), { as_value("p"), getter, as_value() });
    as_value bound;
    // The value fetched here stands for the property itself, not yet for the string its getter
    // gives. The watch is still in place, so the assignment below reads "read" and stores "read!".
    ASSERT_TRUE(holder->get_member("p", &bound));
    f->set_member("text", bound);
    EXPECT_EQ("read!", member(f, "text"));

    // A property under a text member's name takes the writes; reading still gives the field.
    const as_value setter(
        [](const swfplayer::fn_call& fn) { s_heard.push_back(std::string("set ") + fn.arg(0).to_string()); });
    // This one has a setter and no getter, which is how the test tells where reads go: they still
    // return the field's colour, 0, as the setter passes nothing on.
    EXPECT_TRUE(call(swfplayer::as_object_addproperty, f, { as_value("textColor"), as_value(), setter }).to_bool());
    f->set_member("textColor", as_value(0xFF));
    EXPECT_EQ("set 255", s_heard.back());
    EXPECT_EQ("0", member(f, "textColor"));
    EXPECT_EQ(1, f->get_members().size()) << "the property alone is stored";
}

// Each step after the markup is set lays the text out again. If one of them took the text as
// plain, the tags would show up as glyphs and the bold would be gone.
TEST_F(TextFieldScriptTest, AnHtmlFieldStaysHtmlThroughLaterChanges)
{
    edit_text_character* f = load(field_def());
    f->set_member("htmlText", as_value("<b>x</b>"));
    f->set_member("textColor", as_value(0xFF0000));
    focus(f);
    call(swfplayer::set_textformat, f, { text_format({ as_value("SampleSans"), as_value(20) }) });
    // 20 points are 400 twips, and the baseline scales with them: 924 * 400 / 1024 = 360.9375,
    // printed as 360.938.
    EXPECT_EQ((std::vector<std::string>{ "x 0,360.938" }), records(f));
    EXPECT_EQ(255, f->get_records()[0].color.m_r);
    EXPECT_TRUE(f->get_records()[0].font->is_bold());
}

TEST_F(TextFieldScriptTest, AFieldMarkedHtmlReadsItsBoundVariableAsHtml)
{
    const std::string markup = "<p align=\"right\"><font color=\"#ff0000\">ab</font></p>";
    struct Case
    {
        bool html;
        bool existing; // a first frame's script sets the variable; the second frame places the field
        std::string glyphs;
        int red;
    };
    // The two html cases differ in which comes first, the variable or the field. The plain case
    // shows the same string letter for letter, tags included, in the field's own colour.
    for (const Case& c :
         { Case{ true, false, "ab", 255 }, Case{ true, true, "ab", 255 }, Case{ false, false, markup, 0 } }) {
        SCOPED_TRACE(std::string(c.html ? "html" : "plain") + (c.existing ? ", existing variable" : ""));
        // Wide enough for the whole markup on one line, as the test expects a single record even
        // when the tags are shown as text.
        tags::EditTextDefinition def = field_def(100000);
        def.readOnly = true;
        def.html = c.html;
        def.hasColor = true;
        // Black to begin with, so a red of 255 can come only from the markup.
        def.color = { 0, 0, 0, 255 };
        def.variableName = "credits";
        // The callback writes its tags ahead of the field's. Closing a frame here moves the field
        // to the second one, after the script has set the variable.
        edit_text_character* f = load(def, [&](packkit::SwfWriter& w) {
            if (!c.existing)
                return;
            packkit::ActionAssembler script;
            tags::doAction(w, script.pushString("credits").pushString(markup).setVariable().end().bytes());
            w.showFrame().frame({ 0, 400, 0, 400 }, 30 << 8, 2);
        });
        if (!c.existing)
            root_clip()->set_member("credits", as_value(markup.c_str()));
        // The first advance runs the first frame, the second goes on to the next.
        m_root->advance(1.0f, false);
        m_root->advance(1.0f, false);
        // Looked up again, since in the case with a script the field is placed only by the second
        // frame.
        f = field("field");
        ASSERT_TRUE(f != nullptr);
        ASSERT_EQ(1, f->get_records().size());
        std::string glyphs;
        for (const swfplayer::glyph& g : f->get_records()[0].glyphs)
            glyphs += char(g.code);
        EXPECT_EQ(c.glyphs, glyphs);
        EXPECT_EQ(c.red, f->get_records()[0].color.m_r);
        EXPECT_EQ(markup, member(root_clip(), "credits")) << "the variable keeps the markup";
    }
}

TEST_F(TextFieldScriptTest, FocusCallsItsHandlersAndListensToKeys)
{
    static std::vector<std::string> s_heard;
    s_heard.clear();
    edit_text_character* f = load(field_def());
    f->set_member("text", as_value("assigned"));
    f->set_member("onSetFocus", as_value([](const swfplayer::fn_call& fn) {
                      s_heard.push_back(std::string("set ") + fn.arg(0).to_string());
                  }));
    f->set_member("onKillFocus", as_value([](const swfplayer::fn_call&) { s_heard.push_back("kill"); }));

    focus(f);
    // The second event must change nothing: the handler is heard once and the field is listed once
    // among the key listeners.
    focus(f);
    EXPECT_EQ(f, m_root->get_active_entity());
    EXPECT_EQ(1, m_root->get_keypress_listeners().size());
    // Typed at the end of the text, where the cursor stands after the focus.
    key(f, 'z');
    EXPECT_EQ("assignedz", member(f, "text")) << "typing shows, not the assignment";
    // Taking the active entity away is what ends the focus: it calls onKillFocus and removes the
    // field from the key listeners.
    m_root->set_active_entity(nullptr);
    EXPECT_FALSE(f->has_focus());
    EXPECT_EQ(0, m_root->get_keypress_listeners().size());
    EXPECT_EQ((std::vector<std::string>{ "set undefined", "kill" }), s_heard);

    tags::EditTextDefinition read_only = field_def();
    read_only.readOnly = true;
    f = load(read_only);
    // A read-only field refuses the event, so it never becomes the target of typing.
    EXPECT_FALSE(f->on_event(event_id(event_id::SETFOCUS)));
    EXPECT_FALSE(f->has_focus());
    EXPECT_FALSE(f->can_handle_mouse_event());
}

TEST_F(TextFieldScriptTest, KeysEditAndMoveByCharacter)
{
    const char* const text = "a\xC3\xA9\xE6\x97\xA5"; // a, e-acute, the sun
    // The cursor counts characters and starts at the end, 3. Codes 37 and 39 step back and
    // forward, 8 removes the character before the cursor and 46 the one after it. 36, 34 and 38 go
    // to the start; 33, 35 and 40 go to the end. For { 37, 8 } the cursor moves to 2, the two
    // bytes of e-acute go, and it ends at 1. Steps and deletions past either end do nothing, and
    // 13 inserts a carriage return.
    const struct
    {
        std::vector<int> keys;
        const char* expected;
        int cursor;
    } cases[] = {
        { { 8 }, "a\xC3\xA9", 2 },
        { { 37, 8 }, "a\xE6\x97\xA5", 1 },
        { { 36, 46 }, "\xC3\xA9\xE6\x97\xA5", 0 },
        { { 46 }, text, 3 },
        { { 37, 37, 37, 37, 8 }, text, 0 },
        { { 36, 39, 39, 39, 39 }, text, 3 },
        { { 36, 33 }, text, 3 },
        { { 36, 35 }, text, 3 },
        { { 36, 40 }, text, 3 },
        { { 34 }, text, 0 },
        { { 38 }, text, 0 },
        { { 37, 'x' }, "a\xC3\xA9x\xE6\x97\xA5", 3 },
        { { 36, 13 }, "\ra\xC3\xA9\xE6\x97\xA5", 1 },
    };
    for (const auto& c : cases) {
        // A new field for each case, so neither the text nor the cursor is left over from the one
        // before.
        edit_text_character* f = load(field_def());
        f->set_text(text, false);
        focus(f);
        for (int k : c.keys)
            key(f, k);
        EXPECT_EQ(std::string(c.expected), f->get_text().c_str()) << c.keys.size() << " keys from " << c.keys[0];
        EXPECT_EQ(c.cursor, f->get_cursor()) << c.keys.size() << " keys from " << c.keys[0];
    }

    // The caret stands after the characters before it, whatever their bytes.
    edit_text_character* f = load(field_def());
    f->set_text(text, false);
    focus(f);
    key(f, 37);
    EXPECT_EQ(310 + 512 + 100, f->get_x_cursor()) << "a, the missing e-acute's half em, the leading";
}

TEST_F(TextFieldScriptTest, TextFormatCarriesAFormatBetweenScriptAndField)
{
    as_value made = text_format({ as_value("Arial"), as_value(14) });
    ASSERT_TRUE(made.to_object() && made.to_object()->is(swfplayer::AS_TEXTFORMAT));
    EXPECT_EQ((std::vector<std::string>{ "font=Arial", "size=14" }), members(made.to_object()));
    // One argument more than the constructor has names for. The stack is filled by hand because
    // call() takes an initializer list, which cannot be made from a vector.
    std::vector<as_value> many(14, as_value(1));
    swfplayer::as_environment env(player());
    for (const as_value& v : many)
        env.push(v);
    as_value fourteen;
    swfplayer::as_global_textformat_ctor(
        swfplayer::fn_call(&fourteen, nullptr, nullptr, &env, 14, env.get_top_index()));
    EXPECT_EQ(13, fourteen.to_object()->get_members().size()) << "the fourteenth has no name";

    tags::EditTextDefinition def = field_def();
    def.textHeight = 240;
    // The export gives font 1 a name that differs from its own, SampleSans, so the checks below
    // can tell a lookup by exported name from one by font name.
    edit_text_character* f = load(def, [](packkit::SwfWriter& w) { tags::exportAssets(w, { { 1, "Exported" } }); });
    swfplayer::font* own = f->get_font();
    // The size is in points, 240 / 20 = 12. The colour is a signed 32-bit number with alpha on
    // top: -16777216 is FF000000, opaque black.
    EXPECT_EQ((std::vector<std::string>{ "align=left", "bold=false", "color=-16777216", "font=SampleSans", "indent=0",
                                         "italic=false", "leading=0", "leftMargin=0", "rightMargin=0", "size=12" }),
              members(call(swfplayer::get_textformat, f, {}).to_object()));
    EXPECT_TRUE(call(swfplayer::get_textformat, root_clip(), {}).is_undefined()) << "no field, no format";

    // An undefined argument sets no member, so the font stays and only the height changes, to 20 *
    // 20 = 400.
    call(swfplayer::set_textformat, f, { text_format({ as_value(), as_value(20) }) });
    EXPECT_EQ(400, f->get_text_height());
    EXPECT_EQ(own, f->get_font());
    call(swfplayer::set_textformat, f, { text_format({ as_value(), as_value(30) }), as_value(0) });
    EXPECT_EQ(400, f->get_text_height()) << "two arguments change nothing";

    // Members are set singly on an empty format, and only these are applied to the field.
    as_value bold = text_format({});
    bold.to_object()->set_member("bold", as_value(true));
    // As a signed number this is FF0000FF, opaque blue.
    bold.to_object()->set_member("color", as_value(-16776961));
    bold.to_object()->set_member("align", as_value("right"));
    call(swfplayer::set_textformat, f, { bold });
    EXPECT_NE(own, f->get_font()) << "SampleSans is not exported under its name";
    EXPECT_TRUE(f->get_font()->is_bold());
    EXPECT_EQ(std::string("SampleSans"), f->get_font()->get_name().c_str());
    // The bold style went to a new font of the same name; other text drawn with the movie's font
    // must not change with it.
    EXPECT_FALSE(own->is_bold());
    EXPECT_EQ(255, f->get_color().m_b);
    EXPECT_EQ(1, f->get_alignment());

    // This name is found among the exports, so the field returns to the movie's font. The format
    // says nothing about bold: that is carried over from the field's current font.
    call(swfplayer::set_textformat, f, { text_format({ as_value("Exported") }) });
    EXPECT_EQ(own, f->get_font()) << "the exported font, restyled in place";
    EXPECT_TRUE(own->is_bold());
    EXPECT_EQ(std::string("Exported"), own->get_name().c_str());

    // Font 9 does not exist, so the field has none, and the format read from it must leave out
    // font, bold and italic.
    def.fontId = 9;
    f = load(def);
    ASSERT_EQ(nullptr, f->get_font());
    EXPECT_EQ((std::vector<std::string>{ "align=left", "color=-16777216", "indent=0", "leading=0", "leftMargin=0",
                                         "rightMargin=0", "size=12" }),
              members(call(swfplayer::get_textformat, f, {}).to_object()))
        << "no font members without a font";
}

TEST_F(TextFieldScriptTest, TheGlobalConstructorMakesAFieldOfNoSize)
{
    as_value made = call(swfplayer::as_global_textfield_ctor, nullptr, {});
    ASSERT_TRUE(made.to_object() && made.to_object()->is(swfplayer::EDIT_TEXT_CHARACTER));
    // The cast relies on the type check above, which ends the test if the object is something
    // else.
    auto* f = static_cast<edit_text_character*>(made.to_object());
    f->set_member("text", as_value("ab"));
    // Each line is 240 twips high, so the letters land at 240 and 480, below an empty first line
    // at 0.
    EXPECT_EQ((std::vector<std::string>{ " 0,0", "a 0,240", "b 0,480" }), records(f))
        << "every glyph passes the end of a line of no width";
}

TEST_F(TextFieldScriptTest, ATrueTypeFontLaysOutByItsOwnAdvances)
{
    // The font file is linked and the glyph provider installed before the field is loaded and its
    // text laid out.
    link_font("SampleSans.ttf");
    install_provider(256, 256);
    edit_text_character* f = load(field_def());
    f->set_text("a", false);
    // The same glyph rendered on its own at 51 pixels, as the reference for the advance.
    const swffonts::RenderedGlyph dejavu = swffonts::render_dejavu('a', 51);
    ASSERT_EQ(1, f->get_records().size());
    const swfplayer::glyph& a = f->get_records()[0].glyphs[0];
    // An image shows that the glyph came from the provider and not from the movie's shapes.
    EXPECT_NE(nullptr, a.image.get_ptr());
    // horiAdvance is in 64ths of a pixel at 51 pixels to the em, while the field uses 1024 units
    // to the em: 1024 / 64 = 16, divided by 51. An advance of a full em, 51 * 64 = 3264, would
    // give 1024.
    EXPECT_FLOAT_EQ(dejavu.metrics.horiAdvance * 16.0f / 51, a.advance);
}

} // namespace
