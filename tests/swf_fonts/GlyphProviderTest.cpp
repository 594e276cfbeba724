// The TrueType glyph source: font files by name and style, faces shared per
// file, glyph metrics and images, and the glyph atlas with its filters and
// its flush, evict and reset ladder.

#include "support/swfplayer/FontTestSupport.h"

#include "support/StreamCapture.h"
#include "swfplayer/glyph_texture_cache.h"
#include "swfplayer/rect.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>

namespace {

// FreeType's start fails with this error while it is not 0.
FT_Error g_init_error = 0;

} // namespace

// Stands before the library's own: the provider's start then meets the
// error a test sets.
extern "C" FT_Error FT_Init_FreeType(FT_Library* library)
{
    // The set error comes back before the real function is looked up, so the failing path never
    // touches FreeType. While the value is 0 the call passes straight through, which the other
    // tests rely on for their real faces.
    if (g_init_error != 0)
        return g_init_error;
    // RTLD_NEXT asks for the definition that follows this one in the search order. A plain lookup
    // by name could find this function again and recurse without end. The static keeps the result,
    // so the lookup runs once per process.
    static const auto real = reinterpret_cast<FT_Error (*)(FT_Library*)>(dlsym(RTLD_NEXT, "FT_Init_FreeType"));
    return real(library);
}

namespace {

using swfplayer::glyph_provider;
using swfplayer::glyph_texture_cache;
using swfplayer::rect;
using swfplayer::tu_string;
using Bitmap = testsupport::RecordingRenderHandler::Bitmap;
using swffonts::render_dejavu;

class GlyphProviderTest : public swffonts::FontTest
{
};

TEST_F(GlyphProviderTest, NamesAndStylesLeadingToOneFileShareOneFace)
{
    link_font("mplus-1c-regular.ttf");
    link_font("Sans.ttf");
    glyph_provider* provider = install_provider(0, 0);
    // Two different names are asked for and the entity pointers compared. Equal pointers mean that
    // the face is shared by file and not opened again for the second name.
    swfplayer::face_entity* kozuka = provider->get_face_entity("Kozuka Gothic Pro M", false, false);
    ASSERT_NE(nullptr, kozuka);
    EXPECT_NE(nullptr, kozuka->get_face());
    EXPECT_EQ(kozuka, provider->get_face_entity("M+ 1c", false, false));
    swfplayer::face_entity* sans = provider->get_face_entity("Sans", false, false);
    EXPECT_NE(kozuka, sans);
    // No bold or italic file is linked here, so the styled request ends at the same Sans.ttf and
    // must give the plain entity back.
    EXPECT_EQ(sans, provider->get_face_entity("Sans", true, true));
    EXPECT_NE(sans, provider->get_face_entity("sans", false, false)) << "keys compare with case";
}

// Without FreeType no text can show: the program says why and stops.
TEST(GlyphProviderStart, AFailedFreeTypeStartEndsTheProgram)
{
    // The threadsafe style runs the test program anew for the child instead of continuing from a
    // bare fork, so the statement below starts in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The error is set inside the statement, so it changes the child's copy of g_init_error and
    // the parent's stays 0 for the tests that follow. FT_Err_Out_Of_Memory is 0x40, which the
    // message prints in decimal as 64.
    EXPECT_EXIT(
        {
            g_init_error = FT_Err_Out_Of_Memory;
            glyph_provider provider(0, 0, false);
        },
        ::testing::ExitedWithCode(1), "^can't init FreeType!  error = 64\n$");
}

TEST_F(GlyphProviderTest, FilesThatDoNotOpenAnswerNothing)
{
    // Without the third argument the provider works in file mode; the one made further down passes
    // true for memory mode. The two differ in what they keep of a failed opening.
    glyph_provider* file_mode = install_provider(0, 0);
    swfplayer::face_entity* missing = file_mode->get_face_entity("Nowhere", false, false);
    ASSERT_NE(nullptr, missing) << "in file mode the failure is kept as an entity without face";
    EXPECT_EQ(nullptr, missing->get_face());
    rect bounds;
    // The start value of -1 is a marker: the check after the call shows that a failed request
    // leaves the caller's advance as it was.
    float advance = -1;
    EXPECT_EQ(nullptr, file_mode->get_char_image('A', "Nowhere", false, false, 12, &bounds, &advance));
    EXPECT_EQ(-1, advance);

    // A name the host cannot map (its path would not fit) is logged once.
    const std::string long_name(300, 'x');
    // Unlike the missing file above, a name without a path gives no entity at all. The second
    // request must answer the same without adding a second log line.
    EXPECT_EQ(nullptr, file_mode->get_face_entity(long_name.c_str(), false, false));
    EXPECT_EQ(nullptr, file_mode->get_face_entity(long_name.c_str(), false, false));
    EXPECT_EQ(1, count_logged("can't find font file '" + long_name + "'"));

    glyph_provider* memory_mode = install_provider(0, 0, true);
    EXPECT_EQ(nullptr, memory_mode->get_face_entity("Nowhere", false, false));
    EXPECT_EQ(nullptr, memory_mode->get_face_entity("Nowhere", false, false));
    EXPECT_EQ(2, count_logged("some error opening font './Nowhere.ttf'")) << "tried again each time";
    // The file appears after two failed requests. Because memory mode kept nothing of those
    // failures, the same provider can open it now; a remembered failure would make the next
    // request return null.
    link_font("Nowhere.ttf");
    swfplayer::face_entity* found = memory_mode->get_face_entity("Nowhere", false, false);
    ASSERT_NE(nullptr, found);
    EXPECT_NE(nullptr, found->get_face());
}

// A font file cut short or of random bytes is named once on standard error,
// not in the player's log, and answers nothing, in both modes.
TEST_F(GlyphProviderTest, DamagedFilesAreNamedOnceAndAnswerNothing)
{
    const std::string font = testsupport::ReadFileBytes(swffonts::dejavu_path());
    std::string random(font.size(), '\0');
    // 131 is odd, so the low byte runs through all 256 values before it repeats, starting 7, 138,
    // 13, 144. The content is the same on every run, and it has the real font's length, so its
    // size cannot be what gets it refused.
    for (size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>(i * 131 + 7);
    const struct
    {
        const char* what;
        std::string file;
        // The text expected at the end of the message's first part. For the halved file it holds
        // the length that was kept, so the message must name the place where the data stops.
        std::string reason;
    } cases[] = {
        { "halved", font.substr(0, font.size() / 2),
          "past its end at " + std::to_string(font.size() / 2) + " (cut short)" },
        { "random", random, "it is not a TrueType or OpenType font" },
        { "emptied", "", "it holds 0 bytes, too few for a font" },
    };
    // Both modes go through all three kinds of damage. Each round writes the file again under the
    // same name and installs a new provider, so an entity kept from the round before cannot answer
    // for this one.
    for (bool memory : { false, true }) {
        for (const auto& c : cases) {
            m_folder.write("Damaged.ttf", c.file);
            glyph_provider* provider = install_provider(0, 0, memory);
            ascore::LogRecorder::lines().clear();
            // The capture starts after the provider is installed and the log is cleared, so what
            // it holds comes from the two requests below and not from the setup.
            testsupport::StreamCapture err(STDERR_FILENO);
            // Two requests against one expected newline: the second must be answered from what the
            // first one found, without naming the file again.
            for (int ask = 0; ask < 2; ++ask) {
                swfplayer::face_entity* face = provider->get_face_entity("Damaged", false, false);
                ASSERT_NE(nullptr, face) << c.what;
                EXPECT_EQ(nullptr, face->get_face()) << c.what;
            }
            const std::string said = err.take();
            // Searching backwards from position 0 can match at the very start alone, so this is a
            // test for a prefix.
            EXPECT_EQ(said.rfind("error: font file './Damaged.ttf' is damaged: ", 0), 0u) << said;
            EXPECT_NE(said.find(c.reason + "; text in its font draws without it\n"), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << (memory ? " in memory" : "");
            EXPECT_TRUE(ascore::LogRecorder::lines().empty());
        }
    }
}

TEST_F(GlyphProviderTest, TimesNewRomanFallsBackToTheSystemTimesFiles)
{
    // The 300 extra characters make the host's own path too long, as in the test above, so the
    // lookup has to go on to the fallback. The name still begins with "Times New Roman", which is
    // what sets it apart from the equally long name of y's below.
    const std::string beyond_the_host = "Times New Roman " + std::string(300, 'x');
    const struct
    {
        bool bold, italic;
        const char* path;
    } cases[] = {
        { false, false, "/usr/share/fonts/truetype/times.ttf" },
        { true, false, "/usr/share/fonts/truetype/timesb.ttf" },
        { false, true, "/usr/share/fonts/truetype/timesi.ttf" },
        { true, true, "/usr/share/fonts/truetype/timesbi.ttf" },
    };
    for (const auto& c : cases) {
        tu_string path;
        ASSERT_TRUE(swfplayer::get_fontfile(beyond_the_host.c_str(), path, c.bold, c.italic));
        EXPECT_STREQ(c.path, path.c_str());
    }
    tu_string path;
    // A name that is too long and not a Times one has no fallback and is refused, and so is a null
    // name. A short name never gets that far: it becomes a path in the current folder, whether or
    // not the file exists.
    EXPECT_FALSE(swfplayer::get_fontfile(std::string(300, 'y').c_str(), path, false, false));
    EXPECT_FALSE(swfplayer::get_fontfile(nullptr, path, false, false));
    ASSERT_TRUE(swfplayer::get_fontfile("Sans", path, false, false));
    EXPECT_STREQ("./Sans.ttf", path.c_str());
}

TEST_F(GlyphProviderTest, GlyphImagesWithoutAtlasArePowersOfTwo)
{
    const struct
    {
        int pitch, rows, width, height;
    } cases[] = { { 3, 5, 4, 8 }, { 9, 1, 16, 1 }, { 0, 0, 4, 1 }, { 16, 17, 16, 32 } };
    // Sizes go up to the next power of two and stay when they are one already: 9 becomes 16, 16
    // stays, 17 becomes 32. An empty bitmap still gets 4 x 1, so no side of an image is ever 0
    // here.
    for (const auto& c : cases) {
        int width = 0;
        int height = 0;
        glyph_provider::image_size(c.pitch, c.rows, &width, &height);
        EXPECT_EQ(c.width, width) << c.pitch;
        EXPECT_EQ(c.height, height) << c.rows;
    }

    link_font("Sans.ttf");
    glyph_provider* provider = install_provider(0, 0);
    rect bounds;
    float advance = 0;
    Bitmap* image = static_cast<Bitmap*>(provider->get_char_image('g', "Sans", false, false, 20, &bounds, &advance));
    ASSERT_NE(nullptr, image);
    // The same glyph rendered apart from the provider serves as the reference for pixels and
    // metrics.
    const swffonts::RenderedGlyph g = render_dejavu('g', 20);
    int width = 0;
    int height = 0;
    glyph_provider::image_size(g.pitch, g.rows, &width, &height);
    ASSERT_EQ(width, image->get_width());
    ASSERT_EQ(height, image->get_height());
    for (int y = 0; y < g.rows; ++y) {
        // The reference has g.width bytes in a row and the image has width, so the two are indexed
        // with different strides. Columns right of the glyph must be 0, or the padding would show
        // as a smear beside it.
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(x < g.width ? g.pixels[y * g.width + x] : 0, image->alpha()[y * width + x]) << x << "," << y;
    }
    EXPECT_FLOAT_EQ(float(g.width) / width, bounds.m_x_max);
    EXPECT_FLOAT_EQ(float(g.rows) / height, bounds.m_y_max);
    // The baseline is given as a share of the image height: the bearing over the glyph's height,
    // scaled by the part of the image that the glyph fills. A glyph that stands on the baseline
    // has equal bearing and height, so both values agree.
    EXPECT_FLOAT_EQ(bounds.m_y_max * float(g.metrics.horiBearingY) / float(g.metrics.height), bounds.m_y_min);
    // FreeType counts 64 units to a pixel and the player 1024 to an em, so the factor is 1024 / 64
    // = 16, divided by the pixel size. An advance of 10 pixels at size 20 is 640 * 16 / 20 = 512,
    // half an em.
    EXPECT_FLOAT_EQ(float(g.metrics.horiAdvance) * 16 / 20, advance);

    // Asked again, the glyph comes from the face's table: no new image.
    EXPECT_EQ(image, provider->get_char_image('g', "Sans", false, false, 20, &bounds, &advance));
    EXPECT_EQ(1, count_calls("create_bitmap_info_alpha"));
}

TEST_F(GlyphProviderTest, WithAnAtlasGlyphsReportMetricsAsShareOfTheirRegion)
{
    link_font("Sans.ttf");
    glyph_provider* provider = install_provider(256, 256);
    // '+' is 16 pixels wide at 24: a whole number of cells before the margin.
    for (uint16_t code : { 'W', 'j', '.', '+' }) {
        rect bounds;
        float advance = 0;
        // With an atlas the image returned is the one shared texture for every glyph, so the
        // bounds must be measured against the glyph's region and not against the image.
        EXPECT_EQ(provider->get_atlas()->get_bitmap(),
                  provider->get_char_image(code, "Sans", false, false, 24, &bounds, &advance));
        const swffonts::RenderedGlyph g = render_dejavu(code, 24);
        const int gw = int(g.metrics.width / 64);
        const int gh = int(g.metrics.height / 64);
        // One pixel of margin is added before the size is rounded up to whole cells of 8. For a 16
        // pixel wide glyph that gives 17 and then 24, so its share is 16 / 24; without the margin
        // it would be 16 / 16.
        int tw = gw + 1;
        int th = gh + 1;
        swfplayer::texture_cache::get_region_size_requirement(tw, th);
        EXPECT_FLOAT_EQ(float(gw) / tw, bounds.m_x_max) << char(code);
        EXPECT_FLOAT_EQ(float(gh) / th, bounds.m_y_max) << char(code);
        // The left bearing is stored with its sign turned, as a share of the region's width.
        // Drawing negates it again to find the glyph's left edge.
        EXPECT_FLOAT_EQ(-bounds.m_x_max * float(g.metrics.horiBearingX) / float(g.metrics.width), bounds.m_x_min);
        EXPECT_FLOAT_EQ(float(g.metrics.horiAdvance) * 16 / 24, advance);
    }
    // A glyph without outline has no bearing to share out.
    rect space;
    float space_advance = 0;
    ASSERT_NE(nullptr, provider->get_char_image(' ', "Sans", false, false, 24, &space, &space_advance));
    EXPECT_EQ(0, space.m_x_min);
    EXPECT_EQ(0, space.m_y_min);
    EXPECT_GT(space_advance, 0);

    // A size under a pixel is one pixel.
    rect tiny, one;
    float tiny_advance = 0, one_advance = 0;
    ASSERT_NE(nullptr, provider->get_char_image('W', "Sans", false, false, 0, &tiny, &tiny_advance));
    ASSERT_NE(nullptr, provider->get_char_image('W', "Sans", false, false, 1, &one, &one_advance));
    EXPECT_EQ(one_advance, tiny_advance);
    // The advance is divided by the pixel size, so a size of 0 taken as it stands would give
    // infinity or no number.
    EXPECT_TRUE(std::isfinite(tiny_advance));
}

TEST_F(GlyphProviderTest, GlowWeightsFormADiamond)
{
    EXPECT_EQ(255, glyph_texture_cache::glow_weight(1, 0, 0));
    for (auto d : { std::make_pair(1, 0), std::make_pair(0, -1), std::make_pair(-1, 0), std::make_pair(0, 1) })
        EXPECT_EQ(213, glyph_texture_cache::glow_weight(1, d.first, d.second));
    // The diagonal neighbour counts as two steps away and already weighs nothing at radius 1,
    // where the four straight neighbours weigh 213.
    EXPECT_EQ(0, glyph_texture_cache::glow_weight(1, 1, 1));
    // The index is the distance along one axis. At radius 2 the weight is still 179 at distance 3
    // and drops to 0 at 4, which is why the glow test further down looks for ink at 3 pixels and
    // for none at 4.
    const int by_distance[] = { 255, 236, 213, 179, 0 };
    for (int d = 0; d <= 4; ++d)
        EXPECT_EQ(by_distance[d], glyph_texture_cache::glow_weight(2, d, 0)) << d;
}

class GlyphAtlasTest : public swffonts::FontTest
{
protected:
    GlyphAtlasTest() { link_font("Sans.ttf"); }

    // Goes through m_provider, which stays null until the test installs a provider, so the atlas
    // size has to be chosen before the first region is asked for.
    void* face() { return m_provider->get_face_entity("Sans", false, false); }
    // The region of a glyph as "x,y wxh", or "none".
    std::string region(uint16_t code, int size, glyph_texture_cache::filter_info filter = {})
    {
        rect bounds;
        // Regions start at 0 or above, so a negative left edge that survives the call means that
        // no place was found.
        bounds.m_x_min = -1;
        m_provider->get_atlas()->get_glyph_region(code, face(), size, filter, bounds);
        if (bounds.m_x_min < 0)
            return "none";
        return std::to_string(int(bounds.m_x_min)) + "," + std::to_string(int(bounds.m_y_min)) + " " +
            std::to_string(int(bounds.m_x_max - bounds.m_x_min)) + "x" +
            std::to_string(int(bounds.m_y_max - bounds.m_y_min));
    }
    Bitmap* texture() { return static_cast<Bitmap*>(m_provider->get_atlas()->get_bitmap()); }

    glyph_provider* m_provider = nullptr;
};

TEST_F(GlyphAtlasTest, APlainGlyphIsCopiedIntoItsRegionAndTheRestIsCleared)
{
    m_provider = install_provider(64, 64);
    const swffonts::RenderedGlyph g = render_dejavu('Q', 20);
    // The region is sized from the bitmap's pitch and rows, plus one pixel of margin each way, and
    // then rounded up to whole cells.
    int w = g.pitch + 1;
    int h = g.rows + 1;
    swfplayer::texture_cache::get_region_size_requirement(w, h);
    EXPECT_EQ("0,0 " + std::to_string(w) + "x" + std::to_string(h), region('Q', 20));
    const std::vector<unsigned char>& pixels = texture()->alpha();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int expected = x < g.width && y < g.rows ? g.pixels[y * g.width + x] : 0;
            ASSERT_EQ(expected, pixels[y * 64 + x]) << x << "," << y;
        }
    }
    EXPECT_EQ(0, pixels[63 * 64 + 63]) << "the first lock cleared the texture";
    // Clearing the texture and copying the glyph share one lock. The texture stays locked after
    // that, until unlock_all below ends it.
    EXPECT_EQ(1, texture()->locks());

    swfplayer::texture_cache::unlock_all(m_context.get_ptr());
    EXPECT_EQ(1, texture()->unlocks());
    EXPECT_FALSE(m_provider->get_atlas()->is_locked());
    swfplayer::texture_cache::unlock_all(m_context.get_ptr());
    EXPECT_EQ(1, texture()->unlocks()) << "an unlocked atlas is left alone";
}

TEST_F(GlyphAtlasTest, GlowAndBlurGetRegionsOfTheirOwnThatHoldTheSpreadImage)
{
    m_provider = install_provider(256, 256);
    const std::string plain = region('I', 16);
    glyph_texture_cache::filter_info glow;
    glow.glow = 2;
    glyph_texture_cache::filter_info blur;
    blur.blur_x = 3;
    blur.blur_y = 1;
    const std::string glowing = region('I', 16, glow);
    const std::string blurred = region('I', 16, blur);
    EXPECT_NE(plain, glowing);
    EXPECT_NE(glowing, blurred);
    // The filter is part of what identifies a region, so one character at one size takes three
    // places: plain, glowing and blurred.
    EXPECT_EQ(3, m_provider->get_atlas()->get_used_count());
    EXPECT_EQ(plain, region('I', 16)) << "found again, not rendered again";

    // The glow reaches g pixels up and left of the glyph, which sits at
    // (g, g); the blur spreads blur_x pixels left of the glyph at blur_x.
    const swffonts::RenderedGlyph g = render_dejavu('I', 16);
    const std::vector<unsigned char>& pixels = texture()->alpha();
    rect r;
    m_provider->get_atlas()->get_glyph_region('I', face(), 16, glow, r);
    const int x0 = int(r.m_x_min), y0 = int(r.m_y_min);
    EXPECT_GE(pixels[(y0 + 2) * 256 + x0 + 2], g.pixels[0]) << "the glyph at full weight or more";
    EXPECT_NE(0, pixels[y0 * 256 + x0 + 2]) << "two above the glyph";
    EXPECT_NE(0, pixels[(y0 + 2) * 256 + x0]) << "two left of the glyph";
    // Rightwards it reaches g + 1: from the stem's last well-covered column
    // in the middle row, and no further than that from the glyph's last.
    const int row = g.rows / 2;
    // Finds the last column in the middle row that is more than half covered. A faintly covered
    // edge column could weigh down to 0 after the glow, so the reach is measured from here.
    int stem = 0;
    for (int x = 0; x < g.width; ++x)
        stem = g.pixels[row * g.width + x] > 128 ? x : stem;
    const int middle_row = (y0 + 2 + row) * 256;
    EXPECT_NE(0, pixels[middle_row + x0 + 2 + stem + 3]) << "g + 1 right of the stem";
    EXPECT_EQ(0, pixels[middle_row + x0 + 2 + g.width - 1 + 4]);
    EXPECT_NE(0, pixels[(y0 + 2 + g.rows - 1 + 3) * 256 + x0 + 2 + stem]) << "g + 1 below the stem";
    m_provider->get_atlas()->get_glyph_region('I', face(), 16, blur, r);
    // The blur moves the glyph down by blur_y, here 1, so its middle row is at 1 + rows / 2 in the
    // region. The first column of the region is then blur_x = 3 pixels left of the glyph.
    const int bx = int(r.m_x_min), middle = int(r.m_y_min) + 1 + g.rows / 2;
    EXPECT_NE(0, pixels[middle * 256 + bx]) << "three left of the glyph";
    EXPECT_LT(pixels[middle * 256 + bx + 3], 255) << "the stem is blurred";
}

TEST_F(GlyphAtlasTest, AFullAtlasFlushesThenEvictsTheLeastRecentlyUsedThenStartsOver)
{
    // Two one-cell glyphs fill a 16 x 8 atlas.
    for (uint16_t code : { 'a', 'c', 'e' }) {
        // Guards the numbers this test rests on: up to 7 pixels plus 1 of margin is 8, one cell. A
        // reference glyph any larger would take two cells and change which step makes room.
        const swffonts::RenderedGlyph g = render_dejavu(code, 8);
        ASSERT_LE(g.pitch, 7);
        ASSERT_LE(g.rows, 7);
    }
    m_provider = install_provider(16, 8);
    const std::string a = region('a', 8);
    const std::string c = region('c', 8);
    // Asking for a again makes c the oldest, though a was placed first. Eviction by order of
    // placing would remove a instead, and the check for e would fail.
    EXPECT_EQ(a, region('a', 8)) << "a is now the most recent";
    m_handler.clear();
    EXPECT_EQ(c, region('e', 8)) << "e takes c's place";
    EXPECT_EQ(1, count_calls("flush"));
    EXPECT_EQ(a, region('a', 8));
    EXPECT_EQ(1, count_calls("flush"));

    // A glyph larger than any held region: flush, no eviction fits, reset.
    const swffonts::RenderedGlyph big = render_dejavu('=', 14);
    // A pitch of 8 to 14 plus the margin rounds up to 16, and up to 7 rows round up to 8, so this
    // glyph needs the whole atlas. The regions held are 8 x 8, and giving up either would not make
    // enough room.
    ASSERT_GT(big.pitch, 7);
    ASSERT_LE(big.pitch, 14);
    ASSERT_LE(big.rows, 7);
    EXPECT_EQ("0,0 16x8", region('=', 14));
    EXPECT_EQ(2, count_calls("flush"));
    EXPECT_EQ(1, m_provider->get_atlas()->get_used_count());

    // One that is larger than the atlas is not placed.
    EXPECT_EQ("none", region('M', 40));
}

} // namespace
