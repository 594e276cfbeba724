// What loaders write into a movie definition: labels, dictionaries,
// exports, imports, bitmaps, ActionScript 3 records and the cache data.

#include "support/swfplayer/SwfMovieTestSupport.h"

#include "swfplayer/abc_def.h"
#include "swfplayer/bitmap_character.h"
#include "swfplayer/bogus_bi.h"
#include "swfplayer/font.h"
#include "swfplayer/sound_sample.h"
#include "swfplayer/cache_options.h"

#include <string>

namespace {

using namespace swfplayer;
typedef std::vector<uint8_t> Bytes;

class MovieDictionaryTest : public swfmovie::MovieTest
{
protected:
    // No file is ever read into m_movie. The tests that use it call the add and export methods
    // themselves, in the place a tag loader would have.
    MovieDictionaryTest() : m_movie(new movie_def_impl(player(), 0, 0)) { }

    smart_ptr<movie_def_impl> m_movie;
};

TEST_F(MovieDictionaryTest, LabelsNameTheLoadingFrameInAnyCase)
{
    // The movie declares three frames but holds no ShowFrame tag, so its loading frame is still 0
    // when the label is added. That is the frame the label must name.
    smart_ptr<movie_def_impl> movie =
        read(packkit::SwfWriter().frame({ 0, 20, 0, 20 }, 0x1800, 3).end().finish(8, false));
    movie->add_frame_name("Intro");
    // 42 is a frame that no label here can give, so it shows whether the call wrote to its
    // argument: a hit replaces it with 0, a miss must leave it alone.
    int frame = 42;
    EXPECT_TRUE(movie->get_labeled_frame("iNTRO", &frame));
    EXPECT_EQ(0, frame);
    frame = 42;
    EXPECT_FALSE(movie->get_labeled_frame("outro", &frame));
    EXPECT_EQ(42, frame);
}

TEST_F(MovieDictionaryTest, DictionariesAnswerWhatWasAddedAndNullOtherwise)
{
    smart_ptr<character_def> shape = new character_def(player());
    smart_ptr<font> arial = new font(player());
    smart_ptr<sound_sample> click = new sound_sample(player(), 4);
    m_movie->add_character(1, shape.get_ptr());
    m_movie->add_font(2, arial.get_ptr());
    m_movie->add_sound_sample(3, click.get_ptr());
    EXPECT_EQ(shape.get_ptr(), m_movie->get_character_def(1));
    EXPECT_EQ(arial.get_ptr(), m_movie->get_font(2));
    EXPECT_EQ(click.get_ptr(), m_movie->get_sound_sample(3));
    // The ids are crossed on purpose: 2 was given to a font and 1 to a character, so a table
    // shared between kinds would answer here. A plain miss gives null and logs nothing, unlike an
    // id that is waiting for an import.
    EXPECT_EQ(nullptr, m_movie->get_character_def(2));
    EXPECT_EQ(nullptr, m_movie->get_font(1));
    EXPECT_EQ(nullptr, m_movie->get_bitmap_character(1));
    EXPECT_EQ(nullptr, m_movie->get_sound_sample(1));
    EXPECT_TRUE(ascore::LogRecorder::lines().empty());
    // The definition keeps its own references.
    shape = nullptr;
    // With the test's own reference dropped, this call would touch a destroyed object if the
    // dictionary did not hold one.
    EXPECT_TRUE(m_movie->get_character_def(1)->is(CHARACTER_DEF));
}

TEST_F(MovieDictionaryTest, BitmapCharactersJoinTheBitmapList)
{
    bitmap_info* bitmap = new render::bogus_bi;
    m_movie->add_bitmap_character(5, new bitmap_character(player(), bitmap));
    m_movie->add_bitmap_info(new render::bogus_bi);
    // One entry comes from the bitmap character and one was added directly. The character's bitmap
    // was added first, so it must stand at index 0.
    EXPECT_EQ(2, m_movie->get_bitmap_info_count());
    EXPECT_EQ(bitmap, m_movie->get_bitmap_info(0));
    EXPECT_EQ(bitmap, m_movie->get_bitmap_character(5)->get_bitmap_info());
}

TEST_F(MovieDictionaryTest, ExportsIgnoreCaseAndTheLastWins)
{
    smart_ptr<character_def> first = new character_def(player());
    smart_ptr<character_def> second = new character_def(player());
    // Both spellings are one key, so the second export replaces the first. The lookup of "buttons"
    // checks that whole names are compared and not just their beginnings.
    m_movie->export_resource("Button", first.get_ptr());
    m_movie->export_resource("BUTTON", second.get_ptr());
    EXPECT_EQ(second.get_ptr(), m_movie->get_exported_resource("button"));
    EXPECT_EQ(nullptr, m_movie->get_exported_resource("buttons"));
}

class RecordingVisitor : public movie_definition::import_visitor
{
public:
    // The URL is copied into a string, so the list stays valid whatever happens to the visited
    // pointer afterwards.
    void visit(const char* source_url) override { urls.push_back(source_url); }
    std::vector<std::string> urls;
};

TEST_F(MovieDictionaryTest, ImportsAreNotedAndEachSourceVisitedOnce)
{
    // Three imports name two sources, since "LIB.SWF" differs from "lib.swf" only in case. The
    // visitor must see the first spelling, and the sources in the order they were added.
    m_movie->add_import("lib.swf", 7, "Logo");
    m_movie->add_import("other.swf", 8, "Font");
    m_movie->add_import("LIB.SWF", 9, "Back");
    RecordingVisitor visitor;
    m_movie->visit_imported_movies(&visitor);
    EXPECT_EQ(std::vector<std::string>({ "lib.swf", "other.swf" }), visitor.urls);

    // An imported id has no object yet, so the lookup answers null, but it says why in an error
    // line. A caller can tell from the log that the id is known and not simply wrong.
    EXPECT_EQ(nullptr, m_movie->get_character_def(7));
    EXPECT_TRUE(logged("E:get_character_def(): character_id 7 is still waiting to be imported\n"));
    EXPECT_EQ(nullptr, m_movie->get_font(8));
    EXPECT_TRUE(logged("E:get_font(): font_id 8 is still waiting to be imported\n"));
}

TEST_F(MovieDictionaryTest, ActionScript3RecordsAreKept)
{
    // Two records go in under two names, and the definition must answer the later one together
    // with its own name, not a mix of the two.
    smart_ptr<abc_def> first = new abc_def;
    smart_ptr<abc_def> second = new abc_def;
    tu_string name = "frame1";
    m_movie->add_abc(name, first.get_ptr());
    name = "frame2";
    m_movie->add_abc(name, second.get_ptr());
    m_movie->add_symbol_class(0, "Main");
    m_movie->add_scene(0, "Scene 1");
    m_movie->add_frame_label(4, "end");
    EXPECT_EQ(second.get_ptr(), m_movie->get_abc());
    EXPECT_STREQ("frame2", m_movie->get_abc_name().c_str());
    // The same string takes all three lookups. Each comparison expects a different name, so a
    // lookup that wrote nothing would show the one before it and fail.
    tu_string found;
    EXPECT_TRUE(m_movie->get_symbol_classes().get(0, &found));
    EXPECT_STREQ("Main", found.c_str());
    EXPECT_TRUE(m_movie->get_scenes().get(0, &found));
    EXPECT_STREQ("Scene 1", found.c_str());
    EXPECT_TRUE(m_movie->get_frame_labels().get(4, &found));
    EXPECT_STREQ("end", found.c_str());
    // A movie without a symbol class answers no ActionScript 3 class.
    EXPECT_EQ(nullptr, m_movie->instanciate_class(nullptr));
}

// Counts the cache calls a character receives.
class CachedDef : public character_def
{
public:
    // One fixed byte is enough to find this character's part between its id and the end of the
    // list.
    void output_cached_data(tu_file* out, const cache_options&) override
    {
        const uint8_t byte = 0x5A;
        out->write_bytes(&byte, 1);
    }
    // The local starts at 0, so a read that delivers nothing cannot pass for the expected 0x5A.
    void input_cached_data(tu_file* in) override
    {
        uint8_t byte = 0;
        in->read_bytes(&byte, 1);
        read_byte = byte;
    }
    // -1 is outside the range of a byte and means that input_cached_data() was never called.
    int read_byte = -1;
};

// A writable file over a byte vector.
struct VectorFile
{
    // The data pointer is the vector handed to the tu_file constructor. Bytes are appended, and
    // the full count is returned to report a complete write.
    static int write(const void* src, int bytes, void* data)
    {
        auto* out = static_cast<Bytes*>(data);
        out->insert(out->end(), static_cast<const uint8_t*>(src), static_cast<const uint8_t*>(src) + bytes);
        return bytes;
    }
};

TEST_F(MovieDictionaryTest, CacheDataWritesEveryCharacterAndReadsItBack)
{
    // The two bytes of id 0x0102 differ, so the written data shows their order.
    smart_ptr<CachedDef> def = new CachedDef;
    m_movie->add_character(0x0102, def.get_ptr());
    Bytes written;
    // Only the write callback is supplied, so output_cached_data() has to manage without reading
    // or seeking.
    tu_file out(&written, nullptr, VectorFile::write, nullptr, nullptr, nullptr, nullptr, nullptr);
    m_movie->output_cached_data(&out, cache_options());
    // The layout is a three-letter mark, version 6, the id with its low byte first (02 01), the
    // character's own byte 5A, and FFFF where a next id would stand, which ends the list.
    EXPECT_EQ(Bytes({ 'g', 's', 'c', 6, 0x02, 0x01, 0x5A, 0xFF, 0xFF }), written);

    testsupport::MemoryFile in(written);
    m_movie->input_cached_data(in.file());
    EXPECT_EQ(0x5A, def->read_byte);
    EXPECT_TRUE(ascore::LogRecorder::lines().empty());
}

TEST_F(MovieDictionaryTest, BadCacheDataIsRefusedWithItsReason)
{
    m_movie->add_character(1, new CachedDef);
    // Each row gets further than the one before: a wrong mark, an old version, a good header with
    // no list behind it, and an id 9 that the definition lacks. Records carry no length, so the
    // reader cannot step over an unknown id and has to give up the rest.
    const struct
    {
        Bytes data;
        const char* message;
    } cases[] = {
        { { 'g', 's', 'x', 6 }, "cache file does not have the correct format; skipping\n" },
        { { 'g', 's', 'c', 5 }, "cached data is version 5, but we require version 6; skipping\n" },
        { { 'g', 's', 'c', 6 }, "unexpected eof reading cache file (characters); skipping\n" },
        { { 'g', 's', 'c', 6, 9, 0 },
          "sync error in cache file (reading characters)!  Skipping rest of cache data.\n" },
    };
    for (const auto& c : cases) {
        // The check below compares the whole log, so lines from the previous row must go first.
        ascore::LogRecorder::lines().clear();
        testsupport::MemoryFile in(c.data);
        m_movie->input_cached_data(in.file());
        EXPECT_EQ(std::vector<std::string>({ std::string("E:") + c.message }), ascore::LogRecorder::lines());
    }
}

} // namespace
