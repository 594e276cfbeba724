// The texture atlas: cell alignment, best-fit allocation with its split,
// eviction by use stamp, the texture it makes and how it locks.

#include "support/RecordingRenderHandler.h"
#include "swfplayer/rect.h"
#include "swfplayer/render.h"
#include "swfplayer/texture_cache.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using swfplayer::texture_cache;
using Bitmap = testsupport::RecordingRenderHandler::Bitmap;

// Each test builds its atlas on the stack while the recording handler is installed as the global
// render handler, so textures the atlas asks for come from that handler and its call log can be
// checked. Free space is compared as text in cell units, where one cell is 8 by 8 pixels, while
// requests and bounds are in pixels.
class TextureCacheTest : public ::testing::Test
{
protected:
    TextureCacheTest() { swfplayer::set_render_handler(&m_handler); }
    // The handler is unregistered before the member m_handler is destroyed, so the global pointer
    // does not outlive it. A test's local atlases are already gone by then.
    ~TextureCacheTest() override { swfplayer::set_render_handler(nullptr); }

    // "column,row widthxheight" of each free region, in list order.
    static std::vector<std::string> free_list(const texture_cache& atlas)
    {
        std::vector<std::string> out;
        for (const texture_cache::region* r : atlas.get_free_regions())
            out.push_back(describe(atlas, r));
        return out;
    }
    static std::string describe(const texture_cache& atlas, const texture_cache::region* r)
    {
        // The index counts cells row by row, so the remainder by the column count is the column
        // and the quotient is the row. With 128 columns, index 384 reads as "0,3".
        const int index = atlas.index_of(r);
        return std::to_string(index % atlas.get_columns()) + "," + std::to_string(index / atlas.get_columns()) + " " +
            std::to_string(r->width) + "x" + std::to_string(r->height);
    }
    // The cast holds only while the fixture's handler is the one that made the atlas's texture.
    static Bitmap* bitmap_of(const texture_cache& atlas) { return static_cast<Bitmap*>(atlas.get_bitmap()); }

    testsupport::RecordingRenderHandler m_handler;
};

TEST_F(TextureCacheTest, SizesBecomeWholeCellsOfAtLeastOne)
{
    // Sizes round up to a multiple of 8, and zero or negative ones still take one cell. 9 becomes
    // 16, while 1000 is already 125 cells and stays.
    const struct
    {
        int in;
        int out;
    } cases[] = { { -5, 8 }, { 0, 8 }, { 1, 8 }, { 8, 8 }, { 9, 16 }, { 17, 24 }, { 1000, 1000 } };
    for (const auto& c : cases) {
        int w = c.in;
        int h = c.in;
        texture_cache::get_region_size_requirement(w, h);
        EXPECT_EQ(c.out, w) << c.in;
        EXPECT_EQ(c.out, h) << c.in;
    }
}

TEST_F(TextureCacheTest, MakesACellAlignedWritableTextureOfItsKind)
{
    // The height of 5 rounds up to 8, which leaves one row of 1000 / 8 = 125 columns.
    texture_cache alpha(1000, 5, 1, false);
    EXPECT_EQ("create_bitmap_info_alpha 1000 8", m_handler.calls().at(0));
    EXPECT_TRUE(bitmap_of(alpha)->writable());
    EXPECT_EQ(125, alpha.get_columns());
    EXPECT_EQ(1, alpha.get_rows());

    // Emptying the log makes entry 0 the creation call of the next texture.
    m_handler.clear();
    texture_cache rgba(20, 16, 4, false);
    EXPECT_EQ("create_bitmap_info_rgba 24 16", m_handler.calls().at(0));
    EXPECT_EQ(std::vector<unsigned char>(24 * 16 * 4, 0), bitmap_of(rgba)->pixels());
    EXPECT_TRUE(bitmap_of(rgba)->writable());

    m_handler.clear();
    // With the last argument true, the same four-byte format is created as a render target.
    texture_cache target(16, 16, 4, true);
    EXPECT_EQ("create_bitmap_info_target 16 16", m_handler.calls().at(0));
}

TEST_F(TextureCacheTest, AFirstRequestSplitsTheWholeTextureRightThenBelow)
{
    texture_cache atlas(1024, 1024, 1, false);
    // The texture is 128x128 cells and the request 2x3. The strip to the right keeps the request's
    // height (126x3), and the rest below spans the full width (128x125).
    texture_cache::region* r = atlas.find_available_region(16, 24);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ("0,0 2x3", describe(atlas, r));
    EXPECT_EQ((std::vector<std::string>{ "2,0 126x3", "0,3 128x125" }), free_list(atlas));

    swfplayer::rect bounds;
    // One cell comes out of the 126x3 strip that starts at column 2, hence x from 16 to 24 in
    // pixels.
    atlas.get_region_bounds(atlas.find_available_region(8, 8), bounds);
    EXPECT_EQ(16, bounds.m_x_min);
    EXPECT_EQ(24, bounds.m_x_max);
    EXPECT_EQ(0, bounds.m_y_min);
    EXPECT_EQ(8, bounds.m_y_max);
}

TEST_F(TextureCacheTest, BestFitPrefersNarrowerThenLowerAndTakesAnExactFitWhole)
{
    // A 7 x 15 cell texture taken apart into the free list A 4x4, B 2x8, C 3x3.
    texture_cache atlas(56, 120, 1, false);
    // The requests are 3x4, 5x8 and 4x3 cells. The first leaves A on the right and 7x11 below; the
    // second cuts that into B and a 7x3 strip; the third takes 4x3 from the strip, not from A, and
    // leaves C.
    ASSERT_NE(nullptr, atlas.find_available_region(24, 32));
    ASSERT_NE(nullptr, atlas.find_available_region(40, 64));
    ASSERT_NE(nullptr, atlas.find_available_region(32, 24));
    ASSERT_EQ((std::vector<std::string>{ "3,0 4x4", "5,4 2x8", "4,12 3x3" }), free_list(atlas));

    // A 2x2 request fits in A, B and C, and C, the lowest, is split even though B is narrower. Its
    // remainders, 1x2 on the right and 3x1 below, go to the end of the list.
    texture_cache::region* taken = atlas.find_available_region(16, 16);
    ASSERT_NE(nullptr, taken);
    EXPECT_EQ("4,12 2x2", describe(atlas, taken));
    EXPECT_EQ((std::vector<std::string>{ "3,0 4x4", "5,4 2x8", "6,12 1x2", "4,14 3x1" }), free_list(atlas));

    // A 2x8 request matches B exactly, so B leaves the list and no remainder is added.
    taken = atlas.find_available_region(16, 64);
    ASSERT_NE(nullptr, taken);
    EXPECT_EQ("5,4 2x8", describe(atlas, taken));
    EXPECT_EQ((std::vector<std::string>{ "3,0 4x4", "6,12 1x2", "4,14 3x1" }), free_list(atlas));

    // Five cells is wider than any free region, and a failed request must leave the list as it
    // was.
    EXPECT_EQ(nullptr, atlas.find_available_region(40, 8));
    EXPECT_EQ(3u, free_list(atlas).size());
}

TEST_F(TextureCacheTest, EvictionTakesTheOldestLargeEnoughRegionAndForgetsItsKey)
{
    texture_cache atlas(32, 24, 1, false);
    int owner = 0;
    const texture_cache::key a(&owner, 'a', 12), b(&owner, 'b', 12), c(&owner, 'c', 12);
    // The atlas is 4x3 cells; a and c take one cell each and b takes 2x2. Entering them in this
    // order makes a the oldest until it is stamped again.
    texture_cache::region* ra = atlas.find_available_region(8, 8);
    texture_cache::region* rb = atlas.find_available_region(16, 16);
    texture_cache::region* rc = atlas.find_available_region(8, 8);
    atlas.enter(a, ra);
    atlas.enter(b, rb);
    atlas.enter(c, rc);
    EXPECT_EQ(nullptr, atlas.find_used_region(24, 8)) << "nothing is that wide";

    atlas.stamp(ra); // a is now the most recent
    // The request is 2x1 cells, so b is cut down to its upper row and its lower row, at 0,2,
    // returns to the free list.
    EXPECT_EQ(rb, atlas.find_used_region(16, 8)) << "a and c are too narrow";
    EXPECT_EQ(nullptr, atlas.find_region(b));
    EXPECT_EQ("0,2 2x1", free_list(atlas).back()) << "the rest of b is free";
    // Free cells remain, yet a used region is given up: this call does not look for free space
    // first, so a caller tries find_available_region before it.
    EXPECT_EQ(rc, atlas.find_used_region(8, 8)) << "c is older than a";
    EXPECT_EQ(ra, atlas.find_region(a));
    // Both evicted regions have lost their keys and only a is still counted. A caller has to enter
    // a returned region under its new key.
    EXPECT_EQ(1, atlas.get_used_count());
}

TEST_F(TextureCacheTest, KeysTellApartFullPointersAndSizes)
{
    // The atlas is a single row of eight cells, so successive one-cell requests take cells 0 to 5
    // and each key's index equals its place in the array.
    texture_cache atlas(64, 8, 1, false);
    int first = 0;
    int second = 0;
    // Sizes 12 and 268 differ by 256, so a key that kept only the low byte of the size would
    // confuse them. The last three keys each differ from the first in one optional argument.
    const texture_cache::key keys[] = {
        { &first, 'a', 12 },    { &first, 'a', 268 },      { &second, 'a', 12 },
        { &first, 'a', 12, 1 }, { &first, 'a', 12, 0, 1 }, { &first, 'a', 12, 0, 0, 1 },
    };
    for (const texture_cache::key& k : keys)
        atlas.enter(k, atlas.find_available_region(8, 8));
    EXPECT_EQ(6, atlas.get_used_count());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(i, atlas.index_of(atlas.find_region(keys[i]))) << i;
    // A pointer differing only in its high bytes is another key.
    const texture_cache::key high(reinterpret_cast<const void*>(uintptr_t(&first) ^ (uintptr_t(1) << 40)), 'a', 12);
    if (sizeof(void*) == 8) {
        EXPECT_EQ(nullptr, atlas.find_region(high));
    }
}

TEST_F(TextureCacheTest, AKeyEnteredTwiceStopsADebugBuild)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the check is the debug build's";
#endif
    // Its first region would be neither free nor evictable until a reset.
    texture_cache atlas(32, 8, 1, false);
    int owner = 0;
    const texture_cache::key k(&owner, 'a', 12);
    atlas.enter(k, atlas.find_available_region(8, 8));
    // The second region is obtained outside the death check, so only the repeated enter can cause
    // the expected stop.
    texture_cache::region* second = atlas.find_available_region(8, 8);
    EXPECT_DEBUG_DEATH(atlas.enter(k, second), "atlas key entered twice");
}

TEST_F(TextureCacheTest, ResetMakesTheAtlasWholeAndRestartsTheStamps)
{
    texture_cache atlas(64, 64, 1, false);
    int owner = 0;
    atlas.enter({ &owner, 'a', 12 }, atlas.find_available_region(16, 16));
    atlas.enter({ &owner, 'b', 12 }, atlas.find_available_region(16, 16));
    // Reset drops both keys and joins the split pieces into one 8x8 cell region.
    atlas.reset();
    EXPECT_EQ(0, atlas.get_used_count());
    EXPECT_EQ(nullptr, atlas.find_used_region(8, 8));
    EXPECT_EQ((std::vector<std::string>{ "0,0 8x8" }), free_list(atlas));
    texture_cache::region* r = atlas.find_available_region(8, 8);
    atlas.enter({ &owner, 'c', 12 }, r);
    // Stamps count from zero again, so the first entry after a reset gets 0 despite the two
    // entries made before it.
    EXPECT_EQ(0u, r->stamp);
}

TEST_F(TextureCacheTest, TheFirstLockOfAnEmptyAtlasClearsTheTextureAndStaysOpen)
{
    texture_cache atlas(16, 8, 1, false);
    Bitmap* bitmap = bitmap_of(atlas);
    unsigned char* pixels = atlas.lock_for_writing();
    ASSERT_NE(nullptr, pixels);
    EXPECT_EQ(std::vector<unsigned char>(16 * 8, 0), bitmap->pixels());

    int owner = 0;
    texture_cache::region* r = atlas.find_available_region(8, 8);
    atlas.enter({ &owner, 'a', 12 }, r);
    // Filling both cells with 7 through the locked pointer makes a later clear visible.
    std::memset(pixels, 7, 16 * 8);
    EXPECT_EQ(pixels, atlas.lock_for_writing()) << "still locked: no second lock";
    EXPECT_EQ(1, bitmap->locks());
    atlas.clear_region(r, 8, 8);
    // Rows are 16 bytes long, so 7 * 16 + 7 is the last pixel of the left cell and the next byte
    // is the first one of the right cell in that row.
    EXPECT_EQ(0, bitmap->pixels()[7 * 16 + 7]);
    EXPECT_EQ(7, bitmap->pixels()[7 * 16 + 8]) << "the neighbour cell keeps its pixels";

    atlas.unlock();
    EXPECT_EQ(1, bitmap->unlocks());
    EXPECT_FALSE(atlas.is_locked());
    // The atlas now holds a key, so this new lock must not clear the texture as the first one did.
    // Byte 8 lies in the right cell, which clear_region left at 7.
    atlas.lock_for_writing();
    EXPECT_EQ(7, bitmap->pixels()[8]) << "an atlas holding glyphs keeps them across locks";
}

} // namespace
