// Movie clips: playing frames, gotos both ways, the order of one advance,
// clip events, drawing, and the search for what is under the pointer.

#include "support/swfplayer/DisplayTestSupport.h"

#include "support/RecordingRenderHandler.h"
#include "support/swfplayer/CharacterTestSupport.h"
#include "swfplayer/render.h"
#include "swfplayer/render_state.h"

namespace {

using namespace swfplayer;
using packkit::SwfWriter;
namespace tags = packkit::swftags;

// A frame lasts about 0.033 seconds at that rate, so a step covers one frame but not two. The
// tests count on this when they read one frame per advance.
const float STEP = 0.05f; // more than one frame at 30 a second

class MovieClipTest : public swfdisplay::DisplayTest
{
protected:
    ~MovieClipTest() override { set_render_handler(nullptr); }

    // Sprite 2 is empty; sprite 1 has three frames, a child "a" (sprite 2)
    // placed in frame 0 and one labelled action per frame.
    static SwfWriter three_frames()
    {
        // The writer is returned without a closing frame or end tag, so that with_clips can add
        // placements and finish the movie. Sprite 2 is defined before sprite 1, whose body places
        // it.
        SwfWriter w;
        tags::defineSprite(w, 2, 1, SwfWriter().showFrame().end());
        SwfWriter body;
        tags::placeObject2(body, tags::place(2, 1, "a"), 8);
        for (const char* label : { "f0", "f1", "f2" }) {
            tags::doAction(body, swfdisplay::label_block(label));
            body.showFrame();
        }
        body.end();
        tags::defineSprite(w, 1, 3, body);
        return w;
    }
    // Places sprite 1 once per name, at depths 1, 2 and so on, then closes the only frame. The
    // writer must already define sprite 1 and must not be ended; it is taken by value, so the
    // caller's stays open.
    smart_ptr<root> with_clips(SwfWriter w, std::initializer_list<const char*> names)
    {
        uint16_t depth = 1;
        for (const char* name : names)
            tags::placeObject2(w, tags::place(1, depth++, name), 8);
        w.showFrame().end();
        return instance(w);
    }
};

TEST_F(MovieClipTest, APlayingClipLoopsAndTheWrapDropsScriptPlacedChildren)
{
    // Stands before the movie is created, so no action can run without being recorded.
    swfdisplay::LabelRunner runner(player());
    smart_ptr<root> r = with_clips(three_frames(), { "clip" });
    sprite_instance* clip = child(root_clip(r.get_ptr()), "clip");
    ASSERT_NE(nullptr, clip);
    ASSERT_NE(nullptr, child(clip, "a"));
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i) {
        // The clip is on frame 1 at this point. The scripted child lives through the step to frame
        // 2 and goes with the wrap in the step after it.
        if (i == 2)
            clip->add_display_object(2, "scripted", array<swf_event*>(), 16384, true, nullptr, nullptr, nullptr, 0, 0);
        r->advance(STEP, false);
        frames.push_back(clip->get_current_frame());
    }
    // The first advance runs frame 0's action without leaving the frame; movement starts with the
    // second.
    EXPECT_EQ((std::vector<int>{ 0, 1, 2, 0, 1 }), frames);
    EXPECT_EQ(nullptr, child(clip, "scripted"));
    // Frame 0 places this child itself, so it is there after the wrap as well.
    EXPECT_NE(nullptr, child(clip, "a"));
    EXPECT_EQ((std::vector<std::string>{ "clip:f0", "clip:f1", "clip:f2", "clip:f0", "clip:f1" }), runner.runs);
}

TEST_F(MovieClipTest, InitActionsRunOnceAndAnEmptyFrame0ClearsTheClipOnTheWrap)
{
    swfdisplay::LabelRunner runner(player());
    SwfWriter w;
    w.frame({ 0, 400, 0, 400 }, 0x1E00, 2);
    tags::defineSprite(w, 2, 1, SwfWriter().showFrame().end());
    w.tag(59, SwfWriter().u16(2).raw(swfdisplay::label_block("init")));
    tags::doAction(w, swfdisplay::label_block("f0"));
    w.showFrame();
    // Placed in the second frame, so the first frame has no children of its own.
    tags::placeObject2(w, tags::place(2, 1, "second"), 8);
    w.showFrame().end();
    smart_ptr<root> r = instance(w);
    for (int i = 0; i < 3; ++i)
        r->advance(STEP, false);
    // Three advances show frames 0, 1 and 0. The frame's action runs on both visits and the init
    // action on the first alone.
    EXPECT_EQ((std::vector<std::string>{ "root:init", "root:f0", "root:f0" }), runner.runs);
    // Back on frame 0 the placement from frame 1 must be gone; the fourth advance reaches frame 1
    // and makes it again.
    EXPECT_EQ(0, root_clip(r.get_ptr())->get_display_list().size());
    r->advance(STEP, false);
    EXPECT_EQ(1, root_clip(r.get_ptr())->get_display_list().size());
}

TEST_F(MovieClipTest, AGotoRunsSkippedFramesAsStatesAndQueuesTheTargetsActions)
{
    swfdisplay::LabelRunner runner(player());
    SwfWriter w;
    tags::defineSprite(w, 2, 1, SwfWriter().showFrame().end());
    // Each frame has an action, and frame 1 also a placement, so a jump from 0 to 2 shows which of
    // the two a skipped frame contributes.
    SwfWriter body;
    tags::doAction(body, swfdisplay::label_block("f0"));
    body.showFrame();
    tags::placeObject2(body, tags::place(2, 1, "placed_in_1"), 8);
    tags::doAction(body, swfdisplay::label_block("f1"));
    body.showFrame();
    tags::frameLabel(body, "Last");
    tags::doAction(body, swfdisplay::label_block("f2"));
    body.showFrame().end();
    tags::defineSprite(w, 1, 3, body);
    smart_ptr<root> r = with_clips(w, { "clip" });
    sprite_instance* clip = child(root_clip(r.get_ptr()), "clip");
    r->advance(STEP, false);
    ASSERT_EQ((std::vector<std::string>{ "clip:f0" }), runner.runs);

    // Frame 1 is passed over: its child appears, but its action never enters the log. Frame 2's
    // action waits for the next advance, so the count of runs is still 1, and the clip stops.
    clip->goto_frame(2);
    EXPECT_EQ(1u, runner.runs.size());
    EXPECT_EQ(2, clip->get_current_frame());
    EXPECT_EQ(character::STOP, clip->get_play_state());
    EXPECT_NE(nullptr, child(clip, "placed_in_1"));
    // Runs the waiting action without moving on, because the clip is stopped.
    r->advance(STEP, false);
    EXPECT_EQ((std::vector<std::string>{ "clip:f0", "clip:f2" }), runner.runs);
    EXPECT_EQ(2, clip->get_current_frame());

    // Back to 0: frame 1's placement is undone; out of range only stops.
    clip->goto_frame(0);
    EXPECT_EQ(nullptr, child(clip, "placed_in_1"));
    // An unknown label reports false and leaves the frame as it was, whereas "LAST" finds "Last"
    // because labels are compared without case.
    EXPECT_FALSE(clip->goto_labeled_frame("first"));
    EXPECT_EQ(0, clip->get_current_frame());
    EXPECT_TRUE(clip->goto_labeled_frame("LAST"));
    EXPECT_EQ(2, clip->get_current_frame());
    clip->goto_frame(0);
    // The goto before left the clip stopped. It is set playing so that the stop caused by the next
    // goto can be seen.
    clip->set_play_state(character::PLAY);
    // The frames are 0 to 2, so 3 is out of range.
    clip->goto_frame(3);
    EXPECT_EQ(0, clip->get_current_frame());
    EXPECT_EQ(character::STOP, clip->get_play_state());
}

TEST_F(MovieClipTest, RunawayGotosAreCutOncePerAdvance)
{
    swfdisplay::LabelRunner runner(player());
    // Either frame's action jumps to the other frame, whose action jumps back, so without a limit
    // one advance would never finish.
    runner.on_run = [](character* target, const std::string& label) {
        if (label == "loop")
            target->goto_frame(target->get_current_frame() == 0 ? 1 : 0);
    };
    SwfWriter w;
    w.frame({ 0, 400, 0, 400 }, 0x1E00, 2);
    tags::doAction(w, swfdisplay::label_block("loop"));
    w.showFrame();
    tags::doAction(w, swfdisplay::label_block("loop"));
    w.showFrame().end();
    smart_ptr<root> r = instance(w);
    r->advance(STEP, false);
    EXPECT_EQ(1u, runner.runs.size());
    r->advance(STEP, false);
    // The second and third advances add 12 runs apiece, 1 + 12 = 13 and 13 + 12 = 25, and each of
    // them logs the cut once, which makes the 2 messages below.
    EXPECT_EQ(13u, runner.runs.size());
    r->advance(STEP, false);
    EXPECT_EQ(25u, runner.runs.size());
    EXPECT_EQ(2, count_logged("stop recursive loop gotoAndPlay/gotoAndStop (more than 10)"));
}

TEST_F(MovieClipTest, OneAdvanceRunsEventsAndActionsInItsOrder)
{
    swfdisplay::LabelRunner runner(player());
    SwfWriter w;
    SwfWriter body;
    tags::doAction(body, swfdisplay::label_block("kid0"));
    body.showFrame().end();
    tags::defineSprite(w, 1, 1, body);
    tags::doAction(w, swfdisplay::label_block("root0"));
    tags::Placement kid = tags::place(1, 1, "kid");
    // The first flag's block is expected as the load event, the second's as the enter-frame event.
    kid.events = { { 1 << 0, swfdisplay::label_block("kidload") }, { 1 << 1, swfdisplay::label_block("kidenter") } };
    tags::placeObject2(w, kid, 8);
    w.showFrame().end();
    smart_ptr<root> r = instance(w);
    r->advance(STEP, false);
    r->advance(STEP, false);
    // The log is read after both advances, so it fixes the order of the four runs and not the
    // advance in which each happens. Having one frame, the kid does not run its frame action a
    // second time.
    EXPECT_EQ((std::vector<std::string>{ "root:root0", "kid:kidload", "kid:kid0", "kid:kidenter" }), runner.runs);
}

TEST_F(MovieClipTest, HiddenClipsGetOnLoadOnlyAndStoppedClipsStillEnterFrames)
{
    smart_ptr<root> r = with_clips(three_frames(), { "hidden", "stopped" });
    sprite_instance* hidden = child(root_clip(r.get_ptr()), "hidden");
    sprite_instance* stopped = child(root_clip(r.get_ptr()), "stopped");
    // Both states are set before the first advance, since the load event comes with it.
    hidden->set_visible(false);
    stopped->set_play_state(character::STOP);
    record_events(hidden, { "onLoad", "onEnterFrame" });
    record_events(stopped, { "onLoad", "onEnterFrame" });
    for (int i = 0; i < 3; ++i)
        r->advance(STEP, false);
    // Of the three advances the stopped clip spends the first on its load event and the other two
    // on enter-frame. The hidden one gets its load event and nothing more.
    EXPECT_EQ(
        (std::vector<std::string>{ "hidden:onLoad", "stopped:onLoad", "stopped:onEnterFrame", "stopped:onEnterFrame" }),
        events);
    EXPECT_EQ(0, hidden->get_current_frame());
    EXPECT_EQ(0, stopped->get_current_frame());
}

TEST_F(MovieClipTest, ARegisteredClassIsConstructedBeforeOnLoad)
{
    SwfWriter w;
    tags::defineSprite(w, 1, 1, SwfWriter().showFrame().end());
    smart_ptr<root> r = with_clips(w, { "clip" });
    sprite_instance* clip = child(root_clip(r.get_ptr()), "clip");
    // The smart pointer keeps the function alive for the whole test, apart from any hold the
    // definition has on it.
    const smart_ptr<as_function> ctor = new swfdisplay::RecordingFunction(player(), &events, "constructor");
    // The constructor is registered on the definition, not on the clip, and before the first
    // advance, in which both calls are expected.
    clip->get_character_def()->set_registered_class_constructor(as_value(ctor.get_ptr()));
    record_events(clip, { "onLoad" });
    r->advance(STEP, false);
    EXPECT_EQ((std::vector<std::string>{ "clip:constructor", "clip:onLoad" }), events);
}

TEST_F(MovieClipTest, APlaceRecordOfAMissingCharacterPlacesNothing)
{
    SwfWriter w;
    tags::placeObject2(w, tags::place(77, 1, "ghost"), 8);
    tags::Placement replace = tags::place(78, 2, "ghost2");
    // The move flag sends this record down the replacing path, which has its own message for an
    // unknown character.
    replace.move = true;
    tags::placeObject2(w, replace, 8);
    w.showFrame().end();
    smart_ptr<root> r = instance(w);
    EXPECT_EQ(0, root_clip(r.get_ptr())->get_display_list().size());
    EXPECT_TRUE(logged("sprite::add_display_object(): unknown cid = 77"));
    EXPECT_TRUE(logged("sprite::replace_display_object(): unknown cid = 78"));
}

TEST_F(MovieClipTest, ClipsNeitherHoldThemselvesNorNestWithoutEnd)
{
    // Sprite 1 places itself; sprites 10 to 409 each place the next one.
    SwfWriter w;
    SwfWriter self;
    tags::placeObject2(self, tags::place(1, 1, "again"), 8);
    tags::defineSprite(w, 1, 1, self.showFrame().end());
    const int chain = 400;
    // Written from the last sprite down to the first, so the sprite a body places is already
    // defined. Sprite 409 ends the chain and places nothing.
    for (int id = 10 + chain - 1; id >= 10; --id) {
        SwfWriter body;
        if (id < 10 + chain - 1)
            tags::placeObject2(body, tags::place(id + 1, 1, "next"), 8);
        tags::defineSprite(w, uint16_t(id), 1, body.showFrame().end());
    }
    tags::placeObject2(w, tags::place(1, 1, "self"), 8);
    tags::placeObject2(w, tags::place(10, 2, "next"), 8);
    w.showFrame().end();
    smart_ptr<root> r = instance(w);

    sprite_instance* self_clip = child(root_clip(r.get_ptr()), "self");
    ASSERT_NE(nullptr, self_clip);
    // The inner placement of sprite 1 is refused, while the outer clip itself stays usable.
    EXPECT_EQ(0, self_clip->get_display_list().size());
    EXPECT_TRUE(logged("character 1 would contain itself"));
    // The root clip counts as the first level, and the loop adds one for each "next" found inside
    // the last. The chain of 400 is longer than the limit, so it is the limit that ends the count.
    int nesting = 1;
    for (sprite_instance* c = child(root_clip(r.get_ptr()), "next"); c; c = child(c, "next"))
        ++nesting;
    EXPECT_EQ(sprite_instance::MAX_NESTING, nesting);
    EXPECT_TRUE(logged("clips nest deeper than 256"));
    // No expectation follows: the check is that advancing and drawing get through the full
    // nesting.
    r->advance(STEP, false);
    r->display();
}

void count_callback(render_state&, void* user)
{
    // The user pointer must lead to an int that outlives the clip's use of the callback.
    ++*static_cast<int*>(user);
}

TEST_F(MovieClipTest, AClipWithoutAlphaDrawsNothing)
{
    testsupport::RecordingRenderHandler handler;
    set_render_handler(&handler);
    SwfWriter w;
    tags::defineSprite(w, 1, 1, SwfWriter().showFrame().end());
    smart_ptr<root> r = with_clips(w, { "clip" });
    sprite_instance* clip = child(root_clip(r.get_ptr()), "clip");
    int drawn = 0;
    // The clip is empty, so the callback is what shows whether it was drawn.
    clip->set_display_callback(count_callback, &drawn);
    clip->set_member("_alpha", as_value(0));
    r->display();
    EXPECT_EQ(0, drawn);
    // Half transparent is still drawn, so the count goes from 0 to 1, and the invisible root below
    // must leave it there.
    clip->set_member("_alpha", as_value(50));
    r->display();
    EXPECT_EQ(1, drawn);
    // An invisible root draws nothing at all.
    handler.clear();
    r->set_visible(false);
    r->display();
    EXPECT_TRUE(handler.calls().empty());
    EXPECT_EQ(1, drawn);
}

// A shape that notes the blend mode last set when it is drawn.
class ModeProbeDef : public swfmovie::BoxDef
{
public:
    ModeProbeDef(player* owner, const testsupport::RecordingRenderHandler& handler) : BoxDef(owner), m_handler(handler)
    {
    }
    void display(character*) override
    {
        // Goes through all the calls without stopping at a match, so the last mode set before this
        // drawing is the one kept. It stays empty if none was set.
        for (const std::string& call : m_handler.calls())
            if (call.rfind("set_blend_mode", 0) == 0)
                mode_seen = call;
    }
    std::string mode_seen;

private:
    // A reference to the test's handler, which therefore has to be declared before the probe and
    // outlive it.
    const testsupport::RecordingRenderHandler& m_handler;
};

TEST_F(MovieClipTest, AClipsBlendModeEndsWithTheClip)
{
    testsupport::RecordingRenderHandler handler;
    set_render_handler(&handler);
    SwfWriter w;
    tags::defineSprite(w, 1, 1, SwfWriter().showFrame().end());
    smart_ptr<root> r = with_clips(w, { "band" });
    sprite_instance* stage = root_clip(r.get_ptr());
    effect multiply;
    multiply.blend_mode = blend_mode::BLEND_MULTIPLY;
    child(stage, "band")->set_effect(multiply);
    smart_ptr<ModeProbeDef> probe = new ModeProbeDef(player(), handler);
    smart_ptr<character> shape = probe->create_character_instance(stage, 3);
    // Depth 5 is above the band at depth 1, so the probe is drawn after it and sees the mode the
    // band leaves behind.
    stage->get_display_list().add_display_object(shape.get_ptr(), 5, false, nullptr, nullptr, nullptr, 0, 0);

    r->display();
    // The band's mode is set once, and the mode is back at 0 by the time the next child is drawn.
    EXPECT_EQ(1, std::count(handler.calls().begin(), handler.calls().end(), "set_blend_mode 3"));
    EXPECT_EQ("set_blend_mode 0", probe->mode_seen) << "the shape after the band";
}

class MouseSearchTest : public MovieClipTest
{
protected:
    // Both clips start empty, so what lies under a point is decided by the boxes a test adds.
    MouseSearchTest() : m_box(new swfmovie::BoxDef(player()))
    {
        SwfWriter w;
        tags::defineSprite(w, 1, 1, SwfWriter().showFrame().end());
        m_root = with_clips(w, { "play_btn", "plain" });
        m_button = child(root_clip(m_root.get_ptr()), "play_btn");
        m_plain = child(root_clip(m_root.get_ptr()), "plain");
    }
    // A 1000 x 600 twips box placed in the clip, at x.
    character* add_box(sprite_instance* clip, const char* name, int depth, float x)
    {
        smart_ptr<character> box = m_box->create_character_instance(clip, 3);
        box->set_name(name);
        matrix m;
        // Element [0][2] is the horizontal shift, so the box covers x to x + 1000 in the clip's
        // coordinates.
        m.m_[0][2] = x;
        clip->get_display_list().add_display_object(box.get_ptr(), depth, false, nullptr, nullptr, nullptr, 0, 0);
        box->set_matrix(m);
        // The local smart pointer ends here, and the display list keeps the box alive for the
        // caller.
        return box.get_ptr();
    }
    character* under(float x, float y) { return root_clip(m_root.get_ptr())->get_topmost_mouse_entity(x, y); }

    smart_ptr<swfmovie::BoxDef> m_box;
    smart_ptr<root> m_root;
    sprite_instance* m_button;
    sprite_instance* m_plain;
};

TEST_F(MouseSearchTest, AButtonClipTakesTouchesOnItsPassiveContent)
{
    character* shape = add_box(m_button, "shape", 1, 0);
    // The point lies on the box, yet the clip around it is returned; at x 5000 the box has ended
    // and there is nothing.
    EXPECT_EQ(m_button, under(10, 10));
    EXPECT_EQ(nullptr, under(5000, 10));
    m_button->set_member("enabled", as_value(false));
    // A disabled clip no longer claims the touch, and the search falls through to the box itself.
    EXPECT_EQ(shape, under(10, 10));
    m_button->set_member("enabled", as_value(true));

    // Without "btn" in its name a clip takes touches once it has a handler.
    character* other = add_box(m_plain, "other", 1, 0);
    // Hidden so that its box at the same place cannot answer for the plain clip.
    m_button->set_visible(false);
    EXPECT_EQ(other, under(10, 10));
    // The odd spelling is deliberate test input: the handler has to be recognised whatever its
    // case.
    m_plain->set_member("onRELEASE", as_value(new swfdisplay::RecordingFunction(player(), &events, "r")));
    EXPECT_EQ(m_plain, under(10, 10));
    // Disabling the parent also stops the clips inside it from claiming touches, although the
    // plain clip itself stays enabled.
    root_clip(m_root.get_ptr())->set_member("enabled", as_value(false));
    EXPECT_EQ(other, under(10, 10));
}

TEST_F(MouseSearchTest, AHitZoneLimitsTheClipToItsOwnShape)
{
    add_box(m_button, "shape", 1, 0);
    // The zone covers x 2000 to 3000 and the shape 0 to 1000. The point at 10 is on the shape but
    // outside the zone and finds nothing; the one at 2010 finds the clip.
    add_box(m_button, "hitzone", 2, 2000);
    EXPECT_EQ(nullptr, under(10, 10));
    EXPECT_EQ(m_button, under(2010, 10));
}

TEST_F(MouseSearchTest, HitTestsUseTheParentsOrTheRootsCoordinates)
{
    // The plain clip sits at x 2000; its box inside it at x 1000.
    matrix at;
    at.m_[0][2] = 2000;
    m_plain->set_matrix(at);
    add_box(m_plain, "box", 1, 1000);
    // The box spans 2000 + 1000 to 4000 in the root's coordinates. The point at 1500 would be a
    // hit if the clip's own shift were left out.
    EXPECT_TRUE(m_plain->hit_test(3500, 300, true));
    EXPECT_FALSE(m_plain->hit_test(1500, 300, true));
    // Without shapes: the bounds, in the parent's coordinates (x 3000 to
    // 4000), through the parent's world matrix.
    matrix shifted;
    shifted.m_[0][2] = 100;
    root_clip(m_root.get_ptr())->set_matrix(shifted);
    // The root's shift of 100 moves the bounds to 3100 to 4100, so 3150 is inside, while 3050 is
    // outside though it would lie within the unshifted bounds.
    EXPECT_TRUE(m_plain->hit_test(3150, 300, false));
    EXPECT_FALSE(m_plain->hit_test(3050, 300, false));
    // An empty clip has no bounds to hit, not even at its origin.
    EXPECT_FALSE(m_button->hit_test(0, 0, false));
}

} // namespace
