// A movie as a new user would write one: two frames, a bitmap in a sprite,
// and a clip imported from a second movie, loaded through the player and
// played for three frames.

#include "support/swfplayer/PlayerTestSupport.h"

using namespace swfplayer;
using namespace swfplayertest;
namespace tags = packkit::swftags;

namespace {

class MovieAcceptanceTest : public PlayerFixture
{
};

// lib.swf: a 4 x 4 red bitmap in a sprite exported as "star".
std::vector<uint8_t> library_movie()
{
    packkit::SwfWriter w;
    std::vector<uint8_t> red;
    for (int i = 0; i < 16; ++i)
        red.insert(red.end(), { 0, 255, 0, 0 });
    tags::defineBitsLossless(w, 20, 1, 5, 4, 4, red);
    packkit::SwfWriter body;
    tags::placeObject2(body, tags::place(1, 1), 8);
    body.showFrame().end();
    tags::defineSprite(w, 2, 1, body);
    tags::exportAssets(w, { { 2, "star" } });
    w.showFrame();
    return movie(w);
}

// main.swf: a 2 x 2 bitmap in a sprite placed as "holder", the imported
// "star" beside it, and a second frame that moves the holder 100 pixels.
std::vector<uint8_t> main_movie()
{
    packkit::SwfWriter w;
    tags::setBackgroundColor(w, 0, 0, 64);
    tags::defineBitsLossless(w, 36, 1, 5, 2, 2, solid_argb(2, 2, { 255, 0, 255, 0 }));
    packkit::SwfWriter body;
    tags::placeObject2(body, tags::place(1, 1), 8);
    body.showFrame().end();
    tags::defineSprite(w, 2, 1, body);
    tags::importAssets(w, "lib.swf", { { 3, "star" } });
    tags::placeObject2(w, tags::place(2, 1, "holder"), 8);
    tags::placeObject2(w, tags::place(3, 2, "star"), 8);
    w.showFrame();
    tags::placeObject2(w, tags::moveTo(1, 2000), 8);
    w.showFrame();
    return movie(w, 2);
}

TEST_F(MovieAcceptanceTest, AWrittenMovieLoadsPlaysAndDrawsItsBitmaps)
{
    m_opener.add("main.swf", main_movie());
    m_opener.add("lib.swf", library_movie());
    smart_ptr<root> r = player()->load_file("main.swf");
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(std::vector<std::string>({ "create_bitmap_info_rgba 2 2", "create_bitmap_info_rgb 4 4" }),
              calls_starting("create_bitmap_info"));
    for (int frame = 0; frame < 3; ++frame)
        r->advance(1.0f / 30, false);
    m_renderer.clear();
    r->display();

    display_list& children = root_clip(r.get_ptr())->get_display_list();
    ASSERT_EQ(2, children.size());
    EXPECT_STREQ("holder", children.get_character(0)->get_name().c_str());
    EXPECT_STREQ("star", children.get_character(1)->get_name().c_str());
    EXPECT_EQ(std::vector<std::string>({
                  "draw_bitmap matrix 1 0 2000 0 1 0 rect 0 40 0 40 rect 0 1 0 1 rgba 255 255 255 255",
                  "draw_bitmap matrix 1 0 0 0 1 0 rect 0 80 0 80 rect 0 1 0 1 rgba 255 255 255 255",
              }),
              calls_starting("draw_bitmap"));
    EXPECT_EQ(std::vector<std::string>({ "begin_display rgba 0 0 64 255 0 0 20 20 0 400 0 400" }),
              calls_starting("begin_display"));
    EXPECT_TRUE(ascore::LogRecorder::lines().empty());
    EXPECT_EQ(2, m_opener.opens());
    EXPECT_EQ(2, m_opener.closes());
}

} // namespace
