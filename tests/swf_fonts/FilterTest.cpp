// Filter lists as place records carry them, and the filter engine's copy,
// Gaussian passes and cached display.

#include "packkit/SwfFilters.h"
#include "support/MemoryFile.h"
#include "support/RecordingRenderHandler.h"
#include "support/swfplayer/SwfMovieTestSupport.h"
#include "swfplayer/effect.h"
#include "swfplayer/filter_engine.h"
#include "swfplayer/filter_list.h"
#include "swfplayer/render.h"
#include "swfplayer/swfplayer_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using packkit::SwfWriter;
using swfplayer::filter;
using swfplayer::filter_engine;
namespace tags = packkit::swftags;

// Reads the bytes as one tag's filter list into fx.
bool read_list(const std::vector<uint8_t>& list, swfplayer::effect& fx)
{
    // The list is wrapped in a tag because the reader takes its end from the open tag; that end is
    // what stops a list that claims more data than it has.
    SwfWriter tag;
    tag.longTag(70, list);
    testsupport::MemoryFile file(tag.bytes());
    swfplayer::tu_file* in_file = file.new_file();
    bool complete = false;
    {
        // The stream uses in_file, so it lives in an inner scope that ends before the file is
        // deleted.
        swfplayer::stream in(in_file);
        in.open_tag();
        complete = swfplayer::read_filter_list(&in, fx);
        in.close_tag();
    }
    // new_file() hands over ownership, so the helper has to delete the file itself.
    delete in_file;
    return complete;
}

class FilterListTest : public swfmovie::MovieTest
{
};

TEST_F(FilterListTest, KeepsShadowsBlursAndGlowsAndReadsPastTheRest)
{
    SwfWriter w;
    // The count byte covers the skipped kinds too. The bevel and the unknown filter sit between
    // kept ones, so the blur and the shadow read correctly only if both are passed over by their
    // exact length.
    w.u8(5);
    tags::glowFilter(w, { 10, 20, 30, 40 }, 3, 5, { -2, 0xE4, 0x77 });
    tags::bevelFilter(w);
    tags::unknownFilter(w, 9);
    tags::blurFilter(w, 2.5, 0, 3);
    tags::dropShadowFilter(w, { 1, 2, 3, 4 }, 1, 2, 0.5, 4, { 3, 0x65, 0x42 });

    swfplayer::effect fx;
    // A filter already in the effect shows that reading appends: 1 + 3 kept = 4, and the new ones
    // start at index 1.
    fx.filters.push_back(filter{});
    ASSERT_TRUE(read_list(w.bytes(), fx));
    ASSERT_EQ(4, fx.filters.size()) << "appended after the filter already there";

    const filter& glow = fx.filters[1];
    EXPECT_EQ(filter::GLOW, glow.type);
    // The first and third colour bytes change places: 10, 20, 30, 40 is kept as 30, 20, 10, 40.
    EXPECT_EQ((std::vector<int>{ 30, 20, 10, 40 }), std::vector<int>(glow.color, glow.color + 4));
    EXPECT_EQ(3, glow.blur_x);
    EXPECT_EQ(5, glow.blur_y);
    // The low strength byte is signed. The next byte, 0xE4, is 1110 0100 in binary: its top three
    // bits set inner_glow, knockout and composite_source, and the low five give the strength of 4.
    EXPECT_EQ(-2, glow.strength_low);
    EXPECT_TRUE(glow.inner_glow);
    EXPECT_TRUE(glow.knockout);
    EXPECT_TRUE(glow.composite_source);
    EXPECT_EQ(4, glow.strength);
    EXPECT_EQ(1, glow.blur_passes);

    const filter& blur = fx.filters[2];
    EXPECT_EQ(filter::BLUR, blur.type);
    EXPECT_EQ(2.5f, blur.blur_x);
    EXPECT_EQ(0, blur.blur_y);
    EXPECT_EQ(3, blur.blur_passes);

    const filter& shadow = fx.filters[3];
    EXPECT_EQ(filter::DROP_SHADOW, shadow.type);
    EXPECT_EQ((std::vector<int>{ 3, 2, 1, 4 }), std::vector<int>(shadow.color, shadow.color + 4));
    EXPECT_EQ(0.5f, shadow.angle);
    EXPECT_EQ(4, shadow.distance);
    // The same split as in the glow: 0x65 is 0110 0101, so the inner flag is off, the next two are
    // on and the strength is 5.
    EXPECT_EQ(3, shadow.strength_low);
    EXPECT_FALSE(shadow.inner_shadow);
    EXPECT_TRUE(shadow.knockout);
    EXPECT_TRUE(shadow.composite_source);
    EXPECT_EQ(5, shadow.strength);
    EXPECT_EQ(0x42, shadow.extra);
    EXPECT_EQ(0, shadow.blur_passes);
}

TEST_F(FilterListTest, SkippedKindsAreBoundedByTheTag)
{
    // The first byte is the filter count, the second the id of the first filter. The lists
    // announce more data than the tag holds, so the reader must stop at the tag's end and report
    // failure rather than read on.
    const std::vector<std::vector<uint8_t>> lists = {
        { 1, 4, 255 }, // gradient glow of 255 colours
        { 1, 5, 255, 255 }, // convolution of 255 x 255
        { 1, 6, 0, 0 }, // colour matrix
        { 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2 }, // a glow cut short
    };
    for (const auto& list : lists) {
        swfplayer::effect fx;
        EXPECT_FALSE(read_list(list, fx)) << int(list[1]);
        // The expected size is 0 for the lists of one filter and 1 for the last. There the filter
        // of id 1 is whole, with its nine bytes, and stays; the second, of id 2, has no body and
        // is dropped.
        EXPECT_EQ(1 - (list[0] == 1), fx.filters.size()) << "a cut filter is not kept";
    }
}

// A one-byte-per-pixel raster over a buffer.
filter_engine::raster alpha_raster(std::vector<uint8_t>& bytes, int width, int height, int pitch)
{
    // The fields are data, corner x and y, width, height, pitch and bytes per pixel. The raster
    // points into the vector, so the vector must outlive it and must not be resized meanwhile.
    return { bytes.data(), 0, 0, width, height, pitch, 1 };
}

filter blur_of(float x, float y)
{
    filter f;
    f.type = filter::BLUR;
    f.blur_x = x;
    f.blur_y = y;
    return f;
}

// The weights of a pass of radius r, as a single pixel spreads them.
std::vector<int> impulse_row(float blur, int width)
{
    // A single full pixel in the middle of a row turns the pass into a readout of its kernel: a
    // weight k shows up as int(255 * k) at its distance from the centre.
    std::vector<uint8_t> src(width, 0), dst(width, 0);
    src[width / 2] = 255;
    const filter f = blur_of(blur, 0);
    filter_engine::params p{ &f, alpha_raster(src, width, 1, width), alpha_raster(dst, width, 1, width) };
    filter_engine::apply_blur_h(p);
    return std::vector<int>(dst.begin(), dst.end());
}

TEST(FilterEngineTest, KernelsHoldTwoRadiiPlusOneNormalisedSymmetricWeights)
{
    // The radius is the whole part of the blur size, capped at 127: 2.9 gives 2 and 200 gives 127.
    // Sizes under 1 give radius 0, a kernel with one weight.
    const struct
    {
        float blur;
        int radius;
    } cases[] = { { 1, 1 }, { 2.9f, 2 }, { 127.9f, 127 }, { 200, 127 }, { 0.7f, 0 }, { 0.2f, 0 } };
    for (const auto& c : cases) {
        // Sized for the largest radius; a smaller one fills just the first 2 * radius + 1 entries,
        // with the centre at index radius.
        float w[2 * filter_engine::MAX_RADIUS + 1];
        ASSERT_EQ(c.radius, filter_engine::gaussian_kernel(c.blur, w)) << c.blur;
        double sum = 0;
        for (int i = 0; i <= 2 * c.radius; ++i) {
            sum += w[i];
            EXPECT_FLOAT_EQ(w[i], w[2 * c.radius - i]) << c.blur << " " << i;
        }
        EXPECT_NEAR(1.0, sum, 1e-5) << c.blur;
    }
}

TEST(FilterEngineTest, ABlurOfOneSpreadsAPixelOverThreeNormalisedWeights)
{
    // σ = 0.5: weights e^-2, 1, e^-2 over their sum.
    const float side = std::exp(-2.0f) / (1 + 2 * std::exp(-2.0f));
    // Products are cut, not rounded. With side about 0.1065 this is int(27.16) = 27 and the centre
    // int(200.68) = 200, so the spread pixel adds up to 254 instead of 255.
    const int side_value = int(255 * side);
    const int centre_value = int(255 * (1 - 2 * side));
    EXPECT_EQ((std::vector<int>{ 0, side_value, centre_value, side_value, 0 }), impulse_row(1, 5));
}

TEST(FilterEngineTest, EdgesDarkenAndAOnePixelRasterKeepsTheCentreWeight)
{
    std::vector<uint8_t> src(4, 200), dst(4, 0);
    const filter f = blur_of(1, 0);
    filter_engine::params p{ &f, alpha_raster(src, 4, 1, 4), alpha_raster(dst, 4, 1, 4) };
    filter_engine::apply_blur_h(p);
    const float side = std::exp(-2.0f) / (1 + 2 * std::exp(-2.0f));
    // Pixels outside the raster count as 0 and the weights are not rescaled, so an end pixel loses
    // one side weight: 200 * 0.8935 gives 178.
    EXPECT_EQ(int(200 * (1 - side)), dst[0]);
    EXPECT_NEAR(200, dst[1], 1) << "inside, the weights sum to one";
    EXPECT_EQ(int(200 * (1 - side)), dst[3]);

    // One pixel wide and three high: a pass across finds no neighbour on either side, and the
    // centre weight alone remains, int(78.7) = 78.
    std::vector<uint8_t> column(3, 100), out(3, 0);
    filter_engine::params one{ &f, alpha_raster(column, 1, 3, 1), alpha_raster(out, 1, 3, 1) };
    filter_engine::apply_blur_h(one);
    EXPECT_EQ(int(100 * (1 - 2 * side)), out[1]);
}

TEST(FilterEngineTest, RadiusZeroCopiesAndLargeRadiiAreClamped)
{
    EXPECT_EQ((std::vector<int>{ 0, 0, 255, 0, 0 }), impulse_row(0.5f, 5));
    EXPECT_EQ((std::vector<int>{ 0, 0, 255, 0, 0 }), impulse_row(0.3f, 5)) << "a size under a pixel keeps the image";
    // Zero differs from a small size. At 0.3 the pass runs with radius 0 and copies the row; at 0
    // it leaves the destination as it was, here all zeros.
    EXPECT_EQ((std::vector<int>{ 0, 0, 0, 0, 0 }), impulse_row(0, 5)) << "no size writes nothing";

    // An even row darkens only within the radius of its ends: 127 for 200.
    std::vector<uint8_t> src(301, 255), dst(301, 0);
    const filter f = blur_of(200, 0);
    filter_engine::params p{ &f, alpha_raster(src, 301, 1, 301), alpha_raster(dst, 301, 1, 301) };
    filter_engine::apply_blur_h(p);
    // With radius 127 in a row of 301, pixels 127 to 173 have their whole window inside and come
    // out equal. Pixels 100 and 200 each lack 27 neighbours on one side and are darker.
    EXPECT_EQ(dst[150], dst[127]);
    EXPECT_LT(dst[100], dst[150]);
    EXPECT_EQ(dst[150], dst[173]);
    EXPECT_LT(dst[200], dst[150]);
}

TEST(FilterEngineTest, ApplyRunsThePassesItsSizesAskForAndLeavesTheResultInDst)
{
    // A 3 x 3 dot in a 9 x 9 raster, blurred across only, down only, or both.
    for (const auto& sizes : std::vector<std::pair<float, float>>{ { 2, 0 }, { 0, 2 }, { 2, 2 }, { 0, 0 } }) {
        std::vector<uint8_t> a(81, 0), b(81, 0);
        a[4 * 9 + 4] = 255;
        const filter f = blur_of(sizes.first, sizes.second);
        filter_engine::params p{ &f, alpha_raster(a, 9, 9, 9), alpha_raster(b, 9, 9, 9) };
        filter_engine::apply(p);
        // The result is read through p.dst and not from b, because apply() may exchange the two
        // rasters as its passes go back and forth; either buffer can end up as the destination.
        const uint8_t* out = p.dst.data;
        // The left neighbour lights up when there is a pass across, the upper one when there is a
        // pass down, and the diagonal one needs both. With both sizes 0 the centre must still
        // reach the destination.
        EXPECT_EQ(sizes.first > 0, out[4 * 9 + 3] != 0) << sizes.first << " " << sizes.second;
        EXPECT_EQ(sizes.second > 0, out[3 * 9 + 4] != 0) << sizes.first << " " << sizes.second;
        EXPECT_EQ(sizes.first > 0 && sizes.second > 0, out[3 * 9 + 3] != 0);
        EXPECT_NE(0, out[4 * 9 + 4]);
    }
}

TEST(FilterEngineTest, FourBytePassesPremultiplyByAlpha)
{
    // Two pixels: opaque white beside transparent white, blurred across.
    std::vector<uint8_t> src = { 255, 255, 255, 255, 255, 255, 255, 0 };
    std::vector<uint8_t> dst(8, 0);
    const filter f = blur_of(1, 0);
    filter_engine::params p{ &f, { src.data(), 0, 0, 2, 1, 8, 4 }, { dst.data(), 0, 0, 2, 1, 8, 4 } };
    // The transparent pixel's white must not leak into its neighbour. Weighted by alpha it adds
    // nothing, so the opaque pixel keeps just its centre share, 200 in all four channels, and the
    // other receives the side share, 27.
    filter_engine::apply_blur_h(p);
    const float side = std::exp(-2.0f) / (1 + 2 * std::exp(-2.0f));
    const int centre = int(255 * (1 - 2 * side));
    const int spread = int(255 * side);
    EXPECT_EQ((std::vector<uint8_t>{ uint8_t(centre), uint8_t(centre), uint8_t(centre), uint8_t(centre),
                                     uint8_t(spread), uint8_t(spread), uint8_t(spread), uint8_t(spread) }),
              dst);
}

TEST(FilterEngineTest, CopyMovesRowsBetweenCornersAndShadowsCopyGlowsClear)
{
    std::vector<uint8_t> src = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    std::vector<uint8_t> dst(16, 0);
    // A 2 x 2 block at column 1, row 1 of a three-wide source starts at index 1 * 3 + 1 = 4, the
    // value 5. It lands at column 2, row 1 of a four-wide target, index 1 * 4 + 2 = 6. Rows
    // advance by each raster's own pitch.
    filter_engine::raster from{ src.data(), 1, 1, 2, 2, 3, 1 };
    filter_engine::raster to{ dst.data(), 2, 1, 2, 2, 4, 1 };
    filter_engine::copy(from, to);
    EXPECT_EQ((std::vector<uint8_t>{ 0, 0, 0, 0, 0, 0, 5, 6, 0, 0, 8, 9, 0, 0, 0, 0 }), dst);

    filter shadow;
    shadow.type = filter::DROP_SHADOW;
    std::vector<uint8_t> copied(9, 0);
    filter_engine::params p{ &shadow, alpha_raster(src, 3, 3, 3), alpha_raster(copied, 3, 3, 3) };
    filter_engine::apply(p);
    EXPECT_EQ(src, copied);

    filter glow;
    glow.type = filter::GLOW;
    std::vector<uint8_t> other(9, 7);
    filter_engine::params g{ &glow, alpha_raster(src, 3, 3, 3), alpha_raster(other, 3, 3, 3) };
    filter_engine::apply(g);
    // For a glow the destination ends up on the source's buffer, and that buffer is cleared. This
    // wipes src, so the shadow check that compares against it has to run first.
    EXPECT_EQ(src.data(), g.dst.data);
    EXPECT_EQ(std::vector<uint8_t>(9, 0), src);
}

class FilterEngineDisplayTest : public ascore::PlayerTest
{
protected:
    // The handler is a global pointer to a member of this fixture. The destructor's body resets it
    // before m_handler is destroyed, so no later test draws through a dead object.
    FilterEngineDisplayTest() { swfplayer::set_render_handler(&m_handler); }
    ~FilterEngineDisplayTest() override { swfplayer::set_render_handler(nullptr); }
    testsupport::RecordingRenderHandler m_handler;
};

TEST_F(FilterEngineDisplayTest, DrawsACachedClipFromItsRegion)
{
    filter_engine engine(64, 32);
    EXPECT_EQ("create_bitmap_info_rgba 64 32", m_handler.calls().at(0));
    swfplayer::smart_ptr<ascore::TestClip> clip = new ascore::TestClip(player(), nullptr, 1);
    swfplayer::smart_ptr<ascore::TestClip> other = new ascore::TestClip(player(), nullptr, 2);
    EXPECT_FALSE(engine.display_cached(clip.get_ptr())) << "no cache yet";
    // Caching another clip first takes the atlas corner, so the region of the clip under test
    // starts at x = 8 and its offset shows in the drawn coordinates.
    ASSERT_TRUE(engine.add_cached(other.get_ptr(), swfplayer::rect()));
    swfplayer::rect bounds;
    // Bounds are in twips, 20 to the pixel: 320 x 160 is 16 x 8 pixels.
    bounds.m_x_max = 320;
    bounds.m_y_max = 160;
    ASSERT_TRUE(engine.add_cached(clip.get_ptr(), bounds)); // 16 x 8 pixels at (8, 0)
    m_handler.clear();
    EXPECT_TRUE(engine.display_cached(clip.get_ptr()));
    ASSERT_EQ(1u, m_handler.calls().size());
    // The first rect is the clip's bounds in twips, the second its region as fractions of the 64 x
    // 32 atlas: 8/64 = 0.125, 24/64 = 0.375 and 8/32 = 0.25.
    EXPECT_EQ("draw_bitmap matrix 1 0 0 0 1 0 rect 0 320 0 160 rect 0.125 0.375 0 0.25 rgba 255 255 255 255",
              m_handler.calls()[0]);
    // Once the clip is marked as the one being rendered, its cached image is refused, though the
    // cache entry was usable a moment ago.
    engine.set_rendering(clip.get_ptr());
    EXPECT_FALSE(engine.display_cached(clip.get_ptr()));
}

} // namespace
