// The tag-loader registry: the codes the player understands and their loaders.

#include "support/swfplayer/SwfMovieTestSupport.h"

#include "swfplayer/abc_def.h"
#include "swfplayer/do_action.h"
#include "swfplayer/shape_tag_loaders.h"
#include "swfplayer/tag_loaders.h"

namespace {

using namespace swfplayer;

// The order has no meaning, but the list must hold as many codes as the counts of 56 below. Code
// 1, ShowFrame, is absent because the read loop handles it.
const int REGISTERED[] = { 0,  2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21,
                           22, 24, 26, 28, 32, 33, 37, 34, 35, 36, 39, 43, 45, 46, 48, 56, 57, 58, 59,
                           60, 61, 62, 64, 66, 69, 70, 73, 74, 75, 76, 77, 82, 83, 84, 86, 88, 200 };

int registered_code_count()
{
    // A tag header has 10 bits for the code, so 0 to 1023 covers all codes a file can hold. Each
    // hit adds 1.
    int count = 0;
    for (int code = 0; code < 1024; ++code)
        count += get_tag_loader(code, nullptr);
    return count;
}

// Only its address is used, as a value that no lookup can return.
void marker_loader(stream*, int, movie_definition_sub*) { }

class TagLoaderRegistryTest : public swfmovie::MovieTest
{
};

TEST_F(TagLoaderRegistryTest, HoldsThe56CodesAndNoOther)
{
    // The count and the list work together: if 56 codes answer and each of the 56 listed is among
    // them, there can be no other.
    EXPECT_EQ(56, registered_code_count());
    for (int code : REGISTERED)
        EXPECT_TRUE(get_tag_loader(code, nullptr)) << code;

    // Set beforehand to show that a failed lookup leaves the argument as it was.
    loader_function found = marker_loader;
    EXPECT_FALSE(get_tag_loader(1, &found));
    EXPECT_FALSE(get_tag_loader(201, &found));
    EXPECT_EQ(&marker_loader, found);
}

TEST_F(TagLoaderRegistryTest, LoadersByCode)
{
    const struct
    {
        int code;
        loader_function loader;
    } cases[] = { { 0, end_loader },          { 12, do_action_loader },
                  { 24, null_loader },        { 59, do_init_action_loader },
                  { 2, define_shape_loader }, { 46, define_shape_morph_loader },
                  { 82, define_abc_loader } };
    for (const auto& c : cases) {
        loader_function found = nullptr;
        EXPECT_TRUE(get_tag_loader(c.code, &found));
        EXPECT_EQ(c.loader, found) << c.code;
    }
}

TEST_F(TagLoaderRegistryTest, RegistersOnceAndAgainAfterClearing)
{
    // The first test finds the registry filled without making this call, so it is a repeat here
    // and must change nothing.
    ensure_loaders_registered();
    EXPECT_EQ(56, registered_code_count());
    // Clearing has to reset the initialized flag along with the table, so that the next
    // ensure_loaders_registered() fills it again. The test ends with a full registry.
    clears_tag_loaders();
    EXPECT_FALSE(get_tag_loader(0, nullptr));
    EXPECT_FALSE(is_tag_loaders_initialized());
    ensure_loaders_registered();
    EXPECT_EQ(56, registered_code_count());
}

TEST_F(TagLoaderRegistryTest, DoAbcTagsTooShortForTheirHeaderAreSaidAndSkipped)
{
    packkit::SwfWriter w;
    // A DoABC body starts with 32 bits of flags, so two bytes end inside them. Each bad tag must
    // give its own message, and the action behind them must still be read.
    w.tag(82, { 1, 0 }).tag(82, { 2, 0 }).tag(12, swfmovie::action_block()).end();
    smart_ptr<movie_def_impl> movie = read(w.finish(8, false));
    EXPECT_EQ(2, count_logged("the DoABC tag ends inside its header"));
    EXPECT_EQ(nullptr, movie->get_abc());
    EXPECT_EQ(1, movie->get_playlist(0).size());
}

} // namespace
