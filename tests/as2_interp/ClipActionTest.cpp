// The actions on clips, run in a movie whose root holds a clip of five
// frames (frame 2 labelled "intro", frame 1 and "intro" with actions):
// frame control, calling a frame's actions, properties by number, cloning,
// removing and dragging.

#include "support/swfplayer/InterpTestSupport.h"

#include "swfplayer/sprite_instance.h"

namespace {

using namespace swfplayer;
using interp::A;
using packkit::SwfWriter;
namespace tags = packkit::swftags;

// Loads a small movie for each test and runs actions on its clip, either from the clip's own
// environment through on_clip() or from the main movie's through on_main(). Both empty the stack
// first and return what the run leaves. The tests then read the effect from the clip itself: its
// frame, play state, matrix, members or place in the display list. clip() looks the name up again
// on each call, so a removed or replaced instance is noticed at once. Frames are numbered from 0
// in the playhead checks.
class ClipActionTest : public interp::InterpTest
{
protected:
    // Tags belong to the frame closed by the next showFrame, so the label and the second actions
    // fall into frame 2, with two frames after it. The actions only set a variable each, ran1 or
    // ran2, which shows later whether that frame's actions have run.
    ClipActionTest()
    {
        SwfWriter body;
        body.showFrame();
        tags::doAction(body, A().pushString("ran1").pushInt(1).setVariable().end().bytes());
        body.showFrame();
        tags::frameLabel(body, "intro");
        tags::doAction(body, A().pushString("ran2").pushInt(2).setVariable().end().bytes());
        body.showFrame().showFrame().showFrame().end();
        SwfWriter main;
        // The count of 5 must agree with the number of showFrame calls in the body: one, one more,
        // then three.
        tags::defineSprite(main, 1, 5, body);
        tags::placeObject2(main, tags::place(1, 1, "clip"), 8);
        main.showFrame();
        // The opener must know the file before load_file() asks for it.
        m_opener.add("main.swf", swfplayertest::movie(main));
        m_root = player()->load_file("main.swf");
    }

    sprite_instance* main_clip() { return root_clip(m_root.get_ptr()); }
    // Gives null for an unknown name and also for a character that is no sprite. Tests use the
    // null as the sign that a clip was removed or never made.
    sprite_instance* clip(const char* name = "clip")
    {
        character* ch = main_clip()->get_display_list().get_character_by_name(name);
        return ch && ch->is(SPRITE_INSTANCE) ? static_cast<sprite_instance*>(ch) : nullptr;
    }
    // Runs in the clip's own environment (the clip is the target).
    std::vector<std::string> on_clip(const A& code)
    {
        as_environment* clip_env = clip()->get_environment();
        clip_env->set_stack_size(0);
        run(code, clip_env);
        return stack_of(clip_env);
    }
    // Paths such as "clip" are resolved from the main movie here, so these tests name the clip,
    // while on_clip() acts on it directly.
    std::vector<std::string> on_main(const A& code)
    {
        as_environment* main_env = main_clip()->get_environment();
        main_env->set_stack_size(0);
        run(code, main_env);
        return stack_of(main_env);
    }

    // Holds the loaded movie, and with it the clips the tests reach by plain pointers, until the
    // test is over.
    smart_ptr<root> m_root;
};

TEST_F(ClipActionTest, GotoFrame2UsesItsNumberAsGivenAndPlaysByItsWholeFlagsByte)
{
    // Frame 3 stays 3, with no step from counting by 1 to counting by 0. Any bit in the flags
    // plays, so 2 does as well as 1. A label matches whatever its case, and "4" is read as a
    // number when no label fits. The last three rows name no frame: the playhead stays at 0, and
    // flags of 0 don't stop the clip.
    const struct
    {
        const char* name;
        as_value frame;
        uint8_t flags;
        int current;
        character::play_state state;
    } cases[] = {
        { "a number, flags 1", as_value(3), 1, 3, character::PLAY },
        { "a number, flags 0", as_value(3), 0, 3, character::STOP },
        { "a scene bias flag plays", as_value(3), 2, 3, character::PLAY },
        { "a label", as_value("INTRO"), 0, 2, character::STOP },
        { "a number in a string", as_value("4"), 1, 4, character::PLAY },
        { "an unknown label", as_value("outro"), 0, 0, character::PLAY },
        { "undefined", as_value(), 0, 0, character::PLAY },
        { "NaN", as_value(std::nan("")), 0, 0, character::PLAY },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Frame and play state are set back for each row, because the rows that expect no change
        // could not be told from leftovers of the row before.
        clip()->goto_frame(0);
        clip()->set_play_state(character::PLAY);
        as_environment* clip_env = clip()->get_environment();
        clip_env->set_stack_size(0);
        clip_env->push(c.frame);
        // The 7 is the scene bias, which is not added even when its flag is set: the third row
        // still lands on 3 and not 10.
        run(A().gotoFrame2(c.flags, 7).end(), clip_env);
        // The frame value is taken off the stack even when it names nothing.
        EXPECT_EQ(0, clip_env->get_stack_size());
        EXPECT_EQ(c.current, clip()->get_current_frame());
        EXPECT_EQ(c.state, clip()->get_play_state());
    }
}

TEST_F(ClipActionTest, FrameControlOfTheTarget)
{
    // From frame 3 one step back gives 2; PLAY comes last so that the state checked is its own.
    on_clip(A().gotoFrame(3).action(A::PREV_FRAME).action(A::PLAY).end());
    EXPECT_EQ(2, clip()->get_current_frame());
    EXPECT_EQ(character::PLAY, clip()->get_play_state());
    // One step on gives 3, and the unknown label after it moves nothing.
    on_clip(A().action(A::NEXT_FRAME).action(A::STOP).gotoLabel("nothing").end());
    EXPECT_EQ(3, clip()->get_current_frame());
    EXPECT_EQ(character::STOP, clip()->get_play_state());
    // Run from the main movie, so it is the target set here that sends the label and the PLAY to
    // the clip.
    on_main(A().setTarget("clip").gotoLabel("intro").action(A::PLAY).end());
    EXPECT_EQ(2, clip()->get_current_frame());
    EXPECT_EQ(character::PLAY, clip()->get_play_state());
}

TEST_F(ClipActionTest, CallRunsAFramesActionsAtOnce)
{
    // CALL counts frames from 1, unlike the playhead: "2" is the frame with index 1, whose actions
    // set ran1. The empty result shows that CALL takes its operand and pushes nothing.
    EXPECT_TRUE(on_clip(A().pushString("2").action(A::CALL).end()).empty());
    EXPECT_EQ("1", member(clip(), "ran1")) << "\"2\" is no label: the second frame";
    // The label is matched without regard to case; 6 is refused since the frames run from 1 to 5.
    on_clip(A().pushString("Intro").action(A::CALL).pushInt(6).action(A::CALL).end());
    EXPECT_EQ("2", member(clip(), "ran2"));
    EXPECT_TRUE(logged("E:error: call_frame('6') -- unknown frame\n")) << "one past the last of five frames";
    on_clip(A().pushUndefined().action(A::CALL).end());
    EXPECT_TRUE(logged("E:error: call_frame('undefined') -- unknown frame\n"));
    // The frames' actions have run without the playhead leaving frame 0.
    EXPECT_EQ(0, clip()->get_current_frame());
}

TEST_F(ClipActionTest, PropertiesByNumber)
{
    // Setting takes the path, the number and the value, reading takes the path and the number. A
    // path that names no clip still gives a value, undefined, so the stack keeps its shape.
    EXPECT_EQ((std::vector<std::string>{ "1", "undefined", "'clip'" }),
              on_main(A().pushString("clip")
                          .pushInt(0)
                          .pushInt(10)
                          .action(A::SET_PROPERTY)
                          .pushString("clip")
                          .pushInt(4)
                          .action(A::GET_PROPERTY)
                          .pushString("missing")
                          .pushInt(0)
                          .action(A::GET_PROPERTY)
                          .pushString("clip")
                          .pushInt(13)
                          .action(A::GET_PROPERTY)
                          .end()));
    // The matrix holds twips, 20 to a pixel, so the 10 that was set reads as 200.
    EXPECT_EQ(200, clip()->get_matrix().m_[0][2]);
    EXPECT_TRUE(logged("can't find target missing"));
    on_main(A().pushString("clip").pushInt(22).pushInt(1).action(A::SET_PROPERTY).end());
    EXPECT_TRUE(logged("error: invalid set_property, property number 22\n"));
}

TEST_F(ClipActionTest, CloneSpriteCopiesMembersAndTransforms)
{
    // Each value is one the clone must take over from another place: a plain member, the matrix,
    // the colour transform and the effect. An _x of 7 pixels is 140 twips, and an _alpha of 50
    // percent is a factor of 0.5.
    clip()->set_member("foo", as_value(1));
    clip()->set_member("_x", as_value(7));
    clip()->set_member("_alpha", as_value(50));
    effect blended;
    blended.blend_mode = 3;
    clip()->set_effect(blended);
    // The source path lies deepest, then the new name, then the depth on top; nothing is left
    // behind.
    EXPECT_TRUE(
        on_main(A().pushString("clip").pushString("copy").pushInt(16390).action(A::CLONE_SPRITE).end()).empty());
    sprite_instance* copy = clip("copy");
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(clip(), copy);
    EXPECT_EQ("1", member(copy, "foo"));
    EXPECT_EQ(140, copy->get_matrix().m_[0][2]);
    EXPECT_EQ(0.5f, copy->get_cxform().m_[3][0]);
    EXPECT_EQ(3, copy->get_effect().blend_mode);
    EXPECT_EQ(16390, copy->get_depth());
    EXPECT_EQ(0, copy->get_id()) << "a placed clip's copy has id 0";

    // Depths are 16-bit; a missing source clones nothing.
    for (int depth : { 0, 65535, -1, 65536 })
        on_main(A().pushString("clip")
                    .pushString("d" + std::to_string(depth))
                    .pushInt(depth)
                    .action(A::CLONE_SPRITE)
                    .end());
    // 0 and 65535 are the ends of the allowed range and -1 and 65536 lie just outside. Each clone
    // has its depth in its name, so the lookup tells which were made.
    EXPECT_NE(nullptr, clip("d0"));
    EXPECT_NE(nullptr, clip("d65535"));
    EXPECT_EQ(nullptr, clip("d-1"));
    EXPECT_EQ(nullptr, clip("d65536"));
    EXPECT_TRUE(logged("error: can't clone to depth 65536\n"));
    on_main(A().pushString("nothing").pushString("n").pushInt(16392).action(A::CLONE_SPRITE).end());
    EXPECT_EQ(nullptr, clip("n"));

    // A source by value; the root movie has no parent to hold a copy.
    on_main(A().pushString("clip").getVariable().pushString("second").pushInt(16391).action(A::CLONE_SPRITE).end());
    EXPECT_NE(nullptr, clip("second"));
    // Run from the main movie, "this" is the root itself, which is how its refusal is reached.
    on_main(A().pushString("this").pushString("rootcopy").pushInt(5).action(A::CLONE_SPRITE).end());
    EXPECT_TRUE(logged("E:can't clone _root\n"));
}

TEST_F(ClipActionTest, AnInstancePutInAClipsPlaceTakesItsNameAndDepth)
{
    character_def* definition = clip()->get_character_def();
    // Read before the replacement, since afterwards clip() finds the new instance.
    const int depth = clip()->get_depth();
    sprite_instance* old = clip();
    character* replacement = old->replace_me(definition);
    ASSERT_NE(nullptr, replacement);
    // The lookup by name gives the new instance, so the name has passed to it. The old pointer is
    // used below only to compare addresses.
    EXPECT_EQ(replacement, clip());
    EXPECT_NE(old, clip());
    EXPECT_EQ(depth, replacement->get_depth());
    // The root has no parent whose list could take a replacement, so the call gives null and
    // leaves a message.
    EXPECT_EQ(nullptr, main_clip()->replace_me(definition));
    EXPECT_TRUE(logged("E:character can't replace _root\n"));
}

TEST_F(ClipActionTest, RemoveSpriteRemovesAChildButNotTheRoot)
{
    // The path "/" is the root and "nothing" is unknown; neither may remove anything, which the
    // clip and the root movie show.
    on_main(A().pushString("/").action(A::REMOVE_SPRITE).pushString("nothing").action(A::REMOVE_SPRITE).end());
    EXPECT_NE(nullptr, clip());
    EXPECT_EQ(main_clip(), m_root->get_root_movie());
    on_main(A().pushString("clip").action(A::REMOVE_SPRITE).end());
    EXPECT_EQ(nullptr, clip());
}

TEST_F(ClipActionTest, StartDragTakesThreeOrSevenValues)
{
    character::drag_state state;
    // From the top down the values are the target, the lock flag and the bounds flag. With the
    // bounds flag false no more are taken, and 'below' shows that exactly three went.
    EXPECT_EQ(
        (std::vector<std::string>{ "'below'" }),
        on_main(A().pushString("below").pushBool(false).pushBool(true).pushString("clip").action(A::START_DRAG).end()));
    m_root->get_drag_state(&state);
    EXPECT_EQ(clip(), state.m_character);
    EXPECT_TRUE(state.m_lock_center);
    EXPECT_FALSE(state.m_bound);

    // With the bounds flag true four more values are taken, seven in all. They were pushed as x0,
    // y0, x1, y1, so the last one comes off first.
    EXPECT_EQ((std::vector<std::string>{ "'below'" }),
              on_main(A().pushString("below")
                          .pushInt(1)
                          .pushInt(2)
                          .pushInt(3)
                          .pushInt(4)
                          .pushBool(true)
                          .pushBool(false)
                          .pushString("clip")
                          .action(A::START_DRAG)
                          .end()));
    m_root->get_drag_state(&state);
    EXPECT_TRUE(state.m_bound);
    EXPECT_FALSE(state.m_lock_center);
    EXPECT_EQ(1, state.m_bound_x0);
    EXPECT_EQ(2, state.m_bound_y0);
    EXPECT_EQ(3, state.m_bound_x1);
    EXPECT_EQ(4, state.m_bound_y1);

    // Ends the drag before the next case, so that an empty drag state there means the unknown
    // target started none.
    on_main(A().action(A::END_DRAG).end());
    m_root->get_drag_state(&state);
    EXPECT_EQ(nullptr, state.m_character);
    on_main(A().pushBool(false).pushBool(false).pushString("ghost").action(A::START_DRAG).end());
    m_root->get_drag_state(&state);
    EXPECT_EQ(nullptr, state.m_character);
    EXPECT_TRUE(logged("E:error: start_drag of invalid target 'ghost'.\n"));
}

TEST_F(ClipActionTest, WithoutATargetCharacterClipActionsDoNothing)
{
    // This environment has a player but no clip, so the actions below find no character to act on.
    as_environment bare(player());
    run(A().setTarget("")
            .action(A::PLAY)
            .action(A::NEXT_FRAME)
            .gotoFrame(2)
            .gotoLabel("intro")
            .pushInt(2)
            .gotoFrame2(1)
            .pushInt(1)
            .action(A::CALL)
            .pushBool(false)
            .pushBool(false)
            .pushString("clip")
            .action(A::START_DRAG)
            .action(A::END_DRAG)
            .pushString("clip")
            .action(A::REMOVE_SPRITE)
            .pushString("clip")
            .pushInt(0)
            .action(A::GET_PROPERTY)
            .getUrl("FSCommand:x", "")
            .getUrl("child.swf", "")
            .end(),
        &bare);
    // GET_PROPERTY alone pushes a result, and the others take their operands as usual. A single
    // undefined therefore shows that the stack stays balanced without a target.
    EXPECT_EQ((std::vector<std::string>{ "undefined" }), stack_of(&bare));
    // The loaded movie's clip must not be reached by way of the shared player.
    EXPECT_EQ(0, clip()->get_current_frame());
    EXPECT_NE(nullptr, clip());
}

} // namespace
