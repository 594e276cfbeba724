// The player as the host uses it: movies read once per path in any letter
// case through the file opener, the failures of opening and loading, the
// current root, the working directory, the library's release, the order of
// destruction and the host hooks.

#include "support/swfplayer/PlayerTestSupport.h"

#include "base/tu_loadlib.h"
#include "base/tu_random.h"
#include "base/tu_timer.h"
#include "swfplayer/standard_member.h"
#include "support/StreamCapture.h"
#include "support/SwfAllocCounter.h"

#include <cinttypes>
#include <cstdio>
#include <functional>

using namespace swfplayer;
using namespace swfplayertest;

namespace {

class PlayerLibraryTest : public PlayerFixture
{
};

std::vector<uint8_t> one_frame_movie()
{
    packkit::SwfWriter w;
    packkit::swftags::frameLabel(w, "start");
    w.showFrame();
    return movie(w);
}

TEST_F(PlayerLibraryTest, APathInAnyCaseIsReadOnceAndItsFileClosed)
{
    m_opener.add("Menu.swf", one_frame_movie());
    movie_def_impl* first = player()->create_movie("Menu.swf");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, player()->create_movie("MENU.SWF"));
    EXPECT_EQ(first, player()->create_movie("menu.swf"));
    EXPECT_EQ(1, m_opener.opens());
    EXPECT_EQ(1, m_opener.closes());
    EXPECT_EQ(1, player()->get_library_size());
    int frame = -1;
    EXPECT_TRUE(first->get_labeled_frame("start", &frame));
}

struct OpenFailure
{
    const char* name;
    bool install_opener;
    bool broken;
    const char* message;
};

TEST_F(PlayerLibraryTest, OpenerFailuresAreLoggedAndKeepNothing)
{
    const OpenFailure cases[] = {
        { "no opener", false, false, "error: no file opener function; can't create movie." },
        { "opener answers null", true, false, "failed to open 'gone.swf'; can't create movie.\n" },
        { "opener answers an error", true, true, "error: file opener can't open 'gone.swf'\n" },
    };
    for (const OpenFailure& c : cases) {
        SCOPED_TRACE(c.name);
        ascore::LogRecorder::lines().clear();
        register_file_opener_callback(nullptr);
        MemoryOpener opener;
        if (!c.install_opener)
            register_file_opener_callback(nullptr);
        if (c.broken)
            opener.add_broken("gone.swf");
        EXPECT_EQ(nullptr, player()->create_movie("gone.swf"));
        EXPECT_TRUE(logged(c.message));
        EXPECT_EQ(0, player()->get_library_size());
        // A second try asks the opener again: failures are not cached.
        player()->create_movie("gone.swf");
        EXPECT_EQ(c.install_opener ? 2u : 0u, opener.requests().size());
    }
}

// The error and its reason go to standard error whether the host installed a
// log callback or not; the log has only create_movie's own message.
TEST_F(PlayerLibraryTest, LoadFileSaysOnStandardErrorWhenNoMovieCanBeMade)
{
    for (const bool callback : { true, false }) {
        SCOPED_TRACE(callback);
        ascore::LogRecorder::lines().clear();
        if (!callback)
            register_log_callback(nullptr);
        testsupport::OutputCapture captured;
        EXPECT_EQ(nullptr, player()->load_file("gone.swf"));
        EXPECT_EQ(captured.err.take(), "error: can't create a movie from 'gone.swf'\n  it cannot be opened\n");
        EXPECT_EQ(captured.out.take(), "");
        EXPECT_FALSE(logged("can't create a movie from")) << ::testing::PrintToString(ascore::LogRecorder::lines());
    }
}

struct Damage
{
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    std::string reason;
};

// A file that is not one whole movie is read, closed and refused rather than
// kept as a movie showing nothing: the log names it with the reason, and so
// does the error load_file writes on standard error. Offsets count from the
// header's first byte, as its length does.
TEST_F(PlayerLibraryTest, ADamagedMovieIsRefusedWithItsReason)
{
    const std::vector<uint8_t> whole = one_frame_movie();
    const std::string length = std::to_string(whole.size());
    // The frame label's tag follows the header of an empty movie.
    packkit::SwfWriter empty;
    const size_t tag = movie(empty).size() - 2;
    const std::string at_tag = std::to_string(tag);
    const Damage cases[] = {
        { "cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 3); },
          "it ends at byte " + std::to_string(whole.size() - 3) + " of the " + length + " its header gives" },
        { "a flipped marker", [](std::vector<uint8_t>& b) { b[0] ^= 0xFF; }, "it does not start with a SWF header" },
        { "an End tag whose body is cut",
          [](std::vector<uint8_t>& b) {
              b[4] += 2;
              b[b.size() - 2] = 2; // the End tag claims a body
          },
          "it ends at byte " + length + " of the " + std::to_string(whole.size() + 2) + " its header gives" },
        { "a shrunk length cutting the header", [](std::vector<uint8_t>& b) { b[4] = 9; },
          "its header gives 9 bytes, fewer than the header itself" },
        { "a flipped tag length", [tag](std::vector<uint8_t>& b) { b[tag] ^= 0x20; },
          "a tag at byte " + at_tag + " runs past the " + length + " bytes its header gives" },
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = whole;
        c.damage(bytes);
        m_opener.add("a.swf", bytes);
        EXPECT_EQ(nullptr, player()->create_movie("a.swf"));
        EXPECT_TRUE(logged("E:error: 'a.swf' is damaged: " + c.reason + "; can't create movie.\n"))
            << ::testing::PrintToString(ascore::LogRecorder::lines());
        EXPECT_EQ(0, player()->get_library_size());
        testsupport::StreamCapture err(STDERR_FILENO);
        EXPECT_EQ(nullptr, player()->load_file("a.swf"));
        EXPECT_EQ(err.take(), "error: can't create a movie from 'a.swf'\n  " + c.reason + "\n");
    }
    EXPECT_EQ(m_opener.opens(), m_opener.closes());
}

struct Kept
{
    const char* what;
    std::vector<uint8_t> bytes;
    const char* part_warning; // the reader's own warning, if any
    std::string warning;
};

// Files that hold one whole movie and more: an End tag before the length the
// header gives ends reading with the frames read so far, also when the data
// ends with it, and bytes past that length are never read. All load, with a
// warning that names the file.
TEST_F(PlayerLibraryTest, AWholeMovieWithAnEarlyEndOrBytesPastItsLengthLoadsWithAWarning)
{
    packkit::SwfWriter early;
    packkit::swftags::frameLabel(early, "start");
    early.showFrame().end();
    packkit::swftags::frameLabel(early, "late");
    early.showFrame();
    const std::vector<uint8_t> early_end = movie(early, 2);
    packkit::SwfWriter first_frame;
    packkit::swftags::frameLabel(first_frame, "start");
    first_frame.showFrame();
    const size_t end_tag = movie(first_frame, 2).size() - 2;
    std::vector<uint8_t> longer = one_frame_movie();
    const std::string length = std::to_string(longer.size());
    longer.insert(longer.end(), { 1, 2, 3, 4, 5 });
    std::vector<uint8_t> grown = one_frame_movie();
    grown[4] += 2;
    const Kept cases[] = {
        { "an early End tag", early_end,
          "M:warning: hit stream-end tag, but not at the end of the file yet; stopping for safety\n",
          "an End tag at byte " + std::to_string(end_tag) + " comes before the end of the " +
              std::to_string(early_end.size()) + " bytes its header gives; the frames before it stand" },
        { "a length grown by 2", grown,
          "M:warning: hit stream-end tag, but not at the end of the file yet; stopping for safety\n",
          "an End tag at byte " + std::to_string(grown.size() - 2) + " comes before the end of the " +
              std::to_string(grown.size() + 2) + " bytes its header gives; the frames before it stand" },
        { "five bytes past the length", longer, nullptr,
          "it goes on past the " + length + " bytes its header gives; what follows is not read" },
    };
    for (const Kept& c : cases) {
        SCOPED_TRACE(c.what);
        ascore::LogRecorder::lines().clear();
        smart_ptr<swfplayer::player> own = new swfplayer::player(m_context.get_ptr());
        m_opener.add("a.swf", c.bytes);
        testing::internal::CaptureStderr();
        smart_ptr<root> r = own->load_file("a.swf");
        EXPECT_EQ("", testing::internal::GetCapturedStderr());
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(c.warning, r->get_movie_definition()->get_warning().c_str());
        std::vector<std::string> expected;
        if (c.part_warning)
            expected.push_back(c.part_warning);
        expected.push_back("M:warning: 'a.swf': " + c.warning + "\n");
        EXPECT_EQ(expected, ascore::LogRecorder::lines());
        int frame = -1;
        EXPECT_TRUE(r->get_movie_definition()->get_labeled_frame("start", &frame));
        EXPECT_FALSE(r->get_movie_definition()->get_labeled_frame("late", &frame));
        r = nullptr;
        testing::internal::CaptureStdout();
        own = nullptr;
        testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(m_opener.opens(), m_opener.closes());
}

// A compressed movie cut short stops inflating where its data ends.
TEST_F(PlayerLibraryTest, ACompressedMovieCutShortIsRefused)
{
    packkit::SwfWriter w;
    packkit::swftags::frameLabel(w, "start");
    w.showFrame();
    std::vector<uint8_t> bytes = movie(w, 1, true);
    const uint32_t length = uint32_t(bytes[4] | bytes[5] << 8);
    bytes.resize(8 + (bytes.size() - 8) / 2);
    m_opener.add("a.swf", bytes);
    tu_string why;
    EXPECT_EQ(nullptr, player()->create_movie("a.swf", &why));
    const std::string expected_end = " of the " + std::to_string(length) + " its header gives";
    EXPECT_EQ(0u, std::string(why.c_str()).find("it ends at byte ")) << why.c_str();
    EXPECT_NE(std::string::npos, std::string(why.c_str()).find(expected_end)) << why.c_str();
    EXPECT_EQ(1, m_opener.closes());
}

TEST_F(PlayerLibraryTest, LoadFileGivesARootThatThePlayerKnowsUntilItDies)
{
    m_opener.add("menu.swf", one_frame_movie());
    smart_ptr<root> r = player()->load_file("menu.swf");
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(r.get_ptr(), player()->get_root());
    EXPECT_EQ(player()->create_movie("menu.swf"), r->get_movie_definition());
    r = nullptr;
    EXPECT_EQ(nullptr, player()->get_root());
    EXPECT_EQ(nullptr, player()->get_root_movie());
}

TEST_F(PlayerLibraryTest, SetWorkdirWithNullKeepsTheDirectory)
{
    player()->set_workdir("menus/");
    player()->set_workdir(nullptr);
    EXPECT_STREQ("menus/", player()->get_workdir());
}

TEST_F(PlayerLibraryTest, ClearLibraryLeavesAHeldMovieToItsRoot)
{
    packkit::SwfWriter w;
    packkit::swftags::defineBitsLossless(w, 36, 1, 5, 2, 2, solid_argb(2, 2, { 255, 1, 2, 3 }));
    packkit::swftags::placeObject2(w, packkit::swftags::place(1, 1), 8);
    w.showFrame();
    m_opener.add("menu.swf", movie(w));
    smart_ptr<root> r = player()->load_file("menu.swf");
    ASSERT_NE(nullptr, r);

    movie_def_impl* def = r->get_movie_definition();
    const int count = def->get_ref_count();
    ascore::LogRecorder::lines().clear();
    std::string said;
    {
        testsupport::StreamCapture out(STDOUT_FILENO);
        player()->clear_library();
        said = out.take();
    }
    // The count told is the one before the library let go of its own.
    char held[64];
    std::snprintf(held, sizeof held, "this = 0x%" PRIxPTR ", ref_count = %d\n", uintptr_t(def), count);
    EXPECT_EQ(said, std::string("memory leaks is found out: on exit movie_definition_sub ref_count > 1\n") + held);
    EXPECT_TRUE(ascore::LogRecorder::lines().empty());
    EXPECT_EQ(0, player()->get_library_size());

    // The root still shows its movie; the next create_movie reads the file anew.
    r->advance(1.0f, false);
    r->display();
    EXPECT_EQ(1u, calls_starting("draw_bitmap").size());
    EXPECT_NE(r->get_movie_definition(), player()->create_movie("menu.swf"));
    EXPECT_EQ(2, m_opener.opens());
}

TEST_F(PlayerLibraryTest, ClearLibraryLeavesAnImportedMovieToItsImporter)
{
    // b.swf: a sprite that places b's own bitmap, exported as "clip".
    packkit::SwfWriter source;
    packkit::swftags::defineBitsLossless(source, 36, 1, 5, 2, 2, solid_argb(2, 2, { 255, 1, 2, 3 }));
    packkit::SwfWriter body;
    packkit::swftags::placeObject2(body, packkit::swftags::place(1, 1), 8);
    body.showFrame().end();
    packkit::swftags::defineSprite(source, 2, 1, body);
    packkit::swftags::exportAssets(source, { { 2, "clip" } });
    source.showFrame();
    m_opener.add("b.swf", movie(source));
    packkit::SwfWriter importer;
    packkit::swftags::importAssets(importer, "b.swf", { { 5, "clip" } });
    importer.showFrame();
    packkit::swftags::placeObject2(importer, packkit::swftags::place(5, 1), 8);
    importer.showFrame();
    m_opener.add("a.swf", movie(importer, 2));
    smart_ptr<root> r = player()->load_file("a.swf");
    ASSERT_NE(nullptr, r);

    player()->clear_library();
    // What follows logs nothing beyond the report of the movies still held.
    ascore::LogRecorder::lines().clear();
    r->advance(1.0f, false);
    r->advance(1.0f, false);
    r->display();
    EXPECT_EQ(1u, calls_starting("draw_bitmap").size());
    EXPECT_TRUE(ascore::LogRecorder::lines().empty());
}

TEST_F(PlayerLibraryTest, ARootOutlivingItsPlayerStandsStillAndEverythingIsFreed)
{
    ensure_loaders_registered();
    // The player's table of standard member names is built at its first use
    // and kept for the process: built before the count.
    get_standard_member("_x");
    const long live_before = testsupport::SwfAllocCounter::liveBlocks();
    m_opener.add("menu.swf", one_frame_movie());
    smart_ptr<root> r;
    {
        smart_ptr<swfplayer::player> own = new swfplayer::player(m_context.get_ptr());
        r = own->load_file("menu.swf");
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(2, m_context->get_players().size());
        testing::internal::CaptureStdout();
        own = nullptr;
        testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(1, m_context->get_players().size());
    EXPECT_EQ(nullptr, r->get_player());
    r->advance(1.0f, false);
    r->display();
    r = nullptr;
    EXPECT_EQ(live_before, testsupport::SwfAllocCounter::liveBlocks());
}

int64_t s_fake_now_us = 0;
int64_t fake_clock()
{
    return s_fake_now_us;
}

TEST_F(PlayerLibraryTest, ConstructionDrawsAsManyRandomValuesAsTheLowBitsOfTheTime)
{
    for (int low_bits : { 0, 5, 255 }) {
        SCOPED_TRACE(low_bits);
        tu_random::reset_generator();
        std::vector<uint32_t> sequence;
        for (int i = 0; i <= low_bits; ++i)
            sequence.push_back(tu_random::next_random());

        s_fake_now_us = (int64_t(1000) * 256 + low_bits) * 1000000;
        tu_timer::set_clock_source(fake_clock);
        tu_random::reset_generator();
        smart_ptr<swfplayer::player> stirred = new swfplayer::player(nullptr);
        tu_timer::set_clock_source(nullptr);
        EXPECT_EQ(sequence.back(), tu_random::next_random());
    }
}

TEST(PlayerHooksTest, ClearSharedLibsDeletesEveryLoaderAndTheTable)
{
    EXPECT_EQ(nullptr, *get_shared_libs());
    clear_shared_libs();
    *get_shared_libs() = new shared_lib_table;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    (*get_shared_libs())->add("ext", new tu_loadlib("ext"));
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    clear_shared_libs();
    EXPECT_EQ(nullptr, *get_shared_libs());
}

} // namespace
