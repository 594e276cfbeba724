// Movies written to hurt the player: imports in a cycle, bitmaps and native
// images that claim more than their data holds, fonts, shapes and
// ActionScript 3 pools counted past the end of the file, scene counts beyond
// the tag.
// Each gives a logged error, allocates nothing large and closes every file it
// opened; it still loads unless a tag claims more than the file holds, which
// leaves no whole movie to load.

#include "support/swfplayer/PlayerTestSupport.h"

#include "support/SwfAllocCounter.h"

#include <functional>

using namespace swfplayer;
using namespace swfplayertest;
namespace tags = packkit::swftags;

namespace {

// Feeds the player movies whose counts, sizes or imports cannot be honoured and checks the cost as
// well as the result. Two builders make the bytes: importing() for movies that import one another,
// with() for a single odd tag. The table test gives each case its own player and opener, loads
// a.swf, plays and draws it if a root came back, then checks the largest allocation, the log and
// the open files. The last two tests look closer at where reading stops.
class HostileMovieTest : public PlayerFixture
{
};

// The movie exports a "clip" of its own before importing one, so in a cycle the name does exist
// and the import can fail only because of the cycle.
std::vector<uint8_t> importing(const std::string& url)
{
    packkit::SwfWriter w;
    tags::defineSprite(w, 2, 1, packkit::SwfWriter().showFrame().end());
    tags::exportAssets(w, { { 2, "clip" } });
    tags::importAssets(w, url, { { 5, "clip" } });
    w.showFrame();
    return movie(w);
}

// A tag written with too long a length also swallows the ShowFrame and End tags added here, 2
// bytes each; some expected messages count those 4 bytes.
std::vector<uint8_t> with(const std::function<void(packkit::SwfWriter&)>& write)
{
    packkit::SwfWriter w;
    write(w);
    w.showFrame();
    return movie(w);
}

struct HostileCase
{
    const char* name;
    std::vector<uint8_t> main;
    std::vector<uint8_t> other; // served as "b.swf" when not empty
    // Part of a log line, or null where no particular message is asked for.
    const char* message;
    // False where load_file must give no root at all.
    bool whole = true;
};

TEST_F(HostileMovieTest, EachIsRefusedWithALoggedErrorAndNoLargeAllocation)
{
    // A valid stream, but of 64 bytes: 65535 x 65535 pixels of 4 bytes would need 17179344900,
    // more than 32 bits can count, and 2048 x 2048 would need 16 MiB.
    const std::vector<uint8_t> some_zlib = packkit::SwfWriter::zlib(std::vector<uint8_t>(64, 1));
    const HostileCase cases[] = {
        { "a movie importing itself", importing("a.swf"), {}, "can't import movie from url a.swf\n" },
        { "two movies importing each other", importing("b.swf"), importing("a.swf"),
          "can't import movie from url a.swf\n" },
        { "a 65535 x 65535 lossless bitmap",
          with([&](packkit::SwfWriter& w) { tags::defineBitsLosslessRaw(w, 20, 1, 5, 65535, 65535, some_zlib); }),
          {},
          "bitmap 1 of 65535 x 65535 pixels is larger than its data can fill" },
        { "a 65535 x 65535 lossless bitmap with alpha",
          with([&](packkit::SwfWriter& w) { tags::defineBitsLosslessRaw(w, 36, 1, 3, 65535, 65535, some_zlib); }),
          {},
          "bitmap 1 of 65535 x 65535 pixels is larger than its data can fill" },
        { "a lossless bitmap of more than its data could inflate to",
          with([&](packkit::SwfWriter& w) { tags::defineBitsLosslessRaw(w, 36, 1, 5, 2048, 2048, some_zlib); }),
          {},
          "bitmap 1 of 2048 x 2048 pixels is larger than its data can fill" },
        { "a plain native image of 2^31 bytes",
          with([](packkit::SwfWriter& w) {
              // 2^31 is one more than a signed 32-bit int can hold, so the size has to be compared
              // in a wider type.
              tags::nativeImage(w, 1, 4, 4, false, { 1, 2, 3 }, int64_t(1) << 31);
          }),
          {},
          "native image 1: 2147483648 bytes declared, 3 in the tag\n" },
        { "a zipped native image of 2^31 bytes",
          with([](packkit::SwfWriter& w) {
              tags::nativeImage(w, 1, 4, 4, true, { 1, 2, 3 }, int64_t(1) << 31);
          }),
          {},
          "native image 1: 2147483648 bytes are more than its data can hold\n" },
        { "a zipped native image of more than its data could inflate to",
          with([](packkit::SwfWriter& w) {
              // Deflate grows data by about 1032 times at most, so 3 bytes can never give 1048576.
              // Allocating that size would also just break the limit checked below.
              tags::nativeImage(w, 1, 4, 4, true, { 1, 2, 3 }, 1 << 20);
          }),
          {},
          "native image 1: 1048576 bytes are more than its data can hold\n" },
        { "symbol classes counted past the end of a tag that claims more than the file",
          with([](packkit::SwfWriter& w) { w.longTagHeader(76, 1 << 30).u16(0xFFFF).u16(1).string("A"); }),
          {},
          nullptr,
          false },
        // Offsets read past the file would send every later glyph to the same bytes:
        // the count stops with the file.
        { "glyph offsets counted past the end of a font tag that claims more than the file",
          with([](packkit::SwfWriter& w) {
              // The four offsets read are the two written here and then the ShowFrame and End
              // tags, taken as 2 bytes each.
              w.longTagHeader(48, 1 << 30).u16(1).u8(0).u8(0).u8(0).u16(0xFFFF).u16(4).u16(4);
          }),
          {},
          "font: 65535 glyph offsets do not fit in the tag; 4 read",
          false },
        { "line styles counted past the end of a shape tag that claims more than the file",
          with([](packkit::SwfWriter& w) { w.longTagHeader(2, 1 << 30).u16(1).u8(0).u8(0).u8(0xFF).u16(0xFFFF); }),
          {},
          nullptr,
          false },
        { "an ActionScript 3 pool counted past the end of a tag that claims more than the file",
          with([](packkit::SwfWriter& w) {
              w.longTagHeader(82, 1 << 30).u32(0).string("a").u16(16).u16(46);
              // Four groups of 7 bits, all ones, make 28 bits: 268435455. What follows is the
              // ShowFrame and End tags, the 4 bytes the message names.
              w.u8(0xFF).u8(0xFF).u8(0xFF).u8(0x7F); // 2^28 - 1 integers
          }),
          {},
          "integer count 268435455 is more than the 4 bytes left",
          false },
        { "2^32 - 1 scenes",
          with([](packkit::SwfWriter& w) {
              tags::sceneAndFrameLabels(w, { { 0, "one" } }, {}, 0xFFFFFFFFu);
          }),
          {},
          nullptr },
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        ascore::LogRecorder::lines().clear();
        // A new player for each case, since a library that held a.swf would not read the next one.
        smart_ptr<swfplayer::player> own = new swfplayer::player(nullptr);
        MemoryOpener opener;
        opener.add("a.swf", c.main);
        if (!c.other.empty())
            opener.add("b.swf", c.other);
        // Reset after the movies are built, so that the limit covers loading, playing and drawing.
        testsupport::SwfAllocCounter::resetLargestAllocation();
        smart_ptr<root> r = own->load_file("a.swf");
        ASSERT_EQ(c.whole, r != nullptr);
        if (r) {
            r->advance(1.0f, false);
            r->display();
        }
        EXPECT_LT(testsupport::SwfAllocCounter::largestAllocation(), 1ul << 20);
        if (c.message) {
            EXPECT_TRUE(logged(c.message)) << ::testing::PrintToString(ascore::LogRecorder::lines());
        }
        EXPECT_EQ(opener.opens(), opener.closes());
        // At most a.swf and b.swf: a cycle has to be noticed before a file is opened a second
        // time.
        EXPECT_LE(opener.opens(), 2);
        // A player going away can report movies still held on standard output; the capture keeps
        // that out of the test's own output.
        testing::internal::CaptureStdout();
        r = nullptr;
        own = nullptr;
        testing::internal::GetCapturedStdout();
    }
}

TEST_F(HostileMovieTest, ASceneCountBeyondTheTagStopsAtTheTagEnd)
{
    m_opener.add("a.swf", with([](packkit::SwfWriter& w) {
                     // The scenes start at frames 1 and 2, leaving key 0 free; otherwise the third
                     // scene would share a key and the size would not show it.
                     tags::sceneAndFrameLabels(w, { { 1, "one" }, { 2, "two" } }, {}, 0xFFFFFFFFu);
                     tags::frameLabel(w, "after");
                 }));
    movie_def_impl* m = player()->create_movie("a.swf");
    ASSERT_NE(nullptr, m);
    // The label count's byte reads as a third scene, at frame 0; then the tag is done.
    EXPECT_EQ(3, m->get_scenes().size());
    int frame = -1;
    EXPECT_TRUE(m->get_labeled_frame("after", &frame));
}

TEST_F(HostileMovieTest, AChainOfImportsDeeperThanTheLimitIsCut)
{
    // m0 to m39 each import the next. m40 does not exist, but the limit is met long before it: m0
    // to m31 are opened, and m32 is refused without asking the opener.
    for (int i = 0; i < 40; ++i)
        m_opener.add("m" + std::to_string(i) + ".swf", importing("m" + std::to_string(i + 1) + ".swf"));
    smart_ptr<root> r = player()->load_file("m0.swf");
    // Cutting the chain costs the innermost movie its import, not the outer ones their loading.
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(32, m_opener.opens());
    EXPECT_EQ(m_opener.opens(), m_opener.closes());
    EXPECT_TRUE(logged("error: 'm32.swf' is nested 32 movies deep; can't create movie.\n"));
}

} // namespace
