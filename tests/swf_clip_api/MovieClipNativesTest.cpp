// The MovieClip natives: argument decoding, script depths, pixels to twips,
// colours, their messages, and the clip each works on.

#include "support/swfplayer/ClipApiTestSupport.h"

#include "swfplayer/canvas.h"
#include "swfplayer/swfplayer_as_classes/as_sprite.h"

#include <cmath>
#include <functional>

namespace {

using namespace swfplayer;

// Calls go through the script-side methods with as_value arguments, and results are compared as
// text. A table test reloads the movie where one case would otherwise change the next.
class MovieClipNativesTest : public clipapi::ClipApiTest
{
protected:
    void SetUp() override { reload(); }
    void reload()
    {
        m_root = movie();
        m_clip = child(root_clip(m_root.get_ptr()), "clip");
        // Whatever loading logged is dropped, so log_text() holds just what the calls under test
        // wrote.
        ascore::LogRecorder::lines().clear();
    }
    // Undefined, booleans and numbers as text; clips by name; null.
    static std::string describe(const as_value& value)
    {
        // The order of the checks matters: a character becomes its name in angle brackets, such as
        // "<c5>", and a value of object type that holds no object becomes "null". What is left is
        // turned into text, so an undefined result reads "undefined".
        as_object* object = value.to_object();
        if (object && object->is(CHARACTER))
            return "<" + swfdisplay::name_of(static_cast<character*>(object)) + ">";
        if (value.is_object() && !object)
            return "null";
        return value.to_string();
    }
    // Asking for the canvas creates it when the clip has none, so this cannot tell whether a clip
    // has been drawn on.
    canvas* drawing() { return m_clip->get_canvas(); }

    smart_ptr<root> m_root;
    sprite_instance* m_clip = nullptr;
};

// One call on "clip" (frames 0 to 2, labels "one", "intro", "three",
// playing at frame 0): after the setup, the method with its arguments, the
// result, the clip's state as "frame play-state", and the log.
struct TimelineCase
{
    const char* method;
    std::vector<as_value> args;
    std::string state;
    std::string log = "";
    // 0 means that the clip is left as loaded, on frame 0 and playing.
    int start_frame = 0;
};

TEST_F(MovieClipNativesTest, TimelineMethodsDecodeFramesAndSetThePlayState)
{
    // Frame numbers count from 1: "3" and 3 both give index 2, and 2.5 loses its fraction and
    // gives index 1. NAN and true name no frame, so the clip stays on 0 and goes on playing.
    // nextFrame on the last frame and prevFrame on the first stay there but still stop the clip.
    const TimelineCase cases[] = {
        { "gotoAndStop", { as_value("3") }, "2 stop" },
        { "gotoAndStop", { as_value(3) }, "2 stop" },
        { "gotoAndStop", { as_value("intro") }, "1 stop" },
        { "gotoAndStop", { as_value(2.5) }, "1 stop" },
        { "gotoAndStop", { as_value(NAN) }, "0 play" },
        { "gotoAndStop", { as_value(true) }, "0 play" },
        { "gotoAndStop", {}, "0 play", "E:error: sprite_goto_and_stop needs one arg\n" },
        { "gotoAndPlay", { as_value("THREE") }, "2 play" },
        { "gotoAndPlay", {}, "0 play", "E:error: sprite_goto_and_play needs one arg\n" },
        { "nextFrame", {}, "1 stop" },
        { "nextFrame", {}, "2 stop", "", 2 },
        { "prevFrame", {}, "0 stop" },
        { "prevFrame", {}, "1 stop", "", 2 },
        { "stop", {}, "0 stop" },
        { "play", {}, "2 play", "", 2 },
    };
    for (const TimelineCase& c : cases) {
        reload();
        if (c.start_frame) {
            m_clip->goto_frame(c.start_frame);
            // Play is set again after the jump, so that a "stop" in the result can come only from
            // the method under test.
            m_clip->set_play_state(character::PLAY);
        }
        EXPECT_EQ("undefined", describe(call(m_clip, c.method, c.args))) << c.method;
        const std::string state = std::to_string(m_clip->get_current_frame()) +
            (m_clip->get_play_state() == character::PLAY ? " play" : " stop");
        EXPECT_EQ(c.state, state) << c.method << " " << (c.args.empty() ? "" : c.args[0].to_string());
        EXPECT_EQ(c.log, log_text()) << c.method;
    }
}

TEST_F(MovieClipNativesTest, ScriptDepthsAreListDepthsLess16384)
{
    const struct
    {
        std::vector<int> children; // script depths
        const char* method;
        std::vector<as_value> args;
        // The next highest depth is one above the highest child but not below 0: a child at 5
        // gives 6, while one at -5 gives 0, the same as an empty clip.
        std::string result;
    } cases[] = {
        { { 5 }, "getNextHighestDepth", {}, "6" },
        { {}, "getNextHighestDepth", {}, "0" },
        { { -5 }, "getNextHighestDepth", {}, "0" },
        { { 5 }, "getInstanceAtDepth", { as_value(5) }, "<c5>" },
        { { 5 }, "getInstanceAtDepth", { as_value(6) }, "null" },
        { { 5 }, "getInstanceAtDepth", {}, "null" },
    };
    for (const auto& c : cases) {
        reload();
        for (int depth : c.children)
            m_clip->add_empty_movieclip(("c" + std::to_string(depth)).c_str(), depth + 16384);
        EXPECT_EQ(c.result, describe(call(m_clip, c.method, c.args))) << c.method;
    }
    // List depth 16364 is script depth -20, so a clip below the script range answers with a
    // negative number.
    sprite_instance* deep = m_clip->add_empty_movieclip("deep", 16384 - 20);
    EXPECT_EQ("-20", describe(call(deep, "getDepth")));
}

TEST_F(MovieClipNativesTest, SwapDepthsMovesToAFreeDepthOrExchangesWithASibling)
{
    // The target: a depth, "b" for the sibling, "other" for a clip of another
    // parent, "removed" for b once it has left the list.
    const struct
    {
        as_value target;
        // a starts at 1 and b at 2. A free depth moves a alone; an occupied one, or the sibling
        // itself, exchanges the two. A refused target leaves both where they were.
        std::string depths; // a, b after the call
        std::string log;
    } cases[] = {
        { as_value(3), "3 2", "" },
        { as_value(2), "2 1", "" },
        { as_value(1), "1 2", "" },
        { as_value("b"), "2 1", "" },
        { as_value("other"), "1 2", "E:MovieClips should have the same parent\n" },
        { as_value("removed"), "1 -16384", "E:swapDepths: the clip is no longer on its parent's list\n" },
        { as_value(NAN), "1 2", "E:swapDepths has received invalid arg\n" },
        { as_value("7"), "1 2", "E:swapDepths has received invalid arg\n" },
        { as_value(60000), "1 2", "E:swapDepths has received invalid arg\n" },
    };
    for (const auto& c : cases) {
        reload();
        sprite_instance* a = m_clip->add_empty_movieclip("a", 16385);
        sprite_instance* b = m_clip->add_empty_movieclip("b", 16386);
        // Its depth is the same as b's, but its parent is a, so the refusal rests on the parent
        // and not on the depth.
        sprite_instance* other = a->add_empty_movieclip("other", 16386);
        // One case takes b off its parent's list. This reference keeps it alive so that its depth
        // can still be read after the call.
        const smart_ptr<sprite_instance> held(b);
        as_value target = c.target;
        // The clips exist only after the reload, so the table names them by text and the names are
        // exchanged for the clips here. "7" is not exchanged and reaches swapDepths as text, which
        // is refused though it looks like a number.
        if (target.is_string() && target.to_tu_string() == "b")
            target.set_as_object(b);
        else if (target.is_string() && target.to_tu_string() == "removed") {
            target.set_as_object(b);
            // b's list depth is 0 once it is removed, which shows as 0 less 16384 in the expected
            // depths.
            m_clip->remove_display_object(b);
        } else if (target.is_string() && target.to_tu_string() == "other")
            target.set_as_object(other);
        ascore::LogRecorder::lines().clear();
        call(a, "swapDepths", { target });
        EXPECT_EQ(c.depths, std::to_string(a->get_depth() - 16384) + " " + std::to_string(b->get_depth() - 16384))
            << describe(c.target);
        EXPECT_EQ(c.log, log_text()) << describe(c.target);
        // The list stays sorted by depth.
        std::vector<int> sorted = depths(m_clip);
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    }
    ascore::LogRecorder::lines().clear();
    call(root_clip(m_root.get_ptr()), "swapDepths", { as_value(4) });
    call(m_clip, "swapDepths", {});
    EXPECT_EQ("E:can't do _root.swapDepths\nE:swapDepths needs one arg\n", log_text());
}

TEST_F(MovieClipNativesTest, RunTimeChildrenFromScriptArguments)
{
    swfdisplay::LabelRunner runner(player());
    // The members of this object are copied to a new clip, so finding speed as 7 on the clip shows
    // that the last argument was used.
    as_object* init = make_object();
    init->set_member("speed", as_value(7));
    EXPECT_EQ("<a>", describe(call(m_clip, "attachMovie", { as_value("item"), as_value("a"), as_value(1), init })));
    as_value speed;
    EXPECT_TRUE(child(m_clip, "a")->get_member("speed", &speed));
    EXPECT_EQ(7, speed.to_int());
    EXPECT_EQ(16385, child(m_clip, "a")->get_depth());
    // The two failures differ: an unknown export name answers null, while a wrong number of
    // arguments answers undefined.
    EXPECT_EQ("null", describe(call(m_clip, "attachMovie", { as_value("nothing"), as_value("n"), as_value(2) })));
    EXPECT_EQ("undefined", describe(call(m_clip, "attachMovie", { as_value("item"), as_value("n") })));
    EXPECT_EQ("<e>", describe(call(m_clip, "createEmptyMovieClip", { as_value("e"), as_value(3) })));
    EXPECT_EQ("undefined", describe(call(m_clip, "createEmptyMovieClip", { as_value("e") })));
    // Called on "e", but the copy becomes its sibling: "d" is looked up in m_clip below.
    EXPECT_EQ("<d>", describe(call(child(m_clip, "e"), "duplicateMovieClip", { as_value("d"), as_value(4), init })));
    EXPECT_TRUE(child(m_clip, "d")->get_member("speed", &speed));

    // Name, depth, x, y and width: one short of the six needed. The height is added for the second
    // call.
    const std::vector<as_value> five = { as_value("t"), as_value(5), as_value(1), as_value(2), as_value(30) };
    EXPECT_EQ("null", describe(call(m_clip, "createTextField", five)));
    std::vector<as_value> six = five;
    six.push_back(as_value(10));
    EXPECT_EQ("<t>", describe(call(m_clip, "createTextField", six)));
    character* field = m_clip->get_display_list().get_character_at_depth(16384 + 5);
    ASSERT_NE(nullptr, field);
    EXPECT_TRUE(field->is(EDIT_TEXT_CHARACTER));
    // The position 1, 2 is in pixels and is stored as 20 and 40 twips.
    EXPECT_FLOAT_EQ(20, field->get_matrix().m_[0][2]);
    EXPECT_FLOAT_EQ(40, field->get_matrix().m_[1][2]);
    EXPECT_EQ("E:attachMovie: no movie clip is exported as 'nothing'\n"
              "E:attachMovie needs 3 or 4 args\n"
              "E:createEmptyMovieClip needs 2 args\n"
              "E:createTextField: the number of arguments must be 6\n",
              log_text());
}

TEST_F(MovieClipNativesTest, RemoveMovieClipTakesTimelineClipsButNotTheRoot)
{
    sprite_instance* root_movie = root_clip(m_root.get_ptr());
    // The root movie refuses to be removed. It is tried first, while the clip is still there to be
    // removed by the next call.
    call(root_movie, "removeMovieClip");
    call(m_clip, "removeMovieClip");
    EXPECT_EQ(nullptr, child(root_movie, "clip"));
    EXPECT_EQ(root_movie, m_root->get_root_movie());
}

TEST_F(MovieClipNativesTest, HitTestTakesPixelNumbersOnlyOrATarget)
{
    sprite_instance* item = m_clip->attach_movie("item", "item", 16385); // 5 x 5 pixels at (0, 0)
    // The item covers 0 to 5 pixels, so a clip at 50 is clear of it.
    m_clip->attach_movie("item", "far", 16386)->set_member("_x", as_value(50));
    const struct
    {
        std::vector<as_value> args;
        std::string result;
        std::string log;
    } cases[] = {
        { { as_value("10"), as_value("20") }, "true", "" }, // (0, 0)
        { { as_value(10), as_value(20) }, "false", "" },
        { { as_value(2), as_value(3) }, "true", "" },
        { { as_value(2), as_value(3), as_value(true) }, "true", "" },
        { { as_value(NAN), as_value(3) }, "true", "" },
        { { as_value("_parent.far") }, "false", "" },
        { { as_value("_parent.item") }, "true", "" },
        { { as_value("_parent.nowhere") },
          "false",
          "E:can't find target _parent.nowhere\nE:hitTest: can't find target\n" },
        { {}, "false", "E:hitTest() wrong parameters\n" },
    };
    for (const auto& c : cases) {
        ascore::LogRecorder::lines().clear();
        EXPECT_EQ(c.result, describe(call(item, "hitTest", c.args))) << c.args.size();
        EXPECT_EQ(c.log, log_text());
    }
}

TEST_F(MovieClipNativesTest, DrawingMethodsConvertPixelsAndColours)
{
    // The width is held to 255 pixels, and 255 times 20 is 5100 twips. An alpha of 50 percent is
    // 127.5 of 255 and is cut to 127.
    call(m_clip, "lineStyle", { as_value(300), as_value(0x0000FF), as_value(50) });
    ASSERT_NE(nullptr, drawing());
    const line_style& line = drawing()->get_line_styles().back();
    EXPECT_EQ(5100, line.m_width);
    EXPECT_EQ((std::vector<int>{ 0, 0, 255, 127 }),
              (std::vector<int>{ line.m_color.m_r, line.m_color.m_g, line.m_color.m_b, line.m_color.m_a }));
    // A width below 0 becomes 0, and an alpha that is not a number becomes 0 as well.
    call(m_clip, "lineStyle", { as_value(-4), as_value(NAN), as_value(NAN) });
    EXPECT_EQ(0, drawing()->get_line_styles().back().m_width);
    EXPECT_EQ(0, drawing()->get_line_styles().back().m_color.m_a);
    // Without arguments the line is switched off, which the canvas stores as style 0.
    call(m_clip, "lineStyle");
    EXPECT_EQ(0, drawing()->m_current_line);

    // 16711680 is 0xFF0000, hence red 255 with no green or blue. The expected alpha is 255
    // although 10 is passed.
    call(m_clip, "beginFill", { as_value(16711680), as_value(10) });
    const rgba& fill = drawing()->get_fill_styles().back().m_color;
    EXPECT_EQ((std::vector<int>{ 255, 0, 0, 255 }), (std::vector<int>{ fill.m_r, fill.m_g, fill.m_b, fill.m_a }));
    // The pen goes to (20, 40) in twips. The lineTo with one argument and the curveTo with three
    // are ignored, so they add no edges.
    call(m_clip, "moveTo", { as_value(1), as_value(2) });
    call(m_clip, "lineTo", { as_value(11) });
    call(m_clip, "lineTo", { as_value(11), as_value(2) });
    call(m_clip, "curveTo", { as_value(11), as_value(12), as_value(1) });
    // The control point is (220, 240) and the end is (20, 0), since an infinite coordinate counts
    // as 0. The pen is then away from its start, so ending the fill adds a straight edge back to
    // (20, 40).
    call(m_clip, "curveTo", { as_value(11), as_value(12), as_value(1), as_value(INFINITY) });
    call(m_clip, "endFill");
    const array<edge>& edges = drawing()->get_paths().back().m_edges;
    ASSERT_EQ(3, edges.size()); // the line, the curve, and the edge that closes the fill
    EXPECT_FLOAT_EQ(220, edges[0].m_ax);
    EXPECT_FLOAT_EQ(240, edges[1].m_cy);
    EXPECT_FLOAT_EQ(0, edges[1].m_ay);
    EXPECT_FLOAT_EQ(40, edges[2].m_ay);

    // Clearing takes the canvas off the display list instead of leaving an empty one there.
    call(m_clip, "clear");
    EXPECT_EQ(0, m_clip->get_display_list().size());
    call(m_clip, "moveTo");
    EXPECT_EQ(1, m_clip->get_display_list().size()); // a canvas made again, even without arguments
}

TEST_F(MovieClipNativesTest, DuplicatingAClipCopiesItsDrawing)
{
    sprite_instance* drawn = m_clip->add_empty_movieclip("drawn", 16385);
    call(drawn, "lineStyle", { as_value(1) });
    call(drawn, "lineTo", { as_value(10), as_value(10) });
    call(drawn, "duplicateMovieClip", { as_value("copy"), as_value(2) });
    sprite_instance* copy = child(m_clip, "copy");
    ASSERT_NE(nullptr, copy);
    ASSERT_NE(drawn->get_canvas(), copy->get_canvas());
    // The sizes are compared after making sure there is a path at all, since two empty canvases
    // would also be equal.
    ASSERT_FALSE(drawn->get_canvas()->get_paths().empty());
    ASSERT_EQ(drawn->get_canvas()->get_paths().size(), copy->get_canvas()->get_paths().size());
    // The copy goes on with the path it was given and reaches two edges, while the original keeps
    // one. A shared path would show two in both.
    call(copy, "lineTo", { as_value(20), as_value(0) });
    EXPECT_EQ(1, drawn->get_canvas()->get_paths().back().m_edges.size());
    EXPECT_EQ(2, copy->get_canvas()->get_paths().back().m_edges.size());
}

TEST_F(MovieClipNativesTest, DraggingFrameRateFrameScriptsAndByteCounts)
{
    sprite_instance* other = m_clip->add_empty_movieclip("other", 16385);
    character::drag_state state;
    call(m_clip, "startDrag", { as_value(true), as_value(0) });
    // A clip ends only its own drag, so this call leaves m_clip as the dragged character.
    call(other, "stopDrag");
    m_root->get_drag_state(&state);
    EXPECT_EQ(m_clip, state.m_character);
    call(m_clip, "stopDrag");
    m_root->get_drag_state(&state);
    EXPECT_EQ(nullptr, state.m_character);

    call(m_clip, "setFPS", { as_value(24) });
    call(m_clip, "setFPS", { as_value(12), as_value(1) });
    EXPECT_FLOAT_EQ(1.0f / 24, m_root->get_frame_time()) << "a call with two arguments is ignored";

    sprite_instance* root_movie = root_clip(m_root.get_ptr());
    EXPECT_EQ(std::to_string(m_file_size), describe(call(root_movie, "getBytesTotal")));
    EXPECT_EQ(std::to_string(m_file_size), describe(call(root_movie, "getBytesLoaded")));
    // The clip is not the root movie, so it answers 0 where the root gives the size of the file.
    EXPECT_EQ("0", describe(call(m_clip, "getBytesTotal")));
}

TEST_F(MovieClipNativesTest, UnloadMovieEmptiesTheClipsPlace)
{
    // Without an address there is nothing to load, and the clip keeps its place.
    call(m_clip, "loadMovie");
    EXPECT_EQ(m_clip, child(root_clip(m_root.get_ptr()), "clip"));
    // Afterwards the test asks the parent alone, as m_clip is no longer in the tree.
    call(m_clip, "unloadMovie");
    EXPECT_EQ(nullptr, child(root_clip(m_root.get_ptr()), "clip"));
}

// Without a clip as this or as the environment's target, a method does
// nothing and answers undefined.
TEST_F(MovieClipNativesTest, WithoutAClipAMethodDoesNothing)
{
    as_environment env(player());
    as_object* plain = make_object();
    const as_value plain_value(plain);
    for (const char* method : { "gotoAndStop", "getDepth", "attachMovie", "createTextField", "hitTest", "lineTo" }) {
        as_value function;
        // The function is taken from the table of built-in methods, because a plain object has no
        // such member to call.
        ASSERT_TRUE(get_builtin(BUILTIN_SPRITE_METHOD, method, &function));
        // Two arguments are too few for attachMovie and createTextField. The log must stay empty
        // even so, which means that a missing clip is noticed before the arguments are counted.
        env.push(as_value(1));
        env.push(as_value(1));
        as_value result;
        (*function.to_function())(fn_call(&result, plain, &plain_value, &env, 2, env.get_top_index()));
        // The stack is emptied so that the next method finds just its own two arguments.
        env.set_stack_size(0);
        EXPECT_TRUE(result.is_undefined()) << method;
    }
    EXPECT_EQ("", log_text());
}

TEST_F(MovieClipNativesTest, TheConstructorMakesAnUnplacedClipUnderTheRootMovie)
{
    as_value made;
    // There is no object to work on, and the environment is that of "clip"; the parent is the root
    // movie all the same.
    as_global_movieclip_ctor(fn_call(&made, nullptr, nullptr, m_clip->get_environment(), 0, 0));
    as_object* object = made.to_object();
    ASSERT_TRUE(object && object->is(SPRITE_INSTANCE));
    sprite_instance* clip = static_cast<sprite_instance*>(object);
    EXPECT_EQ(root_clip(m_root.get_ptr()), clip->get_parent());
    EXPECT_EQ(1, clip->get_frame_count());
    EXPECT_EQ(0, clip->get_id());
    // The one entry is "clip" itself. The new clip knows its parent but is not on the parent's
    // list, so it is not displayed.
    EXPECT_EQ(1, root_clip(m_root.get_ptr())->get_display_list().size());
}

} // namespace
