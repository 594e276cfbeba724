// The control and definition tags as movies carry them: the background
// colour reaching the root from any clip, file attributes, the debugger
// tags, exports with the texture loader, imports with the working-directory
// retry, symbol classes, scenes and labels, font names, the tags that reach
// an earlier definition, and the sound tags that leave nothing behind.

#include "support/swfplayer/PlayerTestSupport.h"

#include "swfplayer/bitmap_character_def.h"
#include "swfplayer/font.h"
#include "swfplayer/swfplayer_sound.h"
#include "swfplayer/swfplayer_stream.h"
#include "swfplayer/tag_loaders.h"

using namespace swfplayer;
using namespace swfplayertest;
namespace tags = packkit::swftags;

namespace {

// Builds small movies in memory with a tag writer and checks what the player's definitions hold
// after reading them. Some tests send a whole movie through the file opener, the player's library
// and the tag loop; others open a single tag on a memory stream and call its loader directly on a
// hand-made definition or none. The library keeps one definition per path, so tests that load
// several movies use different paths or a new player. The recorded log lines and s_offered outlast
// a single case, so the tables that check them clear them first.
class ControlTagTest : public PlayerFixture
{
protected:
    // The player's library keeps the returned definition and gives it again for a path it has
    // already read, so a second call with the same path would ignore the new w.
    movie_def_impl* load(const std::string& path, packkit::SwfWriter& w, uint16_t frames = 1)
    {
        m_opener.add(path, movie(w, frames));
        return player()->create_movie(path.c_str());
    }
};

TEST_F(ControlTagTest, BackgroundColourTakesTheRootsAlphaFromTheMovieOrAnyClip)
{
    for (bool in_sprite : { false, true }) {
        SCOPED_TRACE(in_sprite ? "in a sprite" : "in the movie");
        packkit::SwfWriter w;
        packkit::SwfWriter body;
        body.showFrame();
        // The tag carries three colours and no alpha. It follows a showFrame, so it belongs to the
        // second frame and acts only once play has left frame 0.
        tags::setBackgroundColor(body, 10, 20, 30);
        body.showFrame().end();
        tags::defineSprite(w, 2, 2, body);
        tags::placeObject2(w, tags::place(2, 1, "clip"), 8);
        w.showFrame();
        if (!in_sprite)
            tags::setBackgroundColor(w, 10, 20, 30);
        w.showFrame();
        m_opener.add(in_sprite ? "s.swf" : "m.swf", movie(w, 2));
        smart_ptr<root> r = player()->load_file(in_sprite ? "s.swf" : "m.swf");
        ASSERT_NE(nullptr, r);
        // An alpha of 128 is neither empty nor full, so finding it again beside 10, 20, 30 shows
        // that the tag replaced the colours and kept the root's own alpha.
        r->set_background_color(rgba(0, 0, 0, 128));
        // A clip's first advance stays on frame 0.
        r->advance(1.0f, false);
        r->advance(1.0f, false);
        const rgba& c = r->get_background_color();
        EXPECT_EQ(std::vector<int>({ 10, 20, 30, 128 }), std::vector<int>({ c.m_r, c.m_g, c.m_b, c.m_a }));
    }
}

TEST_F(ControlTagTest, FileAttributesSetTheMetadataAndScriptFlags)
{
    // Metadata is bit 0x10 and ActionScript 3 is bit 0x08: 0x18 sets both, while 0xE7 sets the six
    // other bits and so must give neither.
    const struct
    {
        uint8_t flags;
        bool metadata;
        bool as3;
    } cases[] = { { 0x18, true, true }, { 0x10, true, false }, { 0x08, false, true }, { 0xE7, false, false } };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.flags));
        packkit::SwfWriter w;
        tags::fileAttributes(w, c.flags);
        movie_def_impl* m = load("f" + std::to_string(index++) + ".swf", w);
        EXPECT_EQ(c.metadata, m->m_has_metadata);
        EXPECT_EQ(c.as3, m->m_is_as3);
    }
}

TEST_F(ControlTagTest, EnableDebugger2ReadsTwoMoreBytesBeforeItsPassword)
{
    for (int code : { 58, 64 }) {
        packkit::SwfWriter w;
        tags::enableDebugger(w, code, "pw");
        testsupport::MemoryFile file(w.bytes());
        stream in(file.file());
        in.open_tag();
        // The loader gets no movie definition, so it has to read the tag without touching one.
        define_enable_debugger_loader(&in, code, nullptr);
        // The position is 2 bytes of short tag header, 2 more for code 64, and 3 for "pw" with its
        // closing zero: 5 for tag 58, 7 for tag 64.
        EXPECT_EQ(2 + (code == 64 ? 2 : 0) + 3, in.get_position()) << code;
    }
}

// A made-up address that the tests hand over and compare; nothing may be read through it.
engine::video::ITexture* const HOST_TEXTURE = reinterpret_cast<engine::video::ITexture*>(0x1000);
// The callbacks are plain functions with no context argument, so what they were offered is
// collected here.
std::vector<std::string> s_offered;
engine::video::ITexture* answer_texture(const char* name, int width, int height)
{
    s_offered.push_back(std::string(name) + " " + std::to_string(width) + "x" + std::to_string(height));
    return HOST_TEXTURE;
}
// Answering null refuses the texture; the bitmap must then have none, yet still be exported.
engine::video::ITexture* answer_nothing(const char* name, int, int)
{
    s_offered.push_back(name);
    return nullptr;
}

// A 3 x 2 bitmap (1), a sprite (2), a sound (3) and exports of them and of
// an id the movie lacks.
packkit::SwfWriter exporting_movie()
{
    packkit::SwfWriter w;
    tags::defineBitsLossless(w, 36, 1, 5, 3, 2, solid_argb(3, 2, { 255, 9, 9, 9 }));
    tags::defineSprite(w, 2, 1, packkit::SwfWriter().showFrame().end());
    tags::defineSound(w, 3, 3, { 0, 0, 1, 1 });
    // The exports follow the definitions because tags are read in order and an id is looked up
    // when its export is read.
    tags::exportAssets(w, { { 1, "Picture" }, { 2, "clip" }, { 3, "beep" }, { 9, "missing" } });
    w.showFrame();
    return w;
}

TEST_F(ControlTagTest, ExportsOfferOnlyBitmapsToTheTextureLoader)
{
    const struct
    {
        const char* name;
        texture_loader_callback loader;
        engine::video::ITexture* texture;
        std::vector<std::string> offered;
    } cases[] = {
        { "no loader", nullptr, nullptr, {} },
        { "a loader answering null", answer_nothing, nullptr, { "Picture" } },
        { "a loader answering a texture", answer_texture, HOST_TEXTURE, { "Picture 3x2" } },
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s_offered.clear();
        ascore::LogRecorder::lines().clear();
        register_texture_loader_callback(c.loader);
        packkit::SwfWriter w = exporting_movie();
        movie_def_impl* m = load("e" + std::to_string(index++) + ".swf", w);
        EXPECT_EQ(c.offered, s_offered);
        // The cast holds because the fixture's recording renderer made the bitmap. The movie
        // defines one bitmap, so it is at index 0.
        auto* bitmap = static_cast<testsupport::RecordingRenderHandler::Bitmap*>(m->get_bitmap_info(0));
        EXPECT_EQ(c.texture, bitmap->texture());
        // Exported as "Picture" and asked for as "PICTURE": export names are found in any letter
        // case.
        EXPECT_EQ(static_cast<character_def*>(m->get_bitmap_character(1)), m->get_exported_resource("PICTURE"));
        EXPECT_EQ(m->get_character_def(2), m->get_exported_resource("clip"));
        // The movie does define sound 3, but without a sound handler no sample is kept, so its
        // export fails with the same message as id 9, which was never defined.
        EXPECT_EQ(nullptr, m->get_exported_resource("beep"));
        EXPECT_EQ(1, count_logged("export error: don't know how to export resource 'beep'\n"));
        EXPECT_EQ(1, count_logged("export error: don't know how to export resource 'missing'\n"));
    }
}

TEST_F(ControlTagTest, AFontIsExportedBeforeACharacterOfTheSameId)
{
    smart_ptr<movie_def_impl> m = new movie_def_impl(player(), 0, 0);
    font* f = new font(player());
    m->add_font(4, f);
    // Id 4 is now in both dictionaries. A second font object serves as the character, so comparing
    // pointers tells which dictionary the export was taken from.
    m->add_character(4, new font(player()));
    packkit::SwfWriter w;
    tags::exportAssets(w, { { 4, "face" } });
    testsupport::MemoryFile file(w.bytes());
    stream in(file.file());
    in.open_tag();
    export_loader(&in, 56, m.get_ptr());
    EXPECT_EQ(f, m->get_exported_resource("face"));
}

// b.swf exports a sprite as "clip"; the importer takes it as id 5 and places it.
packkit::SwfWriter importing_movie(const std::string& url)
{
    packkit::SwfWriter w;
    // The source exports no "absent", so id 6 must stay undefined without spoiling the import of
    // id 5 from the same tag.
    tags::importAssets(w, url, { { 5, "clip" }, { 6, "absent" } });
    tags::placeObject2(w, tags::place(5, 1, "imported"), 8);
    w.showFrame();
    return w;
}

packkit::SwfWriter exporting_sprite()
{
    packkit::SwfWriter w;
    tags::defineSprite(w, 2, 1, packkit::SwfWriter().showFrame().end());
    tags::exportAssets(w, { { 2, "clip" } });
    w.showFrame();
    return w;
}

TEST_F(ControlTagTest, ImportsTakeTheExportedDefinitionsUnderTheirOwnIds)
{
    packkit::SwfWriter source = exporting_sprite();
    m_opener.add("b.swf", movie(source));
    packkit::SwfWriter importer = importing_movie("b.swf");
    m_opener.add("a.swf", movie(importer));
    smart_ptr<root> r = player()->load_file("a.swf");
    ASSERT_NE(nullptr, r);
    movie_def_impl* a = r->get_movie_definition();
    // The library already holds b.swf from the import, so this gives that same definition without
    // another request; the list of two requests below depends on it.
    movie_def_impl* b = player()->create_movie("b.swf");
    EXPECT_EQ(b->get_exported_resource("clip"), a->get_character_def(5));
    EXPECT_EQ(nullptr, a->get_character_def(6));
    // The placed clip is on the display list straight after load_file, before any advance.
    EXPECT_NE(nullptr, root_clip(r.get_ptr())->get_display_list().get_character_by_name("imported"));
    EXPECT_EQ(std::vector<std::string>({ "a.swf", "b.swf" }), m_opener.requests());
    EXPECT_EQ(m_opener.opens(), m_opener.closes());
}

TEST_F(ControlTagTest, AnImportedFontGoesToTheFontDictionary)
{
    packkit::SwfWriter source;
    source.showFrame();
    // b.swf has to be in the library, with its font exported by hand, before a.swf is read: the
    // import then finds this definition instead of reading a file that has no font.
    movie_def_impl* b = load("b.swf", source);
    font* face = new font(player());
    b->add_font(1, face);
    b->export_resource("face", face);
    packkit::SwfWriter importer;
    tags::importAssets(importer, "b.swf", { { 7, "face" } });
    importer.showFrame();
    movie_def_impl* a = load("a.swf", importer);
    EXPECT_EQ(face, a->get_font(7));
    EXPECT_EQ(nullptr, a->get_character_def(7));
}

// The source is stored only as "menus/b.swf", so the plain url fails in both cases. With an empty
// directory there is nothing else to try; with "menus/" the second request succeeds.
TEST_F(ControlTagTest, AnImportThatCannotBeOpenedIsTriedOnceMoreUnderTheWorkingDirectory)
{
    const struct
    {
        const char* workdir;
        std::vector<std::string> requests;
        bool imported;
    } cases[] = {
        { "", { "b.swf" }, false },
        { "menus/", { "b.swf", "menus/b.swf" }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.workdir);
        ascore::LogRecorder::lines().clear();
        // A new player has an empty library; a shared one would answer the second case with the
        // a.swf of the first.
        smart_ptr<swfplayer::player> own = new swfplayer::player(nullptr);
        // Constructing the opener installs it as the file opener in place of the fixture's.
        MemoryOpener opener;
        packkit::SwfWriter source = exporting_sprite();
        opener.add("menus/b.swf", movie(source));
        packkit::SwfWriter importer = importing_movie("b.swf");
        opener.add("a.swf", movie(importer));
        own->set_workdir(c.workdir);
        movie_def_impl* a = own->create_movie("a.swf");
        std::vector<std::string> expected = { "a.swf" };
        expected.insert(expected.end(), c.requests.begin(), c.requests.end());
        EXPECT_EQ(expected, opener.requests());
        EXPECT_EQ(c.imported, a->get_character_def(5) != nullptr);
        // The error belongs to the import as a whole: a first miss that the retry makes good does
        // not log it.
        EXPECT_EQ(!c.imported, logged("can't import movie from url b.swf\n"));
    }
}

TEST_F(ControlTagTest, SymbolClassesScenesAndFrameLabelsAreRecorded)
{
    packkit::SwfWriter w;
    tags::symbolClass(w, { { 0, "Main" }, { 2, "Button" } });
    tags::sceneAndFrameLabels(w, { { 0, "Scene 1" }, { 3, "Scene 2" } }, { { 1, "intro" } });
    w.showFrame();
    movie_def_impl* m = load("s.swf", w);
    tu_string text;
    // Symbol classes are keyed by character id, scenes by their first frame and labels by frame,
    // so 3 finds "Scene 2" although it is the second entry.
    EXPECT_TRUE(m->get_symbol_classes().get(2, &text));
    EXPECT_STREQ("Button", text.c_str());
    EXPECT_TRUE(m->get_scenes().get(3, &text));
    EXPECT_STREQ("Scene 2", text.c_str());
    EXPECT_TRUE(m->get_frame_labels().get(1, &text));
    EXPECT_STREQ("intro", text.c_str());
    EXPECT_EQ(2, m->get_symbol_classes().size());
    EXPECT_EQ(2, m->get_scenes().size());
}

TEST_F(ControlTagTest, FontNameRenamesAnExistingFontAndIsSilentWithout)
{
    smart_ptr<movie_def_impl> m = new movie_def_impl(player(), 0, 0);
    font* f = new font(player());
    // Bold and italic start out set, so finding them false at the end shows that the name tag
    // resets the style as well as the name.
    f->set_style(true, true);
    m->add_font(3, f);
    // Id 7 has no font and must pass without a log line; id 3 is the font that gets renamed.
    for (int id : { 7, 3 }) {
        packkit::SwfWriter w;
        tags::defineFontName(w, uint16_t(id), "Skate Sans", "(c) nobody");
        testsupport::MemoryFile file(w.bytes());
        stream in(file.file());
        in.open_tag();
        define_font_name(&in, 88, m.get_ptr());
    }
    EXPECT_TRUE(ascore::LogRecorder::lines().empty());
    EXPECT_STREQ("Skate Sans", f->get_name().c_str());
    EXPECT_FALSE(f->is_bold());
    EXPECT_FALSE(f->is_italic());
}

TEST_F(ControlTagTest, TagsForAMissingOrOtherKindOfDefinitionAreSkippedQuietly)
{
    packkit::SwfWriter w;
    tags::defineSprite(w, 2, 1, packkit::SwfWriter().showFrame().end());
    // Id 2 is a sprite, the wrong kind for both tags, and id 40 is not defined at all.
    for (uint16_t id : { uint16_t(2), uint16_t(40) }) {
        w.tag(17, packkit::SwfWriter().u16(id).u16(9).u8(0xFF).u32(0xFFFFFFFF)); // DefineButtonSound
        w.tag(74, packkit::SwfWriter().u16(id).u8(0xFF).u32(7).u32(7).u8(0)); // CSMTextSettings
    }
    // This label is found only if the reader reached the right byte after the four skipped tags.
    tags::frameLabel(w, "after");
    w.showFrame();
    movie_def_impl* m = load("b.swf", w);
    EXPECT_TRUE(ascore::LogRecorder::lines().empty());
    int frame = -1;
    EXPECT_TRUE(m->get_labeled_frame("after", &frame));
}

TEST_F(ControlTagTest, SoundTagsLeaveFramesAndDictionaryUnchanged)
{
    // Both movies come from the same code and differ only in the sound tags, so a difference
    // between their playlists could come from nothing else.
    const auto write = [](bool with_sound) {
        packkit::SwfWriter w;
        tags::defineSprite(w, 2, 1, packkit::SwfWriter().showFrame().end());
        if (with_sound) {
            tags::defineSound(w, 3, 1, { 1, 2, 3, 4 });
            tags::soundStreamHead(w, 18, 2, 576);
            tags::soundStreamHead(w, 45, 0, 576);
            tags::startSound(w, 3);
        }
        tags::placeObject2(w, tags::place(2, 1), 8);
        w.showFrame();
        if (with_sound)
            tags::soundStreamBlock(w, { 9, 9, 9 });
        w.showFrame();
        return w;
    };
    packkit::SwfWriter plain = write(false);
    packkit::SwfWriter sounding = write(true);
    movie_def_impl* a = load("plain.swf", plain, 2);
    movie_def_impl* b = load("sound.swf", sounding, 2);
    EXPECT_TRUE(ascore::LogRecorder::lines().empty());
    // startSound falls in frame 0 and the stream block in frame 1, so equal sizes show that
    // neither added a playlist entry.
    for (int frame = 0; frame < 2; ++frame)
        EXPECT_EQ(a->get_playlist(frame).size(), b->get_playlist(frame).size());
    EXPECT_EQ(nullptr, b->get_sound_sample(3));
    EXPECT_EQ(nullptr, b->get_character_def(3));
    EXPECT_EQ(-1, b->m_stream_sound_id);
    EXPECT_EQ(-1, b->m_stream_sound_start_frame);
    EXPECT_EQ(nullptr, get_sound_handler());
}

TEST(SoundRateTest, RateCodesGiveTheirSampleRates)
{
    // The rates double from code to code: 44100 / 8 is 5512.5, kept as 5512. Codes outside 0 to 3,
    // here 4 and -1, give 0.
    EXPECT_EQ(std::vector<int>({ 5512, 11025, 22050, 44100, 0, 0 }),
              std::vector<int>({ get_sample_rate(0), get_sample_rate(1), get_sample_rate(2), get_sample_rate(3),
                                 get_sample_rate(4), get_sample_rate(-1) }));
}

} // namespace
