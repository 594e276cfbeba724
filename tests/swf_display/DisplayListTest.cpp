// The display list: depth order and its events, the name index, depths for
// scripts, the advance from a snapshot, and drawing with masks and deferred
// text fields.

#include "support/swfplayer/DisplayTestSupport.h"

#include "support/RecordingRenderHandler.h"
#include "swfplayer/render.h"
#include "swfplayer/sprite_definition.h"

#include <functional>

namespace {

using namespace swfplayer;
using swfdisplay::name_of;

// A child that counts its advances and draws its depth as a line width.
class Piece : public character
{
public:
    // The type lets a piece pass for another kind of character, such as a text field, without that
    // class's behaviour.
    Piece(swfplayer::player* owner, character* parent, const char* name, int type = CHARACTER)
        : character(owner, parent, 0), m_type(type)
    {
        set_name(name);
    }
    // Answers to the given type as well as to whatever a plain character answers to.
    bool is(int class_code) const override { return class_code == m_type || character::is(class_code); }
    void advance(float) override
    {
        // Counted before the hook runs, so a hook that changes the list cannot lose the count.
        ++advances;
        if (on_advance)
            on_advance();
    }
    // The render handler logs this as "line_style_width 3" for depth 3, which makes the draw order
    // readable from its calls.
    void display() override { render::line_style_width(get_depth()); }

    int advances = 0;
    std::function<void()> on_advance;

private:
    int m_type;
};

class DisplayListTest : public swfdisplay::DisplayTest
{
protected:
    DisplayListTest()
    {
        packkit::SwfWriter w;
        // The clip is a plain pointer into the movie that m_root keeps, so a test that replaces
        // m_root must fetch m_clip again.
        m_root = instance(w);
        m_clip = root_clip(m_root.get_ptr());
    }
    // The handlers are locals of the tests and are gone by now, so the global pointer to them must
    // be dropped.
    ~DisplayListTest() override { set_render_handler(nullptr); }

    display_list& list() { return m_clip->get_display_list(); }
    smart_ptr<Piece> add(const char* name, int depth, bool replace = false, int type = CHARACTER)
    {
        smart_ptr<Piece> piece = new Piece(player(), m_clip, name, type);
        // The recorders go on before the piece is placed, so events fired during placement would
        // be logged too. The returned pointer keeps the piece alive after it leaves the list, and
        // tests go on to read its depth, parent and counts.
        record_events(piece.get_ptr(), { "onKillFocus", "onUnload" });
        list().add_display_object(piece.get_ptr(), depth, replace, nullptr, nullptr, nullptr, 0, 0);
        return piece;
    }
    // Lists the children in list order as "name@depth". The depth is the one the child itself
    // holds, so a list whose order and depths disagree shows up here.
    std::vector<std::string> names()
    {
        std::vector<std::string> result;
        for (int i = 0; i < list().size(); ++i)
            result.push_back(name_of(list().get_character(i)) + "@" +
                             std::to_string(list().get_character(i)->get_depth()));
        return result;
    }

    smart_ptr<root> m_root;
    sprite_instance* m_clip;
};

TEST_F(DisplayListTest, ADepthTakenAgainStandsFirstOrReplacesWithItsEvents)
{
    for (bool replace : { false, true }) {
        list().clear();
        // Emptied after the list, so that anything the clearing logs is not taken for an event of
        // this round.
        events.clear();
        add("three", 3);
        smart_ptr<Piece> old_five = add("old5", 5);
        add("new5", 5, replace);
        if (replace) {
            // Replacing sends the old child both events, in this order, and resets its depth to 0.
            // The depth can still be read because old_five holds the child.
            EXPECT_EQ((std::vector<std::string>{ "three@3", "new5@5" }), names());
            EXPECT_EQ((std::vector<std::string>{ "old5:onKillFocus", "old5:onUnload" }), events);
            EXPECT_EQ(0, old_five->get_depth());
        } else {
            // Without replacing, both children share depth 5. The newcomer stands in front of the
            // older one in the list, and the older one hears nothing.
            EXPECT_EQ((std::vector<std::string>{ "three@3", "new5@5", "old5@5" }), names());
            EXPECT_TRUE(events.empty());
        }
    }
}

TEST_F(DisplayListTest, RemovalByDepthAndIdAndTheEmptyDepth)
{
    smart_ptr<Piece> a = add("a", 4);
    // The depth matches but the id does not: the child stays and the mismatch is logged.
    list().remove_display_object(4, 9);
    EXPECT_TRUE(logged("remove_display_object: no character at depth 4 with id 9"));
    // A depth with no child is passed over silently, so the count of messages stays at the 1 from
    // the call before.
    list().remove_display_object(7, 9);
    EXPECT_EQ(1, count_logged("remove_display_object: no character"));
    EXPECT_EQ(1, list().size());
    list().remove_display_object(4, 0);
    EXPECT_EQ(0, list().size());
    // The removed child keeps its parent while the parent lives.
    EXPECT_EQ(m_clip, a->get_parent());
    // An empty list and a list lacking the depth give different messages, which is why a child is
    // added between the two moves.
    list().move_display_object(4, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_TRUE(logged("move_display_object() -- no objects on display list"));
    add("b", 2);
    list().move_display_object(4, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_TRUE(logged("move_display_object() -- no object at depth 4"));
}

TEST_F(DisplayListTest, ChildrenWithAKeyPressHandlerListenToTheRoot)
{
    smart_ptr<sprite_definition> def = new sprite_definition(player(), nullptr);
    smart_ptr<sprite_instance> keyed = new sprite_instance(player(), def.get_ptr(), m_root.get_ptr(), m_clip, 0);
    // The handler is set before the clip is placed, so the clip already has it when it enters the
    // list.
    keyed->set_member("onKeyPress", as_value(new swfdisplay::RecordingFunction(player(), &events, "key")));
    list().add_display_object(keyed.get_ptr(), 1, false, nullptr, nullptr, nullptr, 0, 0);
    add("plain", 2);
    // The plain child must not be among the listeners. This has to be an assertion that ends the
    // test, because the next line reads element 0.
    ASSERT_EQ(1, m_root->get_keypress_listeners().size());
    EXPECT_EQ(keyed.get_ptr(), m_root->get_keypress_listeners()[0]);
    // Leaving the list must also end the listening, or the root would go on sending key presses to
    // a clip that is no longer shown.
    list().remove_display_object(keyed.get_ptr());
    EXPECT_EQ(0, m_root->get_keypress_listeners().size());
}

TEST_F(DisplayListTest, TheNameIndexNeverNamesAChildThatLeft)
{
    // The names differ only in case. The lookup ending in _i ignores case and finds the lower
    // child first, while the exact lookup tells the two apart.
    smart_ptr<Piece> first = add("twin", 1);
    smart_ptr<Piece> second = add("Twin", 2);
    EXPECT_EQ(first.get_ptr(), list().get_character_by_name_i("TWIN"));
    EXPECT_EQ(second.get_ptr(), list().get_character_by_name("Twin"));

    // The lookups above may have filled the index with this child, so its removal has to make the
    // name lead to the remaining twin, and after that to nothing.
    list().remove_display_object(first.get_ptr());
    EXPECT_EQ(second.get_ptr(), list().get_character_by_name_i("twin"));
    list().remove_display_object(second.get_ptr());
    EXPECT_EQ(nullptr, list().get_character_by_name_i("twin"));

    // A renamed child answers to its new name only; another child of the
    // old name takes that one over.
    smart_ptr<Piece> third = add("one", 1);
    smart_ptr<Piece> fourth = add("one", 2);
    third->set_member("_name", as_value("other"));
    EXPECT_EQ(fourth.get_ptr(), list().get_character_by_name_i("one"));
    EXPECT_EQ(third.get_ptr(), list().get_character_by_name_i("OTHER"));
    // And the clip finds children before its members.
    as_value found;
    ASSERT_TRUE(m_clip->get_member("other", &found));
    EXPECT_EQ(third.get_ptr(), found.to_object());
}

TEST_F(DisplayListTest, ScriptDepthsAndReordering)
{
    // For scripts the next free depth starts at 16384 on an empty list and is otherwise one above
    // the top child: 16384 taken gives 16385, 20000 taken gives 20001.
    EXPECT_EQ(16384, list().get_highest_depth());
    smart_ptr<Piece> low = add("low", 16384);
    EXPECT_EQ(16385, list().get_highest_depth());
    smart_ptr<Piece> high = add("high", 20000);
    EXPECT_EQ(20001, list().get_highest_depth());

    // Swapping exchanges the places in the list while both children keep their depths, so the list
    // is out of order afterwards. The second swap restores the order before anything is added by
    // depth.
    list().swap_characters(low.get_ptr(), high.get_ptr());
    EXPECT_EQ((std::vector<std::string>{ "high@20000", "low@16384" }), names());
    list().swap_characters(low.get_ptr(), high.get_ptr());
    add("mid", 18000);
    // Moving from 20000 to a depth already taken puts the child in front of the one there, as
    // adding does. The lookup by depth returns that first child, and the old depth becomes empty.
    list().change_character_depth(high.get_ptr(), 18000);
    EXPECT_EQ((std::vector<std::string>{ "low@16384", "high@18000", "mid@18000" }), names());
    EXPECT_EQ(high.get_ptr(), list().get_character_at_depth(18000));
    EXPECT_EQ(nullptr, list().get_character_at_depth(20000));
}

TEST_F(DisplayListTest, AListAdvancedOutOfDepthOrderStopsADebugBuild)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the check is the debug build's";
#endif
    // Places exchanged with the depths kept, as swapDepths did for a clip
    // that had left the list: searches by depth would miss both.
    smart_ptr<Piece> low = add("low", 1);
    smart_ptr<Piece> high = add("high", 2);
    list().swap_characters(low.get_ptr(), high.get_ptr());
    // The statement runs in a child process of the test, so the abort does not end the run. The
    // text must match what the check prints to stderr.
    EXPECT_DEBUG_DEATH(list().advance(0.0f), "display list out of depth order");
}

TEST_F(DisplayListTest, AdvanceRunsOverASnapshot)
{
    smart_ptr<Piece> a = add("a", 1);
    smart_ptr<Piece> b = add("b", 2);
    // The first child takes out the one after it and adds another while the list is being walked.
    // The hook captures by reference, so it has to be used within this test.
    a->on_advance = [&] {
        list().remove_display_object(b.get_ptr());
        add("late", 3);
    };
    list().advance(0.1f);
    // Already in the snapshot, so it is advanced this once although it has left the list.
    EXPECT_EQ(1, b->advances);
    // Without this the second round would add another "late".
    a->on_advance = nullptr;
    list().advance(0.1f);
    EXPECT_EQ(1, b->advances);
    EXPECT_EQ(2, a->advances);
    // A count of 1 comes from the second round alone: the child was not in the first round's
    // snapshot.
    EXPECT_EQ(1, static_cast<Piece*>(list().get_character_by_name("late"))->advances);
}

TEST_F(DisplayListTest, AMaskCoversTheChildrenUpToItsClipDepth)
{
    testsupport::RecordingRenderHandler handler;
    set_render_handler(&handler);
    smart_ptr<Piece> mask = add("mask", 2);
    // The mask at depth 2 with clip depth 4 covers depths 3 and 4, the latter included. Its own
    // drawing stands between begin and end, and the mask is switched off before depth 5 is drawn.
    mask->set_clip_depth(4);
    add("three", 3);
    add("four", 4);
    add("five", 5);
    list().display();
    EXPECT_EQ(
        (std::vector<std::string>{ "begin_submit_mask", "line_style_width 2", "end_submit_mask", "line_style_width 3",
                                   "line_style_width 4", "disable_mask", "line_style_width 5" }),
        handler.calls());

    // An invisible mask masks nothing, and a mask at the top is still closed.
    handler.clear();
    mask->set_visible(false);
    // No child stands above depth 6, so no later child can trigger the closing; it has to happen
    // at the end of the list.
    smart_ptr<Piece> top = add("top", 6);
    top->set_clip_depth(9);
    list().display();
    EXPECT_EQ(
        (std::vector<std::string>{ "line_style_width 3", "line_style_width 4", "line_style_width 5",
                                   "begin_submit_mask", "line_style_width 6", "end_submit_mask", "disable_mask" }),
        handler.calls());
}

TEST_F(DisplayListTest, BufferedTextFieldsAreDrawnAfterTheWholeMovie)
{
    testsupport::RecordingRenderHandler handler;
    set_render_handler(&handler);
    // A nested clip holds a text field at depth 1; a shape above it at depth 2.
    packkit::SwfWriter w;
    packkit::swftags::defineSprite(w, 1, 1, packkit::SwfWriter().showFrame().end());
    packkit::swftags::Placement p;
    p.characterId = 1;
    p.hasName = true;
    p.name = "inner";
    packkit::swftags::placeObject2(w, p, 8);
    // The new movie replaces the fixture's, so the clip pointer is fetched again; add() below then
    // places into the new clip.
    m_root = instance(w);
    m_clip = root_clip(m_root.get_ptr());
    sprite_instance* inner = child(m_clip, "inner");
    ASSERT_NE(nullptr, inner);
    // The type makes the list treat this piece as a text field, while its drawing still logs its
    // depth.
    smart_ptr<Piece> text = new Piece(player(), inner, "text", EDIT_TEXT_CHARACTER);
    inner->get_display_list().add_display_object(text.get_ptr(), 1, false, nullptr, nullptr, nullptr, 0, 0);
    add("shape", 2);

    m_root->set_text_buffering(true);
    m_root->display();
    const std::vector<std::string>& calls = handler.calls();
    std::vector<std::string> drawn;
    for (const std::string& call : calls) {
        // A search that may match at position 0 alone, so it serves as a test for the prefix.
        if (call.rfind("line_style_width", 0) == 0)
            drawn.push_back(call);
    }
    // The text at depth 1 in the nested clip comes out after the shape at depth 2: its drawing was
    // put off.
    EXPECT_EQ((std::vector<std::string>{ "line_style_width 2", "line_style_width 1" }), drawn);
    // Exactly one recorded call follows the end of the movie's display.
    EXPECT_EQ("end_display", calls[calls.size() - 2]);
    // Drawing must empty the buffer, or the next display would draw the same fields again.
    EXPECT_EQ(0, m_root->get_buffered_texts().size());

    handler.clear();
    m_root->set_text_buffering(false);
    m_root->display();
    drawn.clear();
    for (const std::string& call : handler.calls()) {
        if (call.rfind("line_style_width", 0) == 0)
            drawn.push_back(call);
    }
    // With buffering off the text is drawn in its place, below the shape.
    EXPECT_EQ((std::vector<std::string>{ "line_style_width 1", "line_style_width 2" }), drawn);
}

} // namespace
