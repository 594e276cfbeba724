// The movie root: creation through the definition, the frame clock with its
// catch-up rule, onLoad and the garbage sweep, flash variables, the frame
// rate, focus, and the frame it draws.

#include "support/swfplayer/DisplayTestSupport.h"

#include "support/RecordingRenderHandler.h"
#include "support/SwfAllocCounter.h"
#include "swfplayer/render.h"

#include <cmath>
#include <limits>

namespace {

using namespace swfplayer;
using packkit::SwfWriter;
namespace tags = packkit::swftags;

using ascore::CountedObject;

// Builds small movies with a known frame rate and drives their root by hand through advance,
// display and the setters.
class RootTest : public swfdisplay::DisplayTest
{
protected:
    // Some tests install a render handler that lives on their stack. Clearing it here, which also
    // happens after a failed assertion, keeps the global pointer from outliving it.
    ~RootTest() override { set_render_handler(nullptr); }

    // A movie of frames frames at 30 a second; the root movie counts its
    // onLoad calls in events.
    smart_ptr<root> movie(int frames = 3)
    {
        SwfWriter w;
        // The rate is 8.8 fixed point: 0x1E00 / 256 = 30 frames a second. The bounds are in twips,
        // 20 to a pixel.
        w.frame({ 0, 2000, 0, 1000 }, 0x1E00, uint16_t(frames));
        for (int i = 0; i < frames; ++i)
            w.showFrame();
        w.end();
        smart_ptr<root> r = instance(w);
        // onLoad is sent by the first advance, not by instance(), so a recorder attached here
        // still catches it.
        record_events(r->get_root_movie(), { "onLoad" });
        return r;
    }
    static int frame_of(root* r) { return r->get_root_movie()->get_current_frame(); }
};

// Two roots made from one definition are separate objects, and the player's current root is the
// one created last.
TEST_F(RootTest, CreationGivesANewRootWithItsMovieClip)
{
    smart_ptr<root> r = movie();
    smart_ptr<root> second = m_movie->create_instance();
    EXPECT_NE(r.get_ptr(), second.get_ptr());
    EXPECT_EQ(second.get_ptr(), player()->get_root());
    sprite_instance* clip = root_clip(r.get_ptr());
    ASSERT_NE(nullptr, clip);
    EXPECT_EQ(-1, clip->get_id());
    EXPECT_EQ(nullptr, clip->get_parent());
    EXPECT_EQ(r.get_ptr(), clip->get_root());
    as_value version;
    ASSERT_TRUE(clip->get_member("$version", &version));
    EXPECT_STREQ("LINUX", version.to_string());
    EXPECT_STREQ("LINUX", get_swfplayer_version());
    EXPECT_EQ(8, r->get_movie_version());
    // 2000 / 20 = 100 pixels wide and 1000 / 20 = 50 high.
    EXPECT_EQ(100, r->get_movie_width());
    EXPECT_EQ(50, r->get_movie_height());
    EXPECT_EQ(30.0f, r->get_movie_fps());
    EXPECT_EQ(1.0f, r->get_background_alpha());
    // The player's root movie is the current root's.
    EXPECT_EQ(second->get_root_movie(), player()->get_root_movie());
    // The player does not keep its root alive: releasing the last reference leaves it with none,
    // and it does not fall back to the first root, which still exists.
    second = nullptr;
    EXPECT_EQ(nullptr, player()->get_root());
}

// Time is saved up until it pays for a frame of 1/30 second. With catch-up one advance runs all
// frames paid for; without it, at most one.
TEST_F(RootTest, TheFrameClockRunsWhatTheTimePaysFor)
{
    struct Case
    {
        float delta;
        bool catch_up;
        int frames;
        float kept; // -1: less than one frame
    };
    // 0.25 s is 7.5 frames: 7 run and half a frame, 1/60 s, is kept. 0.05 s is 1.5 frames: one
    // runs and the same half is kept. 0.2 s would pay for six, but without catch-up one runs and
    // the surplus is dropped. 0.02 s is too short and is kept whole.
    const Case cases[] = {
        { 0.25f, true, 7, 1.0f / 60 }, { 0.05f, false, 1, 1.0f / 60 }, { 0.2f, false, 1, -1 },
        { 0.02f, false, 0, 0.02f },    { 1.0f / 30, false, 1, 0 },
    };
    for (const Case& c : cases) {
        // Ten frames, so that seven steps do not wrap round to the start.
        smart_ptr<root> r = movie(10);
        // The first frame, then the remainder spent exactly.
        r->advance(0, false);
        // A negative delta of the same size cancels the remainder exactly, so the case starts from
        // zero.
        r->advance(-r->get_time_remainder(), false);
        ASSERT_EQ(0.0f, r->get_time_remainder());
        r->advance(c.delta, c.catch_up);
        EXPECT_EQ(c.frames, frame_of(r.get_ptr())) << c.delta;
        // 0.2 s is close to a whole number of frames, where float rounding may leave almost
        // nothing or almost a full frame, so that case has just an upper bound.
        if (c.kept >= 0)
            EXPECT_NEAR(c.kept, r->get_time_remainder(), 1e-5) << c.delta;
        else
            EXPECT_LT(r->get_time_remainder(), 1.0f / 30) << c.delta;
    }
}

// Garbage is told apart by reachability: objects hung on the global object or the root movie
// survive the sweep, while objects that merely hold each other do not.
TEST_F(RootTest, TheFirstFrameSendsOnLoadOnceAndSweeps)
{
    smart_ptr<root> r = movie();
    CountedObject* cycle_a = new CountedObject(player());
    CountedObject* cycle_b = new CountedObject(player());
    // The two objects refer to each other, so reference counting alone would not free them.
    cycle_a->set_member("b", as_value(cycle_b));
    cycle_b->set_member("a", as_value(cycle_a));
    as_object* kept = new CountedObject(player());
    global()->set_member("kept", as_value(kept));
    r->get_root_movie()->set_member("also", as_value(new CountedObject(player())));

    r->advance(0.01f, false);
    // The first frame runs at once although 0.01 s does not pay for it, and that time is not
    // spent.
    EXPECT_NEAR(0.01f, r->get_time_remainder(), 1e-5);
    EXPECT_EQ((std::vector<std::string>{ "root:onLoad" }), events);
    // The cycle is gone; "kept" and "also" remain.
    EXPECT_EQ(2, CountedObject::live());

    // The next sweep waits two seconds of advanced time.
    CountedObject* loose = new CountedObject(player());
    loose->set_member("self", as_value(loose));
    r->advance(0.01f, false);
    // 0.01 + 1.9 = 1.91 s since the sweep, so the loose object is still there as the third. The
    // next 0.1 s makes 2.01 and passes the two seconds.
    r->advance(1.9f, false);
    EXPECT_EQ(3, CountedObject::live());
    r->advance(0.1f, false);
    EXPECT_EQ(2, CountedObject::live());
    EXPECT_EQ((std::vector<std::string>{ "root:onLoad" }), events);
}

// A rate outside the range is ignored, not clamped.
TEST_F(RootTest, TheFrameRateStaysWithinOneTo120)
{
    smart_ptr<root> r = movie();
    // With clamping, 0.5 would give a frame time of 1 s; instead the old 1/30 stays. NaN has to be
    // refused too, though it compares false with both limits.
    const float rates[] = { 0.5f, 121.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f };
    for (float rate : rates) {
        r->set_frame_rate(rate);
        EXPECT_FLOAT_EQ(1.0f / 30, r->get_frame_time()) << rate;
    }
    // Both limits are themselves valid: 120 and 1 are accepted.
    r->set_frame_rate(120);
    EXPECT_FLOAT_EQ(1.0f / 120, r->get_frame_time());
    EXPECT_EQ(120.0f, r->get_movie_fps());
    r->set_frame_rate(1);
    EXPECT_FLOAT_EQ(1.0f, r->get_frame_time());
}

// The string is split at commas, and each piece at its first equals sign; a piece without one sets
// nothing.
TEST_F(RootTest, FlashVariablesSetMembersOfTheRootMovie)
{
    struct Case
    {
        const char* vars;
        std::vector<std::pair<const char*, const char*>> set;
        std::vector<const char*> unset;
    };
    // In "url=a=b,n=2" the first piece splits into "url" and "a=b", so later equals signs belong
    // to the value. "=5" sets a member with an empty name, and a trailing comma adds nothing.
    const Case cases[] = {
        { "x=1", { { "x", "1" } }, {} },        { "=5", { { "", "5" } }, {} },
        { "nothing", {}, { "nothing" } },       { "url=a=b,n=2", { { "url", "a=b" }, { "n", "2" } }, {} },
        { "a=1,b", { { "a", "1" } }, { "b" } }, { "a=1,", { { "a", "1" } }, {} },
    };
    for (const Case& c : cases) {
        // A new root for each case, since "a" is set by more than one of them.
        smart_ptr<root> r = movie();
        r->set_flash_vars(c.vars);
        character* clip = r->get_root_movie();
        for (const auto& pair : c.set) {
            as_value value;
            ASSERT_TRUE(clip->get_member(pair.first, &value)) << c.vars;
            // Values stay strings even when they look like numbers.
            EXPECT_EQ(as_value::STRING, value.get_type()) << c.vars;
            EXPECT_STREQ(pair.second, value.to_string()) << c.vars;
        }
        for (const char* name : c.unset) {
            as_value value;
            EXPECT_FALSE(clip->get_member(name, &value)) << c.vars;
        }
    }
}

// The old holder is told before the new one. The root is not advanced here, so no onLoad gets into
// the shared event list.
TEST_F(RootTest, FocusMovesWithKillThenSetEvents)
{
    smart_ptr<root> r = movie();
    smart_ptr<character> a = new character(player(), nullptr, 0);
    smart_ptr<character> b = new character(player(), nullptr, 0);
    a->set_name("a");
    b->set_name("b");
    record_events(a.get_ptr(), { "onSetFocus", "onKillFocus" });
    record_events(b.get_ptr(), { "onSetFocus", "onKillFocus" });
    r->set_active_entity(a.get_ptr());
    // Giving focus to the character that has it sends nothing.
    r->set_active_entity(a.get_ptr());
    r->set_active_entity(b.get_ptr());
    // Null takes focus away: b gets its kill event and nobody a set event.
    r->set_active_entity(nullptr);
    EXPECT_EQ((std::vector<std::string>{ "a:onSetFocus", "a:onKillFocus", "b:onSetFocus", "b:onKillFocus" }), events);
    EXPECT_EQ(nullptr, r->get_active_entity());
}

TEST_F(RootTest, ALabelTheMovieLacksLeavesTheClipWhereItIs)
{
    SwfWriter w;
    w.frame({ 0, 400, 0, 400 }, 0x1E00, 3);
    w.showFrame();
    // Written after the first ShowFrame, so the label belongs to frame 1, counted from 0.
    tags::frameLabel(w, "Menu");
    w.showFrame().showFrame().end();
    smart_ptr<root> r = instance(w);
    EXPECT_FALSE(r->goto_labeled_frame("missing"));
    EXPECT_EQ(0, frame_of(r.get_ptr()));
    EXPECT_EQ(character::PLAY, r->get_play_state());
    // The lookup ignores case, and a successful jump also stops the clip, while the failed one
    // above left it playing.
    EXPECT_TRUE(r->goto_labeled_frame("menu"));
    EXPECT_EQ(1, frame_of(r.get_ptr()));
    EXPECT_EQ(character::STOP, r->get_play_state());
}

TEST_F(RootTest, TheDrawnFrameIsTheMovieMovedByTheViewport)
{
    testsupport::RecordingRenderHandler handler;
    set_render_handler(&handler);
    smart_ptr<root> r = movie();
    r->set_background_color(rgba(1, 2, 3, 128));
    r->set_display_viewport(10, 5, 200, 100);
    // 200 / 100 and 100 / 50 both give 2.
    EXPECT_EQ(2.0f, r->get_pixel_scale());
    r->display();
    const std::vector<std::string>& calls = handler.calls();
    // The checks below index from both ends, so a shorter list must stop the test here.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ("set_context 1", calls[0]);
    // The last four numbers are the visible bounds in twips, shifted by the viewport's origin: 10
    // pixels are 200 twips, so x runs from -200 to 2000 - 200 = 1800; 5 pixels are 100, so y runs
    // from -100 to 900.
    EXPECT_EQ("begin_display rgba 1 2 3 128 10 5 200 100 -200 1800 -100 900", calls[1]);
    EXPECT_EQ("end_display", calls[calls.size() - 2]);
    EXPECT_EQ("set_context 0", calls.back());
}

TEST_F(RootTest, AMovieWithoutAreaScalesByOneAndARootWithoutPlayerStandsStill)
{
    testsupport::RecordingRenderHandler handler;
    set_render_handler(&handler);
    SwfWriter w;
    // The width is zero, so viewport size over movie size has no usable value and the scale stays
    // 1.
    w.frame({ 0, 0, 0, 400 }, 0x1E00, 2);
    w.showFrame().showFrame().end();
    smart_ptr<root> r = instance(w);
    EXPECT_EQ(1.0f, r->get_pixel_scale());
    r->set_display_viewport(0, 0, 320, 480);
    EXPECT_EQ(1.0f, r->get_pixel_scale());

    // The root does not keep its player alive. Without one, advance and display must return before
    // they touch the clip or the render handler.
    m_player = nullptr;
    r->advance(1.0f, true);
    r->display();
    EXPECT_EQ(0, r->get_root_movie()->get_current_frame());
    EXPECT_TRUE(handler.calls().empty());
}

} // namespace
