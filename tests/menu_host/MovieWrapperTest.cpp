// The movie wrapper: finding characters by path, the working directory a
// load sets, calls into scripts and the commands that come back, text,
// positions and animations, glyph preloading and clearing, the library's
// set-up and shut-down, and what a wrapper without a movie does.

#include "MenuHostTestSupport.h"

#include "support/DejaVuFonts.h"
#include "support/StreamCapture.h"

#include "packkit/SwfAssetTags.h"
#include "packkit/SwfEditTextTags.h"
#include "packkit/SwfFilters.h"
#include "packkit/SwfFontTags.h"
#include "swfplayer/as_value.h"
#include "swfplayer/builtin_method_map.h"
#include "swfplayer/edit_text_character.h"
#include "swfplayer/filter.h"
#include "swfplayer/font.h"
#include "swfplayer/glyph_provider.h"
#include "swfplayer/glyph_texture_cache.h"
#include "swfplayer/log.h"
#include "swfplayer/player_context.h"
#include "swfplayer/render.h"
#include "swfplayer/sprite_instance.h"
#include "swfplayer/tag_loaders.h"

#include <cmath>
#include <filesystem>

namespace {

using namespace menuhost;
using swfplayer::character;

// The name holds no dot, so a path made of it is a single segment, and at 300 characters it is
// longer than a one-byte length could count.
const std::string kLongName(300, 'x');

// menu2 { btn_ok }, menu { inner { btn_ok }, btn_ok }, and a button whose
// name is 300 bytes long.
std::vector<uint8_t> NestedMovie()
{
    // Each character is defined before the sprite that places it: the square, the button around
    // it, then 10 (inner), 11 (menu) and 12 (menu2). The tests reach children by the depths given
    // here, so a changed depth also changes what childOf returns in the path test.
    packkit::SwfWriter w;
    square(w, SQUARE, kSide);
    packkit::SwfWriter button;
    tags::placeObject2(button, tags::place(SQUARE, 1), kVersion);
    tags::defineSprite(w, BUTTON, 1, button.showFrame().end());
    packkit::SwfWriter inner;
    tags::placeObject2(inner, tags::place(BUTTON, 1, "btn_ok"), kVersion);
    tags::defineSprite(w, 10, 1, inner.showFrame().end());
    packkit::SwfWriter menu;
    tags::placeObject2(menu, tags::place(10, 1, "inner"), kVersion);
    tags::placeObject2(menu, tags::place(BUTTON, 2, "btn_ok"), kVersion);
    tags::defineSprite(w, 11, 1, menu.showFrame().end());
    packkit::SwfWriter menu2;
    tags::placeObject2(menu2, tags::place(BUTTON, 1, "btn_ok"), kVersion);
    tags::defineSprite(w, 12, 1, menu2.showFrame().end());
    // "menu2" takes the lower depth and begins with the whole of "menu", so a search that settled
    // for the first partial match in depth order would stop at the wrong clip.
    tags::placeObject2(w, tags::place(12, 1, "menu2"), kVersion);
    tags::placeObject2(w, tags::place(11, 2, "menu"), kVersion);
    tags::placeObject2(w, tags::place(BUTTON, 3, kLongName), kVersion);
    w.showFrame();
    // The frame is given in twips, 20 to the pixel: 9600 x 6400 is 480 x 320 pixels. The rate is
    // 8.8 fixed point, so 30 << 8 means 30 frames a second.
    w.frame({ 0, 9600, 0, 6400 }, 30 << 8, 1);
    return w.end().finish(kVersion, false);
}

constexpr uint16_t kFont = 20;

// A clip "panel" holding the text field "label" ("Hello"), whose method
// "describe" sends "this" with the name of its this; a root field "title"
// ("World") in the font "DejaVuSans" at 20 pixels with a glow of 4 pixels.
std::vector<uint8_t> TextMovie()
{
    packkit::SwfWriter w;
    packkit::swftags::FontDefinition font;
    font.name = "DejaVuSans";
    // Without glyphs of its own the font is only a name, and its outlines have to come from a font
    // file. That is why the tests that count glyphs link DejaVuSans.ttf into the folder.
    font.glyphs.clear();
    packkit::swftags::defineFont2(w, 48, kFont, font);
    packkit::swftags::EditTextDefinition label;
    label.hasText = true;
    label.initialText = "Hello";
    packkit::swftags::defineEditText(w, 1, label);
    packkit::SwfWriter panel;
    tags::placeObject2(panel, tags::place(1, 1, "label"), kVersion);
    tags::defineSprite(w, 2, 1, panel.showFrame().end());
    tags::placeObject2(w, tags::place(2, 1, "panel"), kVersion);
    packkit::swftags::EditTextDefinition title;
    title.fontId = kFont;
    // Text height is in twips too: 400 / 20 gives the 20 pixels.
    title.textHeight = 400;
    title.hasText = true;
    title.initialText = "World";
    // The field is bound to the root variable "heading", through which a test later reads back the
    // text that was set on the field.
    title.variableName = "heading";
    packkit::swftags::defineEditText(w, 3, title);
    tags::Placement glowing = tags::place(3, 2, "title");
    packkit::SwfWriter glow;
    packkit::swftags::glowFilter(glow, packkit::swftags::FilterColor{ 255, 150, 30, 255 }, 4, 4,
                                 packkit::swftags::FilterStrength{ 0, 1 });
    glowing.filterCount = 1;
    glowing.filterBytes = glow.bytes();
    // Tag 70 is PlaceObject3, the placement tag that can carry a filter list; the plain
    // PlaceObject2 tag has no room for the glow.
    tags::placeObject2(w, glowing, kVersion, 70);
    A code;
    // The clip, the member name and then the function are pushed in the order SET_MEMBER takes
    // them. A function defined with an empty name is left on the stack as a value instead of being
    // stored in a variable.
    code.pushString("panel").getVariable().pushString("describe").defineFunction("", {});
    code.pushString("FSCommand:this").pushString("this").getVariable().pushString("_name").action(A::GET_MEMBER);
    // The body ends with endFunction, so SET_MEMBER runs with the frame's actions and stores the
    // function as panel.describe. Inside the body it would run only when the method was called,
    // and the method would never have been set.
    code.getUrl2().endFunction().action(A::SET_MEMBER);
    tags::doAction(w, code.end().bytes());
    w.showFrame();
    w.frame({ 0, 9600, 0, 6400 }, 30 << 8, 1);
    return w.end().finish(kVersion, false);
}

class MovieWrapperTest : public MenuHostTest
{
protected:
    // The atlas belongs to the default context and is shared by the movies loaded on it. Its count
    // is therefore compared with one taken earlier, or read after the atlas was emptied.
    swfplayer::glyph_texture_cache* atlas() { return RenderFX::GetDefaultContext()->get_glyph_provider()->get_atlas(); }
    void linkDejaVu()
    {
        // This form of create_symlink throws when the link already exists, so a test calls it
        // once, and before anything asks for the font.
        std::filesystem::create_symlink(std::string(testsupport::DEJAVU_FOLDER) + "DejaVuSans.ttf",
                                        folder.file("DejaVuSans.ttf"));
    }
    swfplayer::edit_text_character* field(const char* path)
    {
        // The type is checked before the cast, so a path to a clip or to nothing gives null.
        // Callers that use the result directly rely on the path naming a text field in the loaded
        // movie.
        character* ch = fx->Find(path);
        return ch && ch->is(swfplayer::EDIT_TEXT_CHARACTER) ? static_cast<swfplayer::edit_text_character*>(ch)
                                                            : nullptr;
    }
};

TEST_F(MovieWrapperTest, FindTakesTheShallowestExactNameOfEachSegment)
{
    load("nested.swf", NestedMovie());
    character* root = fx->GetRootMovie();
    character* menu = nullptr;
    character* menu2 = nullptr;
    // The expected clips are picked out by exact name from the looser FindCharacters search, so
    // that Find is not checked against its own answers. Both "menu" and "menu2" have to turn up in
    // this one search.
    for (character* ch : fx->FindCharacters(root, "menu", 0)) {
        if (ch->get_name() == "menu")
            menu = ch;
        if (ch->get_name() == "menu2")
            menu2 = ch;
    }
    ASSERT_TRUE(menu && menu2);
    // Children are taken straight from the display list by depth, which involves no names at all.
    // The parent has to be a sprite, since the cast does not check it.
    const auto childOf = [](character* parent, int depth) {
        auto* clip = static_cast<swfplayer::sprite_instance*>(parent);
        return clip->get_display_list().get_character_at_depth(depth);
    };
    character* inner = childOf(menu, 1);
    // "menu" holds two buttons called btn_ok: its own at depth 2, and a deeper one inside "inner".
    // "menu.btn_ok" has to give the first. "inner.btn_ok" shows that the first segment may lie
    // below the top level.
    const struct
    {
        const char* path;
        character* expected;
    } cases[] = {
        { "menu", menu },
        { "menu.btn_ok", childOf(menu, 2) },
        { "menu2.btn_ok", childOf(menu2, 1) },
        { "inner.btn_ok", childOf(inner, 1) },
        { "menu.inner.btn_ok", childOf(inner, 1) },
        { kLongName.c_str(), childOf(root, 3) },
        { "missing", nullptr },
        { "menu.missing", nullptr },
        { nullptr, nullptr },
        { "/menu/btn_ok", childOf(menu, 2) },
        { "_root", root },
    };
    for (const auto& c : cases)
        EXPECT_EQ(fx->Find(c.path), c.expected) << (c.path ? c.path : "null");
    // Segments are names: an empty one finds nothing, and a slash path is a
    // script target, which only the search by path alone tries.
    for (const char* path : { "menu.", "", ".menu", "/menu/btn_ok" })
        EXPECT_EQ(fx->Find(path, root), nullptr) << path;
    // Not under the context: found from the root movie.
    fx->SetContext(menu2);
    EXPECT_EQ(fx->Find("menu.btn_ok"), childOf(menu, 2));
    // "menu" has a btn_ok as well, at the same level, so the result shows that the context is
    // searched before the root movie.
    EXPECT_EQ(fx->Find("btn_ok"), childOf(menu2, 1));
}

TEST_F(MovieWrapperTest, AContextThatLeftTheMovieIsForgotten)
{
    load("nested.swf", NestedMovie());
    {
        // The smart pointer keeps the clip alive while it is made the context and then removed
        // from the stage. When the block ends this reference is gone, and the calls that follow
        // must not depend on the clip still existing.
        const swfplayer::smart_ptr<character> menu2 = fx->Find("menu2");
        fx->SetContext(menu2.get_ptr());
        fx->GetRootMovie()->remove_display_object(menu2.get_ptr());
    }
    RecordingListener quiet;
    fx->SetEventListener(&quiet);
    // With its context off the stage the touch has no clip to work in and reports no event, while
    // the path search below still succeeds from the root movie.
    touch(0, 10, 10, 1);
    EXPECT_TRUE(quiet.log.empty());
    EXPECT_NE(fx->Find("menu.btn_ok"), nullptr);
}

// A clip is shown while it hangs on the stage with itself and every parent
// visible; hiding a parent hides only its own subtree.
TEST_F(MovieWrapperTest, AClipIsShownOnTheStageWithEveryParentVisible)
{
    load("nested.swf", NestedMovie());
    character* inner = fx->Find("menu.inner");
    character* innerButton = fx->Find("menu.inner.btn_ok");
    character* menuButton = fx->Find("menu.btn_ok");
    ASSERT_TRUE(inner && innerButton && menuButton);
    EXPECT_TRUE(RenderFX::IsShown(innerButton));
    EXPECT_FALSE(RenderFX::IsShown(nullptr));
    inner->set_visible(false);
    EXPECT_FALSE(RenderFX::IsShown(innerButton)) << "its parent is hidden";
    EXPECT_FALSE(RenderFX::IsShown(inner));
    EXPECT_TRUE(RenderFX::IsShown(menuButton)) << "the hidden parent's sibling";
    // The parent is shown again before the button is hidden, so the next answer depends on the
    // button's own flag alone.
    inner->set_visible(true);
    innerButton->set_visible(false);
    EXPECT_FALSE(RenderFX::IsShown(innerButton));
    EXPECT_TRUE(RenderFX::IsShown(inner));

    // Holding menu2 keeps its subtree alive after the removal, so removedButton still points at a
    // character. Nothing was hidden here: the false answer can only come from the broken link to
    // the stage.
    const swfplayer::smart_ptr<character> menu2 = fx->Find("menu2");
    character* removedButton = fx->Find("menu2.btn_ok");
    ASSERT_TRUE(removedButton);
    fx->GetRootMovie()->remove_display_object(menu2.get_ptr());
    EXPECT_FALSE(RenderFX::IsShown(removedButton)) << "off the stage, though visible";
}

TEST_F(MovieWrapperTest, ALoadSetsTheWorkingDirectoryOfItsPath)
{
    const std::vector<uint8_t> bytes = NestedMovie();
    // The directory keeps its last separator and the spelling of the path, with either kind of
    // slash. The bare name comes right after "menus/", so it also shows that an earlier load's
    // directory is not carried over.
    const struct
    {
        const char* path;
        const char* workdir;
    } cases[] = { { "menus/main.swf", "menus/" }, { "main.swf", "" }, { "a\\b\\main.swf", "a\\b\\" } };
    for (const auto& c : cases) {
        load(c.path, bytes);
        EXPECT_STREQ(fx->GetPlayer()->get_workdir(), c.workdir) << c.path;
    }
}

TEST_F(MovieWrapperTest, ScriptMethodsRunWithTheCharacterAsThis)
{
    load("text.swf", TextMovie());
    // A text field runs its parent clip's method.
    EXPECT_TRUE(fx->InvokeASCallback("panel.label", "describe", nullptr, 0));
    EXPECT_TRUE(fx->InvokeASCallback("panel", "describe", nullptr, 0));
    // The result tells whether a character was found to call on, not whether the method exists: an
    // unknown method gives true and leaves no line in the log, while a missing or null character
    // gives false.
    EXPECT_TRUE(fx->InvokeASCallback("panel", "no_such_method", nullptr, 0));
    EXPECT_FALSE(fx->InvokeASCallback("missing", "describe", nullptr, 0));
    EXPECT_FALSE(fx->InvokeASCallback(static_cast<character*>(nullptr), "describe", nullptr, 0));
    // The first line reads "label" although the method is defined on the panel. The method is
    // looked up on the parent, yet runs with the text field as its this.
    EXPECT_EQ(listener.log, (std::vector<std::string>{ "script this label", "script this panel" }));
}

TEST_F(MovieWrapperTest, AMovieCommandReachesTheListenerOfItsWrapper)
{
    load("buttons.swf", ButtonsMovie());
    VLRenderFX other;
    RecordingListener otherListener;
    // The second wrapper plays the file that load has already written, so both movies have the
    // same scripts and names. Only the wrapper a command started from can tell them apart.
    ASSERT_TRUE(other.Load("buttons.swf", nullptr));
    other.SetEventListener(&otherListener);
    EXPECT_TRUE(fx->InvokeASCallback("_root", "go", nullptr, 0));
    EXPECT_EQ(listener.log, (std::vector<std::string>{ "script play now" }));
    EXPECT_TRUE(otherListener.log.empty());
}

TEST_F(MovieWrapperTest, SetPositionMovesTheClipAndKeepsItsScaleAndRotation)
{
    load("buttons.swf", ButtonsMovie());
    character* clip = fx->Find("btn_play");
    swfplayer::matrix m;
    m.set_scale_rotation(2.0f, 2.0f, 0.5f);
    clip->set_matrix(m);
    fx->SetPosition(clip, 10, 5);
    const swfplayer::matrix& placed = clip->get_matrix();
    // SetPosition takes pixels and the matrix holds twips: 10 * 20 = 200 across and 5 * 20 = 100
    // down. Only the translation column may change, so the scale of 2 and the rotation of 0.5 are
    // read back afterwards.
    EXPECT_FLOAT_EQ(placed.m_[0][2], 200.0f);
    EXPECT_FLOAT_EQ(placed.m_[1][2], 100.0f);
    EXPECT_NEAR(placed.get_x_scale(), 2.0f, 1e-5);
    EXPECT_NEAR(placed.get_y_scale(), 2.0f, 1e-5);
    EXPECT_NEAR(placed.get_rotation(), 0.5f, 1e-5);
    // The world matrix has to follow at once, without an update or a draw in between.
    EXPECT_FLOAT_EQ(clip->get_world_matrix().m_[0][2], 200.0f);
    // There is no result to check for a null clip; the call only has to return.
    fx->SetPosition(nullptr, 1, 1);
}

TEST_F(MovieWrapperTest, TextAndAnimationsReachOnlyWhatTakesThem)
{
    load("text.swf", TextMovie());
    fx->SetText(fx->Find("title"), "<b>Hi</b>", true);
    // The field gives back the text as it was set, markup included; is_html tells that it is read
    // as HTML.
    EXPECT_STREQ(field("title")->get_text().c_str(), "<b>Hi</b>");
    EXPECT_TRUE(field("title")->is_html());
    // A clip that is no text field, and null, are both passed over without an error.
    fx->SetText(fx->Find("panel"), "ignored", false);
    fx->SetText(nullptr, "ignored", false);
    load("buttons.swf", ButtonsMovie());
    auto* anim = static_cast<swfplayer::sprite_instance*>(fx->Find("btn_anim"));
    // An unknown label has to leave the clip as it was. This is checked first, while the clip is
    // still stopped, because the call that succeeds sets it playing.
    EXPECT_FALSE(fx->PlayAnim(anim, "no_such_label", 0));
    EXPECT_EQ(anim->get_play_state(), character::STOP);
    EXPECT_TRUE(fx->PlayAnim(anim, "released", 0));
    EXPECT_EQ(anim->get_current_frame(), 1);
    EXPECT_EQ(anim->get_play_state(), character::PLAY);
    EXPECT_FALSE(fx->PlayAnim(nullptr, "released", 0));
}

TEST_F(MovieWrapperTest, PreloadingPutsEachGlyphIntoTheAtlasOncePerFilter)
{
    linkDejaVu();
    load("text.swf", TextMovie());
    // The count is taken after the load, so whatever the movie itself put into the atlas does not
    // enter the sums below.
    const int before = atlas()->get_used_count();
    EXPECT_EQ(fx->PreloadGlyphs("", "DejaVuSans", 20, false, false, nullptr), 0);
    EXPECT_EQ(atlas()->get_used_count(), before);
    swfplayer::filter glow;
    glow.type = swfplayer::filter::GLOW;
    glow.blur_x = 3;
    glow.blur_y = 5;
    EXPECT_EQ(fx->PreloadGlyphs("AB", "DejaVuSans", 20, false, false, &glow), 2);
    EXPECT_EQ(atlas()->get_used_count(), before + 2);
    // The filter is part of what identifies a region: the same two letters without the glow take
    // two more, which makes before + 4.
    EXPECT_EQ(fx->PreloadGlyphs("AB", "DejaVuSans", 20, false, false, nullptr), 2);
    EXPECT_EQ(atlas()->get_used_count(), before + 4);
    // Again: nothing new.
    EXPECT_EQ(fx->PreloadGlyphs("BA", "DejaVuSans", 20, false, false, &glow), 2);
    EXPECT_EQ(atlas()->get_used_count(), before + 4);
}

TEST_F(MovieWrapperTest, PreloadingAMovieTakesTwoRegionsPerGlyphOfAGlowingField)
{
    linkDejaVu();
    load("text.swf", TextMovie());
    const int before = atlas()->get_used_count();
    EXPECT_TRUE(fx->PreloadGlyphs(nullptr));
    // "World", glowing and plain; "Hello" has no device font and needs no
    // atlas.
    EXPECT_EQ(atlas()->get_used_count(), before + 10);
}

// An HTML field preloads the characters it shows, not those of its tags:
// each text takes the atlas regions of "Wo" alone, glowing and plain.
TEST_F(MovieWrapperTest, PreloadingAnHtmlFieldTakesItsTextWithoutTheMarkup)
{
    linkDejaVu();
    load("text.swf", TextMovie());
    // The last text ends inside a tag that is never closed. What follows its "<" counts as markup
    // too, so only "Wo" is left to preload.
    const struct
    {
        const char* text;
        bool html;
    } cases[] = {
        { "Wo", false },
        { "<font color=\"#FFFF00\">Wo</font>", true },
        { "<p align=\"right\"><b>W</b>o</p>", true },
        { "Wo<font face=\"unfinished", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fx->SetText(fx->Find("title"), c.text, c.html);
        // Emptying the atlas after the text is set makes the count absolute: W and o, two regions
        // each, give 4 for every case. Without it, regions from the case before would be counted
        // or would hide missing ones.
        RenderFX::ClearGlyphTextureCaches(nullptr);
        EXPECT_TRUE(fx->PreloadGlyphs(nullptr));
        EXPECT_EQ(atlas()->get_used_count(), 4);
    }
}

TEST_F(MovieWrapperTest, ClearingFontsLaysEveryTextOutAgainAndEmptiesTheAtlas)
{
    linkDejaVu();
    load("text.swf", TextMovie());
    fx->SetText(fx->Find("title"), "<b>Wo</b>", true);
    VLRenderFX other;
    ASSERT_TRUE(other.Load("text.swf", nullptr));
    auto* otherTitle = static_cast<swfplayer::edit_text_character*>(other.Find("title"));
    fx->PreloadGlyphs(nullptr);
    ASSERT_GT(atlas()->get_used_count(), 0);
    // Both counts are taken after the text was set and the glyphs preloaded, so the one layout
    // added later belongs to ClearFonts alone.
    const int layouts = field("title")->get_layout_count();
    const int otherLayouts = otherTitle->get_layout_count();
    RenderFX::ClearFonts(nullptr);
    EXPECT_EQ(atlas()->get_used_count(), 0);
    EXPECT_EQ(otherTitle->get_layout_count(), otherLayouts + 1) << "every movie of the context, each field once";
    // Texts and their variables stay, laid out again as they were set.
    EXPECT_STREQ(field("title")->get_text().c_str(), "<b>Wo</b>");
    EXPECT_STREQ(field("panel.label")->get_text().c_str(), "Hello");
    swfplayer::as_value heading;
    ASSERT_TRUE(fx->GetRootMovie()->get_member("heading", &heading));
    EXPECT_STREQ(heading.to_tu_string().c_str(), "<b>Wo</b>");
    EXPECT_EQ(field("title")->get_layout_count(), layouts + 1);
    // The whole text has one style and so forms one record. Its bold font shows that the text was
    // laid out as HTML again; as plain text it would not be bold.
    ASSERT_EQ(field("title")->get_records().size(), 1);
    EXPECT_TRUE(field("title")->get_records()[0].font->is_bold());
    // The fonts open again on demand.
    EXPECT_TRUE(fx->PreloadGlyphs(nullptr));
    // ClearFonts forgets the opened fonts but not how to find them: the next preload opens the
    // linked file again and fills the atlas from nothing.
    EXPECT_GT(atlas()->get_used_count(), 0);
    RenderFX::ClearGlyphTextureCaches(nullptr);
    EXPECT_EQ(atlas()->get_used_count(), 0);
}

TEST_F(MovieWrapperTest, TheLibrarySetsUpOnceAndAgainAfterFinalize)
{
    swfplayer::player_context* first = RenderFX::GetDefaultContext();
    RenderFX::InitializationParameters other;
    other.driver = &driver;
    // A second Initialize without a Finalize between them changes nothing: the default context
    // stays the same object.
    RenderFX::Initialize(other);
    EXPECT_EQ(RenderFX::GetDefaultContext(), first);
    RenderFX::Finalize();
    EXPECT_FALSE(RenderFX::IsInitialized());
    EXPECT_EQ(swfplayer::get_render_handler(), nullptr);
    // Finalize has to empty the table of built-in methods as well as drop the renderer, and the
    // next Initialize fills it anew.
    EXPECT_EQ(swfplayer::get_builtin_count(swfplayer::BUILTIN_SPRITE_METHOD), 0);
    RenderFX::Initialize(other);
    EXPECT_TRUE(RenderFX::IsInitialized());
    EXPECT_NE(swfplayer::get_render_handler(), nullptr);
    EXPECT_GT(swfplayer::get_builtin_count(swfplayer::BUILTIN_SPRITE_METHOD), 0);
    load("buttons.swf", ButtonsMovie());
    // Running a script and receiving its command shows that the library works after the restart,
    // beyond its pointers being set.
    EXPECT_TRUE(fx->InvokeASCallback("_root", "go", nullptr, 0));
    EXPECT_EQ(listener.log, (std::vector<std::string>{ "script play now" }));
}

// The player's verbose-parse switch is off, so the library installs no log
// callback: the player's messages, a script's trace among them, print nowhere.
TEST_F(MovieWrapperTest, TheLibraryLeavesThePlayersMessagesDropped)
{
    EXPECT_FALSE(swfplayer::get_verbose_parse());
    // The fixture has the library running already, and Initialize does nothing in that state.
    // Finalizing first makes the call below a real set-up, done while the output is being
    // captured.
    RenderFX::Finalize();
    testsupport::OutputCapture captured;
    RenderFX::InitializationParameters params;
    params.driver = &driver;
    RenderFX::Initialize(params);
    swfplayer::log_error("can't find target %s\n", "_root.menu");
    swfplayer::log_msg("%s\n", "a script's trace");
    EXPECT_EQ(captured.out.take(), "");
    EXPECT_EQ(captured.err.take(), "");
}

TEST_F(MovieWrapperTest, AWrapperTakesItsOwnContextAlongHoweverItGoes)
{
    const std::vector<uint8_t> bytes = ButtonsMovie();
    folder.write("buttons.swf", std::string(bytes.begin(), bytes.end()));
    RenderFX::InitializationParameters params;
    // The wrapper goes in two ways: destroyed with its movie still loaded, or unloaded first and
    // destroyed afterwards.
    for (bool throughUnload : { false, true }) {
        swfplayer::player_context* own = RenderFX::CreateContext(params);
        // The test's own reference keeps the context alive after the wrapper has gone, so that its
        // count can still be read.
        own->add_ref();
        auto wrapper = std::make_unique<VLRenderFX>();
        wrapper->own_context = own;
        ASSERT_TRUE(wrapper->Load("buttons.swf", own));
        EXPECT_EQ(own->get_players().size(), 1);
        if (throughUnload) {
            // Called through a RenderFX pointer, Unload still has to give up the context that
            // VLRenderFX adds, and to clear the pointer to it.
            static_cast<RenderFX*>(wrapper.get())->Unload();
            EXPECT_EQ(wrapper->own_context, nullptr);
        }
        wrapper.reset();
        // One reference is left, the test's own. After an Unload the destructor must not drop the
        // wrapper's reference a second time, which would take the count below 1.
        EXPECT_EQ(own->get_ref_count(), 1) << throughUnload;
        own->drop_ref();
    }
}

TEST_F(MovieWrapperTest, AWrapperWithoutAMovieDoesNothing)
{
    VLRenderFX empty;
    empty.SetEventListener(&listener);
    // The failed load leaves the wrapper as it was, without a movie. The calls that follow have to
    // return quietly, those with a result giving null, false or 0.
    EXPECT_FALSE(empty.Load("missing.swf", nullptr));
    empty.Update(33, false);
    empty.SetViewport(0, 0, 320, 480);
    empty.SetTextBufferingEnabled(true);
    empty.Render();
    empty.UpdateCursor(RenderFX::Cursor{ 10, 10, 0, 1 }, 0);
    empty.SetMember("status", 3);
    EXPECT_EQ(empty.Find("_root"), nullptr);
    EXPECT_EQ(empty.GetFocus(0), nullptr);
    EXPECT_FALSE(empty.InvokeASCallback("_root", "go", nullptr, 0));
    EXPECT_FALSE(empty.RegisterDisplayCallback("_root", nullptr, nullptr));
    EXPECT_EQ(empty.PreloadGlyphs("AB", "DejaVuSans", 20, false, false, nullptr), 0);
    EXPECT_TRUE(listener.log.empty());
}

// A movie of one 4 x 4 lossless bitmap placed in a bitmap fill.
std::vector<uint8_t> BitmapMovie()
{
    packkit::SwfWriter w;
    // Tag 36 is DefineBitsLossless2 and format 5 holds four bytes to the pixel, hence 4 * 4 * 4
    // bytes; 255 in each of them makes every pixel opaque white.
    packkit::swftags::defineBitsLossless(w, 36, 5, 5, 4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
    tags::Shape shape;
    shape.bounds = { 0, 80, 0, 80 };
    // The fill's matrix scales by 20 because shapes are measured in twips: each bitmap pixel
    // covers one screen pixel, and 4 * 20 = 80 fills the bounds exactly.
    shape.fills = { tags::bitmapFill(0x41, 5, tags::Matrix{ 20, 20, 0, 0, 0, 0 }) };
    tags::ShapeRecords records(22, 1, 0);
    records.moveTo(0, 0, 1, -1, -1).lineTo(80, 0).lineTo(0, 80).lineTo(-80, 0).lineTo(0, -80).end();
    tags::defineShape(w, 22, 6, shape, records);
    tags::placeObject2(w, tags::place(6, 1, "picture"), kVersion);
    w.showFrame();
    w.frame({ 0, 9600, 0, 6400 }, 30 << 8, 1);
    return w.end().finish(kVersion, false);
}

TEST_F(MovieWrapperTest, TexturesAreMadeBeforeTheFirstDrawAndUploadedWhenAsked)
{
    load("bitmap.swf", BitmapMovie());
    // Both counts are taken after the load and before any drawing, so the texture added below was
    // not yet made by the load itself.
    const engine::u32 textures = driver.getTextureCount();
    const size_t draws = driver.draws.size();
    RenderFX::ForceTexturesToVRAM(false, nullptr);
    EXPECT_EQ(driver.getTextureCount(), textures + 1);
    EXPECT_EQ(driver.draws.size(), draws);
    // Asked to upload, the call adds one draw that uses the texture, and makes no second texture
    // for the same bitmap.
    RenderFX::ForceTexturesToVRAM(true, nullptr);
    EXPECT_EQ(driver.getTextureCount(), textures + 1);
    EXPECT_EQ(driver.draws.size(), draws + 1);
}

int s_callbacks = 0;

TEST_F(MovieWrapperTest, ADisplayCallbackDrawsWhereItsCharacterDraws)
{
    load("buttons.swf", ButtonsMovie());
    s_callbacks = 0;
    // The lambda captures nothing, so it can serve as a plain function pointer; the counter
    // reaches it through the user argument instead.
    const auto count = [](swfplayer::render_state&, void* user) { ++*static_cast<int*>(user); };
    EXPECT_FALSE(fx->RegisterDisplayCallback("missing", count, &s_callbacks));
    EXPECT_TRUE(fx->RegisterDisplayCallback("btn_a", count, &s_callbacks));
    fx->Render();
    EXPECT_EQ(s_callbacks, 1);
    fx->Find("btn_a")->set_visible(false);
    fx->Render();
    // The count stays at 1: a hidden character is not drawn, and its callback is skipped with it.
    EXPECT_EQ(s_callbacks, 1);
}

TEST_F(MovieWrapperTest, MembersAreWrittenOnTheRootClip)
{
    load("buttons.swf", ButtonsMovie());
    // SetMember writes to whatever root_clip points at, so the test sets it before the first
    // write.
    fx->root_clip = fx->Find("_root");
    fx->SetMember("Score", 42);
    fx->SetMember("name", swfplayer::as_value("Sk8"));
    swfplayer::as_value score;
    swfplayer::as_value name;
    ASSERT_TRUE(fx->root_clip->get_member("score", &score));
    // The member was written as "name" and is read as "NAME": member names in this movie are
    // matched without regard to case.
    ASSERT_TRUE(fx->root_clip->get_member("NAME", &name));
    EXPECT_EQ(score.to_number(), 42);
    EXPECT_STREQ(name.to_string(), "Sk8");
}

} // namespace
