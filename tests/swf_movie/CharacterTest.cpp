// The display-object base: standard properties, world transforms, blend
// modes, display callbacks and dragging.

#include "support/swfplayer/CharacterTestSupport.h"

#include "support/RecordingRenderHandler.h"
#include "swfplayer/character_own_data.h"
#include "swfplayer/generic_character.h"
#include "swfplayer/render.h"
#include "swfplayer/render_state.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace swfplayer;
using swfmovie::BoxDef;
using swfmovie::Stage;

// Builds a small tree: a root stage, a clip named "a" below it, and boxes that each test adds. A
// box is 50 by 30 pixels, that is 1000 by 600 twips, and the expected sizes and hits follow from
// that.
class CharacterTest : public ascore::PlayerTest
{
protected:
    CharacterTest()
        : m_box(new BoxDef(player())), m_root(new Stage(player(), nullptr, "")),
          m_clip(new Stage(player(), m_root.get_ptr(), "a"))
    {
    }

    smart_ptr<character> make_box(Stage* parent)
    {
        // The parent must not be null, since the box is also entered in its child list. For a box
        // without a parent, the tests call create_character_instance() directly.
        smart_ptr<character> box = m_box->create_character_instance(parent, 5);
        parent->children.push_back(box.get_ptr());
        return box;
    }

    // A missing member is recorded as a failure, but the test goes on with a default value.
    static as_value member(character* ch, const char* name)
    {
        as_value value;
        EXPECT_TRUE(ch->get_member(name, &value)) << name;
        return value;
    }

    smart_ptr<BoxDef> m_box;
    // Must stay declared before m_clip: members are initialised in declaration order, and the clip
    // is constructed with a pointer to this stage.
    smart_ptr<Stage> m_root;
    smart_ptr<Stage> m_clip;
};

TEST_F(CharacterTest, StandardPropertiesReadBackWhatWasWritten)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        as_value written;
        const char* read;
        as_value expected;
    };
    // Sizes are converted to scales: width 100 on a 50 pixel box reads as _xscale 200, and _yscale
    // 50 gives height 30 * 0.5 = 15. A width of 0 or a negative height changes nothing, and an
    // infinite position is stored as 0. Writes to _highquality, _focusrect and _soundbuftime are
    // accepted, but their readings stay fixed.
    const Case cases[] = {
        { "_x", 10, "_x", 10 },
        { "_x", inf, "_x", 0 },
        { "_y", -3.5, "_y", -3.5 },
        { "_alpha", 50, "_alpha", 50 },
        { "_xscale", 200, "_xscale", 200 },
        { "_yscale", 50, "_height", 15 },
        { "_width", 0, "_width", 50 },
        { "_width", 100, "_width", 100 },
        { "_width", 100, "_xscale", 200 },
        { "_height", -5, "_height", 30 },
        { "_rotation", 90, "_rotation", 90 },
        { "_visible", false, "_visible", false },
        { "_name", "box", "_name", "box" },
        { "_highquality", 0, "_highquality", true },
        { "_focusrect", 1, "_focusrect", false },
        { "_soundbuftime", 5, "_soundbuftime", 0 },
        { "_url", "x", "_url", "x" },
        { "_currentframe", 7, "_currentframe", 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " then " + c.read);
        // A new box for each case, so that one write cannot affect the next reading.
        smart_ptr<character> box = make_box(m_clip.get_ptr());
        EXPECT_TRUE(box->set_member(c.name, c.written));
        const as_value read = member(box.get_ptr(), c.read);
        // Numbers may pass through the float matrix and come back slightly off, so they get a
        // tolerance. Booleans and strings must match exactly.
        if (c.expected.get_type() == as_value::NUMBER)
            EXPECT_NEAR(c.expected.to_number(), read.to_number(), 1e-4);
        else
            EXPECT_EQ(c.expected, read);
    }
}

TEST_F(CharacterTest, ConstantPropertiesAndStoredMatrix)
{
    smart_ptr<character> box = make_box(m_clip.get_ptr());
    EXPECT_STREQ("swfplayer", member(box.get_ptr(), "_URL").to_string());
    EXPECT_STREQ("/_root", member(box.get_ptr(), "_droptarget").to_string());
    EXPECT_EQ(as_value(true), member(box.get_ptr(), "_highquality"));
    EXPECT_EQ(as_value(m_root.get_ptr()), member(box.get_ptr(), "_root"));
    EXPECT_EQ(as_value(m_clip.get_ptr()), member(box.get_ptr(), "_parent"));
    EXPECT_EQ(as_value(box.get_ptr()), member(box.get_ptr(), "_this"));

    box->set_member("_x", 10);
    // Scripts work in pixels and the matrix in twips: 10 * 20 = 200.
    EXPECT_FLOAT_EQ(200.0f, box->get_matrix().m_[0][2]);
    // The placing record is not written through: the change lives in the
    // character's own copy.
    EXPECT_NE(&matrix::identity, &box->get_matrix());
    EXPECT_FLOAT_EQ(0.0f, matrix::identity.m_[0][2]);
}

TEST_F(CharacterTest, MirroredMatrixReadsNegativeXScale)
{
    smart_ptr<character> box = make_box(m_clip.get_ptr());
    matrix mirrored;
    // The determinant is negative, and the sign is reported on the x scale alone: -200 percent for
    // x, 100 for y.
    mirrored.m_[0][0] = -2;
    box->set_matrix(mirrored);
    EXPECT_FLOAT_EQ(-200.0f, float(member(box.get_ptr(), "_xscale").to_number()));
    EXPECT_FLOAT_EQ(100.0f, float(member(box.get_ptr(), "_yscale").to_number()));
}

TEST_F(CharacterTest, TargetPaths)
{
    smart_ptr<character> named = make_box(m_clip.get_ptr());
    named->set_name("b");
    smart_ptr<character> unnamed = make_box(m_clip.get_ptr());
    smart_ptr<character> parentless = m_box->create_character_instance(nullptr, 5);
    EXPECT_STREQ("/", member(m_root.get_ptr(), "_target").to_string());
    EXPECT_STREQ("/a", member(m_clip.get_ptr(), "_target").to_string());
    EXPECT_STREQ("/a/b", member(named.get_ptr(), "_target").to_string());
    // A child without a name still takes up a step in the path, while a character without a parent
    // reads as "/", just like the root.
    EXPECT_STREQ("/a/noname", member(unnamed.get_ptr(), "_target").to_string());
    EXPECT_STREQ("/", member(parentless.get_ptr(), "_target").to_string());
    EXPECT_EQ(as_value(static_cast<as_object*>(nullptr)), member(parentless.get_ptr(), "_parent"));
}

TEST_F(CharacterTest, ADeadParentReadsAsNone)
{
    smart_ptr<character> box = make_box(m_clip.get_ptr());
    // The child list is emptied and the fixture's pointer dropped so that the clip can go away
    // while the box survives. A child does not keep its parent alive, so the parent then reads as
    // null and the path as that of a parentless character.
    m_root->children.clear();
    m_clip = nullptr;
    player()->clear_garbage();
    EXPECT_EQ(nullptr, box->get_parent());
    EXPECT_STREQ("/", member(box.get_ptr(), "_target").to_string());
}

TEST_F(CharacterTest, AParentsMoveRefreshesTheChildsWorldMatrix)
{
    smart_ptr<character> box = make_box(m_clip.get_ptr());
    box->set_member("_x", 1);
    // The world matrix is read between the moves on purpose, since a result kept from an earlier
    // read would then show. The steps are 1 * 20 = 20, then 100 + 20 = 120 once the clip moves,
    // then 2 * 120 = 240 once the root is scaled.
    EXPECT_FLOAT_EQ(20.0f, box->get_world_matrix().m_[0][2]);
    m_clip->set_member("_x", 5);
    EXPECT_FLOAT_EQ(120.0f, box->get_world_matrix().m_[0][2]);
    m_root->set_member("_xscale", 200);
    EXPECT_FLOAT_EQ(240.0f, box->get_world_matrix().m_[0][2]);

    m_clip->set_member("_alpha", 50);
    box->set_member("_alpha", 50);
    // Alpha multiplies down the tree: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(0.25f, box->get_world_cxform().m_[3][0]);
}

TEST_F(CharacterTest, MouseInLocalCoordinates)
{
    m_root->mouse_x = 30;
    m_root->mouse_y = 40;
    smart_ptr<character> box = make_box(m_clip.get_ptr());
    box->set_member("_x", 10);
    // The root's mouse position is given in pixels and the box sits at x 10, so 30 - 10 = 20.
    // Nothing is shifted in y.
    EXPECT_FLOAT_EQ(20.0f, float(member(box.get_ptr(), "_xmouse").to_number()));
    EXPECT_FLOAT_EQ(40.0f, float(member(box.get_ptr(), "_ymouse").to_number()));
}

TEST_F(CharacterTest, BlendModeOfTheOutermostAncestorThatHasOne)
{
    smart_ptr<character> box = make_box(m_clip.get_ptr());
    effect own;
    own.blend_mode = blend_mode::BLEND_ADD;
    box->set_effect(own);
    EXPECT_EQ(blend_mode::BLEND_ADD, box->get_blend_mode());
    effect outer;
    outer.blend_mode = blend_mode::BLEND_MULTIPLY;
    m_root->set_effect(outer);
    // The box still has its own mode, but the root's wins because it is further out. The clip,
    // which has none, gets the root's mode as well.
    EXPECT_EQ(blend_mode::BLEND_MULTIPLY, box->get_blend_mode());
    EXPECT_EQ(blend_mode::BLEND_MULTIPLY, m_clip->get_blend_mode());
}

TEST_F(CharacterTest, PlainInstancesHitTestInTheirParentsCoordinates)
{
    smart_ptr<character> box = make_box(m_clip.get_ptr());
    // 100 pixels are 2000 twips, so the box covers x 2000 to 3000 and y 0 to 600 in its parent.
    // The hits below are in twips, close to those edges.
    box->set_member("_x", 100);
    EXPECT_TRUE(box->hit_test(2001, 10));
    EXPECT_EQ(box.get_ptr(), box->get_topmost_mouse_entity(2999, 599));
    EXPECT_FALSE(box->hit_test(1999, 10));
    EXPECT_EQ(m_box.get_ptr(), box->get_character_def());
}

struct CallbackLog
{
    int calls = 0;
    character* drawn = nullptr;
    float world_x = 0;
};

// The user pointer comes back as it was given to set_display_callback(), so the log has to live
// for as long as the box may be displayed.
void record_callback(render_state& state, void* user)
{
    CallbackLog* log = static_cast<CallbackLog*>(user);
    ++log->calls;
    log->drawn = state.m_character;
    log->world_x = state.m_matrix.m_[0][2];
}

TEST_F(CharacterTest, DisplayCallbackRunsUnderAFilterEffectInsideTheHandlersBrackets)
{
    smart_ptr<character> box = make_box(m_clip.get_ptr());
    effect placed;
    placed.filters.push_back(filter());
    box->set_effect_ptr(&placed);
    // Moving the box after the effect was placed must not lose the effect; the filter count is
    // checked below.
    box->set_member("_x", 3);
    CallbackLog log;
    box->set_display_callback(record_callback, &log);
    EXPECT_EQ(1, box->get_effect().filters.size());

    testsupport::RecordingRenderHandler handler;
    // The handler is global and this one is a local object, so it is unset right after drawing.
    // Otherwise later drawing would reach a destroyed handler.
    set_render_handler(&handler);
    box->display();
    set_render_handler(nullptr);
    EXPECT_EQ(1, m_box->displays);
    EXPECT_EQ(1, log.calls);
    EXPECT_EQ(box.get_ptr(), log.drawn);
    // 3 pixels * 20 = 60 twips: the state passed to the callback already carries the box's world
    // matrix.
    EXPECT_FLOAT_EQ(60.0f, log.world_x);
    EXPECT_EQ(std::vector<std::string>({ "begin_display_callback", "end_display_callback" }), handler.calls());

    // Without a handler the callback still runs.
    box->display();
    EXPECT_EQ(2, log.calls);
}

TEST_F(CharacterTest, DraggingFollowsTheMouseOnlyWithLockCentre)
{
    smart_ptr<character> box = make_box(m_clip.get_ptr());
    m_clip->set_member("_x", 5);
    m_root->mouse_x = 30;
    m_root->mouse_y = 40;
    // The drag state sits on the root, and the box finds it there. Only the x limit matters in
    // this test, as the mouse's y of 800 twips is well below 2000.
    m_root->drag.m_character = box.get_ptr();
    m_root->drag.m_bound = true;
    m_root->drag.m_bound_x0 = 0;
    m_root->drag.m_bound_y0 = 0;
    m_root->drag.m_bound_x1 = 500;
    m_root->drag.m_bound_y1 = 2000;

    box->do_mouse_drag();
    EXPECT_FLOAT_EQ(0.0f, box->get_matrix().m_[0][2]);

    m_root->drag.m_lock_center = true;
    box->do_mouse_drag();
    // (600, 800) clamped to x 500, then into the clip moved by 100 twips.
    EXPECT_FLOAT_EQ(400.0f, box->get_matrix().m_[0][2]);
    EXPECT_FLOAT_EQ(800.0f, box->get_matrix().m_[1][2]);

    // Now another character is being dragged, so the box must ignore the mouse. If it still
    // followed, x would become 0 - 100 = -100 instead of staying at 400.
    m_root->drag.m_character = m_clip.get_ptr();
    m_root->mouse_x = 0;
    box->do_mouse_drag();
    EXPECT_FLOAT_EQ(400.0f, box->get_matrix().m_[0][2]);
}

TEST_F(CharacterTest, ParentlessCharactersAnswerNeutrally)
{
    smart_ptr<character> box = m_box->create_character_instance(nullptr, 5);
    // Starting from 7 shows that the outputs are really set to zero and not just left alone.
    int x = 7, y = 7, buttons = 7;
    box->get_mouse_state(&x, &y, &buttons);
    EXPECT_EQ(0, x + y + buttons);
    EXPECT_EQ(nullptr, box->get_root_movie());
    EXPECT_EQ(nullptr, box->get_movie_definition());
    EXPECT_EQ(nullptr, box->find_exported_resource("x"));
    character::drag_state state;
    box->get_drag_state(&state);
    EXPECT_EQ(nullptr, state.m_character);
    // Without a root to ask, the caller gets a default state: nothing dragged, and a right bound
    // of 1.
    EXPECT_FLOAT_EQ(1.0f, state.m_bound_x1);
    // Must return quietly even though there is no root movie to supply a drag state or a mouse
    // position.
    box->do_mouse_drag();
    EXPECT_EQ(nullptr, box->call_method("f", "%d", 1));
    EXPECT_STREQ("", box->get_variable("a"));
    EXPECT_EQ(character::STOP, box->get_play_state());
}

} // namespace
