// What a movie clip serves to scripts and to the host: member look-up and
// the handlers that switch events on, frames by text, run-time children
// and their transforms, frame scripts, variables and calls by path, and
// display callbacks.

#include "support/swfplayer/ClipApiTestSupport.h"

#include "support/RecordingRenderHandler.h"
#include "swfplayer/as_c_function.h"
#include "swfplayer/canvas.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/render.h"
#include "swfplayer/render_state.h"

namespace {

using namespace swfplayer;

const float STEP = 0.05f; // more than one frame at 30 a second
// The lowest depth of the range for children made by script. Tests count upwards from here, and a
// depth used twice in one parent replaces the first child.
const int DEPTH = display_list::FIRST_SCRIPT_DEPTH;

// Each test gets its own movie. m_clip is a plain pointer into the tree that m_root keeps alive,
// so it is good for as long as the clip stays in that movie.
class ClipScriptInterfaceTest : public clipapi::ClipApiTest
{
protected:
    void SetUp() override
    {
        m_root = movie();
        m_clip = child(root_clip(m_root.get_ptr()), "clip");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use m_clip
        // without a check.
        ASSERT_NE(nullptr, m_clip);
    }
    smart_ptr<root> m_root;
    sprite_instance* m_clip = nullptr;
};

TEST_F(ClipScriptInterfaceTest, AChildHidesTheMethodOfItsName)
{
    // The child goes into m_clip alone. There "STOP" finds it, as names are matched in any case,
    // while the root, which has no such child, still answers with the built-in method.
    sprite_instance* stop = m_clip->add_empty_movieclip("stop", DEPTH);
    as_value found;
    ASSERT_TRUE(m_clip->get_member("STOP", &found));
    EXPECT_EQ(stop, found.to_object());
    ASSERT_TRUE(root_clip(m_root.get_ptr())->get_member("stop", &found));
    EXPECT_TRUE(found.is_function());
}

TEST_F(ClipScriptInterfaceTest, AssignedHandlersSwitchMouseAndFrameEventsOnForGood)
{
    const struct
    {
        const char* name;
        bool mouse;
        int enter_frames; // after two advances
    } cases[] = {
        // The "on" must be lower case; the rest may be in any case.
        { "onRelease", true, 0 },     { "onRELEASE", true, 0 },     { "ONRELEASE", false, 0 },
        { "onrollover", true, 0 },    { "onKeyPress", true, 0 },    { "onEnterFrame", false, 1 },
        { "onenterframe", false, 0 }, { "onPressAgain", false, 0 },
    };
    int depth = DEPTH;
    for (const auto& c : cases) {
        events.clear();
        // Each case takes a fresh depth, so a clip whose mouse events are already on is not used
        // again by the next name.
        sprite_instance* clip = m_clip->add_empty_movieclip("plain", depth++);
        record_events(clip, { c.name });
        EXPECT_EQ(c.mouse, clip->can_handle_mouse_event()) << c.name;
        m_root->advance(STEP, false);
        m_root->advance(STEP, false);
        EXPECT_EQ(c.enter_frames, int(events.size())) << c.name;
        // Deleting the handler does not switch mouse events off again: the answer must be the same
        // as before the deletion.
        clip->erase_member(c.name);
        EXPECT_EQ(c.mouse, clip->can_handle_mouse_event()) << c.name << " deleted";
    }
}

TEST_F(ClipScriptInterfaceTest, ADisabledParentDisablesEveryDescendant)
{
    sprite_instance* child_clip = m_clip->add_empty_movieclip("inner", DEPTH);
    // The grandchild is given no handler here and takes mouse events all the same, so the false
    // below comes from the disabled clip two levels up.
    sprite_instance* grandchild = child_clip->add_empty_movieclip("btn_deep", DEPTH);
    EXPECT_TRUE(grandchild->can_handle_mouse_event());
    m_clip->set_member("enabled", as_value(false));
    EXPECT_FALSE(grandchild->can_handle_mouse_event());
    as_value enabled;
    ASSERT_TRUE(m_clip->get_member("enabled", &enabled));
    EXPECT_FALSE(enabled.to_bool());
}

TEST_F(ClipScriptInterfaceTest, FramesByTextAndTheActionsOfAFrameCalledAtOnce)
{
    swfdisplay::LabelRunner runner(player());
    const struct
    {
        const char* text;
        // Text that is a number counts frames from 1, so "3" and "2.0" give indexes 2 and 1; other
        // text is a label in any case. "nowhere" matches nothing and leaves the clip on index 1,
        // where the case before it put it, so the order of the last two matters.
        int frame;
    } cases[] = { { "3", 2 }, { "intro", 1 }, { "THREE", 2 }, { "one", 0 }, { "2.0", 1 }, { "nowhere", 1 } };
    for (const auto& c : cases) {
        m_clip->goto_frame(tu_string(c.text));
        EXPECT_EQ(c.frame, m_clip->get_current_frame()) << c.text;
    }
    runner.runs.clear();
    // Runs another frame's actions on the spot without going there. "2" is index 1 and "three"
    // index 2, and the clip stays on index 1.
    m_clip->call_frame_actions(as_value("2"));
    m_clip->call_frame_actions(as_value("three"));
    EXPECT_EQ((std::vector<std::string>{ "clip:f1", "clip:f2" }), runner.runs);
    EXPECT_EQ(1, m_clip->get_current_frame());
}

TEST_F(ClipScriptInterfaceTest, HostVariablesByPathShareOneAnswerText)
{
    sprite_instance* a = m_clip->add_empty_movieclip("a", DEPTH);
    a->add_empty_movieclip("b", DEPTH);
    // The slash form starts at the root and parts the variable from its path with a colon; the dot
    // form below starts at m_clip.
    m_clip->set_variable("/clip/a/b:c", "slash");
    m_clip->set_variable("a.b.d", L"dot \u00e9");
    // The answer lives in a buffer that the next call reuses, even a call through the root. It has
    // to be compared or copied before get_variable is called again, as the equal pointers below
    // show.
    const char* first = m_clip->get_variable("a.b.c");
    EXPECT_STREQ("slash", first);
    const char* second = m_root->get_variable("clip.a.b.d");
    EXPECT_STREQ("dot \xc3\xa9", second);
    EXPECT_EQ(first, second);

    ascore::LogRecorder::lines().clear();
    m_clip->set_variable(nullptr, "x");
    // The cast chooses between the narrow and the wide overload, which a bare nullptr would leave
    // ambiguous.
    m_clip->set_variable("v", static_cast<const char*>(nullptr));
    EXPECT_EQ("E:error: NULL path_to_var passed to set_variable()\n"
              "E:error: NULL passed to set_variable('v', NULL)\n",
              log_text());
}

TEST_F(ClipScriptInterfaceTest, HostCallsReachScriptFunctionsByName)
{
    const native_function add = [](const fn_call& fn) {
        fn.result->set_double(fn.arg(0).to_number() + fn.arg(1).to_number());
    };
    m_clip->set_member("add", as_value(add));
    as_value args[] = { as_value(2), as_value(40) };
    EXPECT_EQ(tu_string("42"), m_clip->call_method("add", args, 2));
    root_clip(m_root.get_ptr())->set_member("add", as_value(add));
    // The format describes the C arguments that follow, so their types must agree with it: an int
    // for %d and a double for %f. The function receives 2 and 3 and answers "5".
    EXPECT_STREQ("5", m_root->call_method("add", "%d, %f", 2, 3.0));
    EXPECT_STREQ("undefined", m_root->call_method("missing", ""));
}

TEST_F(ClipScriptInterfaceTest, EnumerationListsMembersThenNamedChildren)
{
    m_clip->set_member("score", as_value(1));
    m_clip->add_empty_movieclip("second", DEPTH + 2);
    m_clip->add_empty_movieclip("first", DEPTH + 1);
    m_clip->add_empty_movieclip("", DEPTH + 3);
    as_environment* env = m_clip->get_environment();
    // The names are pushed on the environment's own stack, so it is emptied first to make
    // bottom(0) the first name, and emptied again once they are copied.
    env->set_stack_size(0);
    m_clip->enumerate(env);
    std::vector<std::string> names;
    for (int i = 0; i < env->get_stack_size(); ++i)
        names.push_back(env->bottom(i).to_string());
    env->set_stack_size(0);
    // Children follow in order of depth, not of creation, so "first" precedes "second". The child
    // with an empty name is left out.
    EXPECT_EQ((std::vector<std::string>{ "score", "first", "second" }), names);
}

TEST_F(ClipScriptInterfaceTest, AttachMovieRunsTheNewClipAtOnceAndRefusesWhatIsNoClip)
{
    swfdisplay::LabelRunner runner(player());
    // Export names match in any case. The new clip's first actions have run under its new name by
    // the time the call returns.
    sprite_instance* item = m_clip->attach_movie("ITEM", "attached", DEPTH);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ((std::vector<std::string>{ "attached:item" }), runner.runs);
    EXPECT_EQ(item, child(m_clip, "attached"));
    EXPECT_EQ(nullptr, m_clip->attach_movie("square", "shape", DEPTH + 1));
    EXPECT_EQ(nullptr, m_clip->attach_movie("nothing", "none", DEPTH + 1));
    // The depth is out of range, so a good export name does not help. A refused call leaves
    // nothing on the list, whose size stays 1.
    EXPECT_EQ(nullptr, m_clip->attach_movie("item", "deep", 70000));
    EXPECT_EQ(1, m_clip->get_display_list().size());
}

TEST_F(ClipScriptInterfaceTest, AnEmptyClipOnAnOccupiedDepthUnloadsTheOccupant)
{
    sprite_instance* first = m_clip->add_empty_movieclip("first", DEPTH);
    record_events(first, { "onUnload" });
    // Taking the depth unloads the clip that holds it, and its onUnload has run when this call
    // returns. After that first is not to be used.
    sprite_instance* second = m_clip->add_empty_movieclip("second", DEPTH);
    EXPECT_EQ((std::vector<std::string>{ "first:onUnload" }), events);
    EXPECT_EQ(second, m_clip->get_display_list().get_character_at_depth(DEPTH));
    EXPECT_EQ(0, second->get_current_frame());
    EXPECT_EQ(1, second->get_frame_count());
}

// The world translation (x, in pixels) of what the clip makes at run time
// when the clip itself stands at _x 100.
TEST_F(ClipScriptInterfaceTest, RunTimeChildrenTakeTheClipsTransformOnce)
{
    m_clip->set_member("_x", as_value(100));
    sprite_instance* attached = m_clip->attach_movie("item", "attached", DEPTH);
    sprite_instance* empty = m_clip->add_empty_movieclip("empty", DEPTH + 1);
    character* field = m_clip->create_text_field("field", DEPTH + 2, 5, 7, 50, 20);
    canvas* drawing = m_clip->get_canvas();
    ASSERT_NE(nullptr, drawing);
    drawing->line_to(200, 200);
    // Asking for the canvas put it one above the highest child, which was the text field at DEPTH
    // + 2.
    character* drawn = m_clip->get_display_list().get_character_at_depth(DEPTH + 3);
    ASSERT_NE(nullptr, drawn);
    // 100 pixels are 2000 twips. Applying the clip's transform twice would give 4000. The field
    // adds its own 5 pixels, hence 2100, and its 7 pixels down are 140.
    for (character* ch : { static_cast<character*>(attached), static_cast<character*>(empty), drawn })
        EXPECT_FLOAT_EQ(2000, ch->get_world_matrix().m_[0][2]) << ch->get_name().c_str();
    EXPECT_FLOAT_EQ(2100, field->get_world_matrix().m_[0][2]);
    EXPECT_FLOAT_EQ(140, field->get_world_matrix().m_[1][2]);
    EXPECT_FALSE(drawn->has_own_matrix());
}

TEST_F(ClipScriptInterfaceTest, FrameScriptsRunAfterTheFramesActionsAndOutliveAGarbageSweep)
{
    swfdisplay::LabelRunner runner(player());
    m_root->advance(STEP, false);
    m_clip->goto_frame(0);
    // Holding the clip on frame 0 keeps it from reaching frame 1 by itself, so that the goto below
    // is what sets the script off.
    m_clip->set_play_state(character::STOP);
    as_function* script = new swfdisplay::RecordingFunction(player(), &events, "script");
    m_clip->add_script(1, script);
    // The clip has three frames, so index 7 does not exist and this script must not run.
    m_clip->add_script(7, new swfdisplay::RecordingFunction(player(), &events, "outside"));
    m_root->advance(2.5f, false); // a sweep: the script is held by the clip alone
    EXPECT_FALSE(player()->is_garbage(script));
    runner.runs.clear();
    m_clip->goto_frame(1);
    m_root->advance(STEP, false);
    EXPECT_EQ((std::vector<std::string>{ "clip:f1" }), runner.runs);
    EXPECT_EQ((std::vector<std::string>{ "clip:script" }), events);
}

TEST_F(ClipScriptInterfaceTest, ADisplayCallbackAttachedByPathDrawsInPlaceOfItsCharacter)
{
    testsupport::RecordingRenderHandler handler;
    set_render_handler(&handler);
    m_clip->attach_movie("item", "model", DEPTH);
    int calls = 0;
    // The user pointer is the address of calls, so the counter has to outlive the display below.
    const character::display_callback_func count = [](render_state&, void* user) { *static_cast<int*>(user) += 1; };
    sprite_instance* root_movie = root_clip(m_root.get_ptr());
    root_movie->attach_display_callback("clip.model", count, &calls);
    // This path leads to nothing, and "number" leads to a value that is no character. Neither may
    // add to the count, so one display gives 1.
    root_movie->attach_display_callback("clip.nothing", count, &calls);
    root_movie->set_member("number", as_value(3));
    root_movie->attach_display_callback("number", count, &calls);
    m_root->display();
    set_render_handler(nullptr);
    EXPECT_EQ(1, calls);
}

TEST_F(ClipScriptInterfaceTest, BoundsOverlapInRootCoordinatesTouchingEdgesIncluded)
{
    const struct
    {
        // The left item covers 0 to 5. At 5 the edges touch and count as a hit; 5.05 is one twip
        // further, as 0.05 times 20 is 1, and misses.
        float x; // pixels; the items are 5 pixels wide
        bool hit;
    } cases[] = { { 0, true }, { 4, true }, { 5, true }, { 5.05f, false }, { -20, false } };
    sprite_instance* left = m_clip->attach_movie("item", "left", DEPTH);
    for (const auto& c : cases) {
        // Attaching at the same depth replaces the item of the case before.
        sprite_instance* right = m_clip->attach_movie("item", "right", DEPTH + 1);
        right->set_member("_x", as_value(c.x));
        EXPECT_EQ(c.hit, left->hit_test(right)) << c.x;
        EXPECT_EQ(c.hit, right->hit_test(left)) << c.x;
    }
    // A clip without content has no bounds to overlap, so it is not hit even where it lies at the
    // same origin.
    sprite_instance* empty = m_clip->add_empty_movieclip("empty", DEPTH + 2);
    EXPECT_FALSE(left->hit_test(empty));
}

TEST_F(ClipScriptInterfaceTest, ByteCountsAndFrameRateBelongToTheWholeMovie)
{
    sprite_instance* root_movie = root_clip(m_root.get_ptr());
    EXPECT_EQ(m_file_size, root_movie->get_file_bytes());
    EXPECT_EQ(root_movie->get_file_bytes(), root_movie->get_loaded_bytes());
    EXPECT_EQ(0, m_clip->get_file_bytes());
    // The rate is set through a child and read from the root: there is one rate for the movie.
    // Byte counts differ, as a child that is not the root movie answers 0.
    m_clip->set_fps(60);
    EXPECT_FLOAT_EQ(1.0f / 60, m_root->get_frame_time());
}

} // namespace
