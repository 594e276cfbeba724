// The minimal player: global object and heap, generations, settings.

#include "support/swfplayer/AsCoreTestSupport.h"

using namespace swfplayer;

namespace {

class MinimalPlayerTest : public ascore::PlayerTest
{
};

TEST_F(MinimalPlayerTest, StartsWithGlobalAndPrototypeInItsHeap)
{
    // The global object, the function prototype and the singletons of _global
    // (Selection, Math, Key, AsBroadcaster, flash with geom and Events, and
    // Events' MouseEvent), and with its "prototype" object each of the 53
    // native functions they hold: 22 global ones, the MovieClip constructor,
    // 18 of Math, 6 of Key, Selection's, AsBroadcaster's and geom's 4.
    EXPECT_EQ(10 + 2 * 53, player()->get_heap_size());
    EXPECT_EQ(player(), global()->get_player());
    EXPECT_FALSE(player()->is_garbage(global()));
    EXPECT_EQ(nullptr, player()->get_root());
    EXPECT_EQ(nullptr, global()->get_root());
    make_object();
    EXPECT_EQ(10 + 2 * 53 + 1, player()->get_heap_size());
    EXPECT_EQ(player(), m_context->get_players()[0]);
}

TEST_F(MinimalPlayerTest, NewGenerationMakesEveryObjectGarbageUntilStamped)
{
    as_object* object = make_object();
    EXPECT_TRUE(player()->is_garbage(object));
    player()->set_alive(object);
    EXPECT_FALSE(player()->is_garbage(object));
    player()->set_as_garbage();
    EXPECT_TRUE(player()->is_garbage(object));
    EXPECT_TRUE(player()->is_garbage(global()));
    global()->set_member("kept", as_value(object));
    global()->this_alive();
    EXPECT_FALSE(player()->is_garbage(object));
}

TEST_F(MinimalPlayerTest, KeepsWorkdirAndUserData)
{
    EXPECT_STREQ("", player()->get_workdir());
    player()->set_workdir("dir/");
    player()->set_workdir(nullptr);
    EXPECT_STREQ("dir/", player()->get_workdir());
    EXPECT_TRUE(player()->get_flash_vars().empty());
    int host = 0;
    EXPECT_EQ(nullptr, player()->get_userdata());
    player()->set_userdata(&host);
    EXPECT_EQ(&host, player()->get_userdata());
}

TEST_F(MinimalPlayerTest, ObjectsOutliveTheirPlayerWithoutIt)
{
    smart_ptr<as_object> survivor = make_object();
    survivor->set_member("x", as_value(1));
    m_player = nullptr;
    EXPECT_EQ(nullptr, survivor->get_player());
    EXPECT_EQ(nullptr, survivor->get_global());
    as_value read;
    EXPECT_TRUE(survivor->get_member("x", &read));
    EXPECT_EQ(nullptr, survivor->find_target(as_value("/")));
}

} // namespace
