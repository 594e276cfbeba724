// Buttons: reading DefineButton, DefineButton2 and DefineButtonSound, the
// event-to-state machine with its condition actions, key codes and sounds,
// and how a button draws, bounds and hit-tests itself.

#include "support/swfplayer/ClipApiTestSupport.h"

#include "packkit/SwfButtonTags.h"
#include "support/RecordingRenderHandler.h"
#include "support/RecordingSoundHandler.h"
#include "swfplayer/button_character_definition.h"
#include "swfplayer/button_character_instance.h"
#include "swfplayer/event_id.h"
#include "swfplayer/rect.h"
#include "swfplayer/render.h"
#include "swfplayer/sound_sample.h"
#include "swfplayer/sprite_definition.h"

#include <cfloat>

namespace {

using namespace swfplayer;
using packkit::SwfWriter;
namespace tags = packkit::swftags;

// The squares are written under these ids before the button's own tag, so that its records can be
// resolved by id. Another id, such as the 99 used further down, stands for nothing in the movie.
const uint16_t BUTTON = 10;
const uint16_t SQUARE_100 = 1;
const uint16_t SQUARE_200 = 4;
const uint16_t SQUARE_300 = 5;

// Up shows the 100-twip square, over the 200, down the 300; the hit area is
// the 100-twip square moved to (1000, 0).
std::vector<tags::ButtonRecord> state_records()
{
    // The order is part of the contract with the tests, which pick records by index: 0 is up, 1
    // over, 2 down and 3 the hit area. Depths follow as 1 to 4.
    std::vector<tags::ButtonRecord> records(4);
    const uint8_t states[] = { tags::BUTTON_UP, tags::BUTTON_OVER, tags::BUTTON_DOWN, tags::BUTTON_HIT };
    const uint16_t ids[] = { SQUARE_100, SQUARE_200, SQUARE_300, SQUARE_100 };
    for (int i = 0; i < 4; ++i) {
        records[i].states = states[i];
        records[i].characterId = ids[i];
        records[i].depth = uint16_t(i + 1);
    }
    // Moving the hit square away from the visible ones lets a test tell a hit on the hit area from
    // a hit on what is drawn.
    records[3].x = 1000;
    return records;
}

tags::ButtonCondition condition(uint16_t conditions, const std::string& label)
{
    // The actions are nothing but a label, so a condition that runs appears in a LabelRunner's
    // list as the clip's name and the label: condition 4 labelled "c4" gives "root:c4".
    tags::ButtonCondition c;
    c.conditions = conditions;
    c.actions = swfdisplay::label_block(label);
    return c;
}

// Each load builds a whole movie in memory, reads it back and replaces the root and the button. A
// button or definition pointer taken before a second load must not be used after it.
class ButtonTest : public clipapi::ClipApiTest
{
protected:
    // The squares, the button tags given, the button placed at depth 1 as
    // "button" at (2000, 0). Samples 20 to 23 exist (handler ids 120 to 123).
    void load(const std::function<void(SwfWriter&)>& button_tags)
    {
        SwfWriter w;
        clipapi::square(w, SQUARE_100, 100);
        clipapi::square(w, SQUARE_200, 200);
        clipapi::square(w, SQUARE_300, 300);
        button_tags(w);
        tags::Placement at = tags::place(BUTTON, 1, "button");
        at.hasMatrix = true;
        at.x = 2000;
        tags::placeObject2(w, at, 8);
        w.showFrame().end();
        m_file = std::make_unique<testsupport::MemoryFile>(w.finish(8, false));
        m_movie = new movie_def_impl(player(), 0, 0);
        // The samples are registered before the movie is read, because a sound id that finds no
        // sample has already been reported by the time load returns. The handler id is the sample
        // id plus 100, so sample 21 appears as "play 121".
        for (int id = 20; id < 24; ++id)
            m_movie->add_sound_sample(id, new sound_sample(player(), id + 100));
        m_movie->read(m_file->new_file());
        m_root = m_movie->create_instance();
        character* placed = root_clip(m_root.get_ptr())->get_display_list().get_character_at_depth(1);
        // The cast is unchecked and relies on depth 1 holding the button placed above. The pointer
        // owns nothing; m_root is what keeps the button's movie alive.
        m_button = static_cast<button_character_instance*>(placed);
    }
    // The full button: state records, one condition per transition bit
    // (labelled "c" and the bit in hex), four key conditions, the sounds.
    void load_full()
    {
        load([](SwfWriter& w) {
            std::vector<tags::ButtonCondition> conditions;
            // Doubling from 1 to 0x100 gives nine conditions, labelled c1, c2, c4, c8, c10, c20,
            // c40, c80 and c100. The longest label takes five bytes with its terminator, well
            // within the eight of the buffer.
            for (int bit = 1; bit <= 0x100; bit <<= 1) {
                char label[8];
                std::snprintf(label, sizeof label, "c%x", bit);
                conditions.push_back(condition(uint16_t(bit), label));
            }
            for (int key : { 65, 19, 7, 14 })
                conditions.push_back(condition(tags::keyCondition(key), "k" + std::to_string(key)));
            tags::defineButton2(w, BUTTON, state_records(), conditions);
            // The index chooses the transition: 0 plays on roll out, 1 on roll over, 2 acts on
            // press and 3 on release. The press sound has its stop flag set, so it reaches the
            // handler as "stop 122", while the release sound carries its loop count along as "play
            // 123 3".
            std::array<tags::ButtonSound, 4> sounds;
            sounds[0].soundId = 20;
            sounds[1].soundId = 21;
            sounds[2].soundId = 22;
            sounds[2].stopPlayback = true;
            sounds[3].soundId = 23;
            sounds[3].loopCount = 3;
            sounds[3].envelope = { { 10, 20, 30 } };
            tags::defineButtonSound(w, BUTTON, sounds);
        });
    }
    button_character_definition* definition()
    {
        return static_cast<button_character_definition*>(m_movie->get_character_def(BUTTON));
    }
    // The squares differ in width, so this one number tells which state's record is shown: 100 for
    // up, 200 for over, 300 for down.
    float shown_width() { return m_button->get_width(); }

    smart_ptr<root> m_root;
    button_character_instance* m_button = nullptr;
};

TEST_F(ButtonTest, ConditionListsEndAtAZeroOffsetTheTagsEndOrAnOffsetBeyondIt)
{
    const struct
    {
        const char* name;
        std::vector<tags::ButtonCondition> conditions;
        // An offset of 0 means that the button has no condition list, and 2000 points beyond the
        // tag, which is logged. With -1 the list is found and its entries are read.
        int action_offset;
        int actions;
        bool logged;
    } cases[] = {
        { "offset 0", { condition(8, "a") }, 0, 0, false },
        { "chain of two", { condition(8, "a"), condition(4, "b") }, -1, 2, false },
        { "0 before more bytes",
          { condition(8, "a"),
            [] {
                auto c = condition(4, "b");
                // A zero offset marks the last entry even when bytes follow, so "c" is not read
                // and two actions remain.
                c.nextOffset = 0;
                return c;
            }(),
            condition(2, "c") },
          -1,
          2,
          false },
        { "ends at the tag's end",
          { condition(8, "a"),
            [] {
                auto c = condition(4, "b");
                // This offset leads exactly to the tag's end, which finishes the list as quietly
                // as a 0 does.
                c.nextOffset = 9;
                return c;
            }() },
          -1,
          2,
          false },
        { "offset past the end",
          { [] {
               auto c = condition(8, "a");
               // The entry holding the bad offset is itself complete and is kept; what is lost is
               // "b" behind it. That gives one action and a message.
               c.nextOffset = 500;
               return c;
           }(),
            condition(4, "b") },
          -1,
          1,
          true },
        { "first offset past the end", { condition(8, "a") }, 2000, 0, true },
    };
    for (const auto& c : cases) {
        // The log gathers lines across loads, so without this a message from one case could answer
        // for the next.
        ascore::LogRecorder::lines().clear();
        load([&](SwfWriter& w) {
            tags::defineButton2(w, BUTTON, state_records(), c.conditions, true, c.action_offset);
        });
        ASSERT_NE(nullptr, definition()) << c.name;
        // The records come before the conditions in the tag, so a broken condition list must not
        // cost the button its four records.
        EXPECT_EQ(4, definition()->get_records().size()) << c.name;
        EXPECT_EQ(c.actions, definition()->get_actions().size()) << c.name;
        EXPECT_EQ(c.logged, logged("past the end")) << c.name;
        EXPECT_TRUE(definition()->get_track_as_menu());
    }
}

TEST_F(ButtonTest, RecordsWithoutStatesAndRecordsCutShort)
{
    std::vector<tags::ButtonRecord> records = state_records();
    // A zero states byte would end the record list, so values that are not zero yet name no state
    // are used. Such a record still counts as one of the four, with its state flags false.
    records[0].states = 0x40;
    records[1].states = 0x80;
    // An empty filter list followed by a blend mode checks that the reader steps over the first to
    // reach the second. A slip here would also shift the record after it.
    records[2].filterCount = 0;
    records[2].blendMode = 3;
    load([&](SwfWriter& w) { tags::defineButton2(w, BUTTON, records, {}); });
    ASSERT_EQ(4, definition()->get_records().size());
    const button_record& first = definition()->get_records()[0];
    EXPECT_FALSE(first.state_up || first.state_over || first.state_down || first.state_hit_test);
    EXPECT_EQ(3, definition()->get_records()[2].fx.blend_mode);

    // Two whole records, then a third cut after its depth.
    SwfWriter records_body;
    tags::buttonRecords(records_body, { records[0], records[1] }, 34);
    std::vector<uint8_t> body = records_body.bytes();
    // Dropping the byte that ends the list makes the reader take the bytes appended below for a
    // third record.
    body.pop_back();
    // One byte of states, the character id 1 in two bytes with the low byte first, then a single
    // byte where a depth takes two. The tag ends there, so this record is dropped and the two
    // before it stay.
    for (uint8_t b : { 0x01, 0x01, 0x00, 0x02 })
        body.push_back(b);
    // Ahead of the records go the button's id, a flags byte and an action offset of 0, so the cut
    // record is the sole reason for a message.
    load([&](SwfWriter& w) { w.tag(34, SwfWriter().u16(BUTTON).u8(0).u16(0).raw(body)); });
    EXPECT_EQ(2, definition()->get_records().size());
    EXPECT_TRUE(logged("runs past the end of its tag"));
}

// Each event from the up state: the state it leads to, the actions of the
// parent that ran and the sound handler's calls.
TEST_F(ButtonTest, EventsMoveTheStateRunTheirConditionsAndPlayTheirSounds)
{
    const struct
    {
        event_id::id_code event;
        button_character_instance::mouse_state state;
        std::vector<std::string> runs;
        std::vector<std::string> sounds;
        float width;
    } cases[] = {
        { event_id::PRESS, button_character_instance::DOWN, { "root:c4" }, { "stop 122" }, 300 },
        { event_id::RELEASE, button_character_instance::OVER, { "root:c8" }, { "play 123 3" }, 200 },
        { event_id::RELEASE_OUTSIDE, button_character_instance::UP, { "root:c40" }, {}, 100 },
        { event_id::ROLL_OVER, button_character_instance::OVER, { "root:c1" }, { "play 121 0" }, 200 },
        { event_id::ROLL_OUT, button_character_instance::UP, { "root:c2" }, { "play 120 0" }, 100 },
        { event_id::DRAG_OVER, button_character_instance::DOWN, { "root:c20" }, {}, 300 },
        { event_id::DRAG_OUT, button_character_instance::OVER, { "root:c10" }, {}, 200 },
        { event_id::INVALID, button_character_instance::UP, {}, {}, 100 },
        { event_id::INITIALIZE, button_character_instance::UP, {}, {}, 100 },
    };
    load_full();
    for (const auto& c : cases) {
        swfdisplay::LabelRunner runner(player());
        testsupport::RecordingSoundHandler sounds;
        // Rolling out brings the button back to up whatever the previous case left. It also runs
        // c2 and plays sound 120, which is why both recordings are cleared before the event under
        // test.
        m_button->on_event(event_id(event_id::ROLL_OUT));
        runner.runs.clear();
        sounds.calls.clear();
        // In these cases the answer is true exactly when a condition ran. INVALID and INITIALIZE
        // match none, answer false and leave state, sounds and width alone.
        EXPECT_EQ(!c.runs.empty(), m_button->on_event(event_id(c.event))) << int(c.event);
        EXPECT_EQ(c.state, m_button->get_state()) << int(c.event);
        EXPECT_EQ(c.runs, runner.runs) << int(c.event);
        EXPECT_EQ(c.sounds, sounds.calls) << int(c.event);
        EXPECT_FLOAT_EQ(c.width, shown_width()) << int(c.event);
    }
}

TEST_F(ButtonTest, KeyConditionsFireOnTheirKeyOnly)
{
    const struct
    {
        int key;
        std::vector<std::string> runs;
    } cases[] = { { 65, { "root:k65" } }, { 38, { "root:k14" } }, { 19, {} }, { 7, {} }, { 27, {} }, { 0, {} } };
    load_full();
    EXPECT_TRUE(m_button->has_keypress_event());
    swfdisplay::LabelRunner runner(player());
    for (const auto& c : cases) {
        runner.runs.clear();
        event_id key(event_id::KEY_PRESS);
        key.set_key_code(uint8_t(c.key));
        EXPECT_EQ(!c.runs.empty(), m_button->on_event(key)) << c.key;
        EXPECT_EQ(c.runs, runner.runs) << c.key;
        // A key press runs actions without moving the button out of its state.
        EXPECT_EQ(button_character_instance::UP, m_button->get_state());
    }
    const array<as_value> args;
    // The same key 65 that ran k65 in the loop is refused once the event carries arguments, even
    // an empty list of them.
    event_id with_args(event_id::KEY_PRESS, &args);
    with_args.set_key_code(65);
    EXPECT_FALSE(m_button->on_event(with_args));
}

TEST_F(ButtonTest, DefineButtonActsOnReleaseAndSendsItsCommand)
{
    // The recorder is in place before any event is sent. A getUrl whose address starts with
    // "FSCommand:" becomes a host command, recorded as name, colon, argument: "play:now".
    clipapi::FsCommands commands;
    load([](SwfWriter& w) {
        const std::vector<uint8_t> actions = packkit::ActionAssembler().getUrl("FSCommand:play", "now").end().bytes();
        tags::defineButton(w, BUTTON, state_records(), actions);
    });
    EXPECT_FALSE(m_button->has_keypress_event());
    // Sends the whole run of event codes from PRESS to KEY_PRESS. The single line expected
    // afterwards shows that just one of them runs the actions of a DefineButton tag.
    for (int event = event_id::PRESS; event <= event_id::KEY_PRESS; ++event)
        m_button->on_event(event_id(event_id::id_code(event)));
    EXPECT_EQ((std::vector<std::string>{ "play:now" }), clipapi::FsCommands::lines());
}

TEST_F(ButtonTest, OnlyHitRecordsAreHitWhileTheButtonIsVisible)
{
    load_full();
    // The hit square covers x 3000 to 3100 in the root (the button at 2000,
    // its record at 1000); the up square shows at 2000 to 2100.
    const struct
    {
        float x, y;
        bool hit;
    } cases[] = { { 3050, 50, true }, { 3001, 1, true }, { 2050, 50, false }, { 3150, 50, false } };
    // (2050, 50) lies on the visible up square and still misses, because the hit record alone
    // decides. (3150, 50) is 50 twips beyond that record's right edge.
    for (const auto& c : cases) {
        EXPECT_EQ(c.hit ? m_button : nullptr, m_button->get_topmost_mouse_entity(c.x, c.y)) << c.x;
        EXPECT_EQ(c.hit, m_button->hit_test(c.x, c.y)) << c.x;
    }
    m_button->set_visible(false);
    EXPECT_EQ(nullptr, m_button->get_topmost_mouse_entity(3050, 50));

    std::vector<tags::ButtonRecord> no_hit = state_records();
    // The hit record is the last one. Without it no point hits the button, though it still says
    // that it can handle mouse events.
    no_hit.pop_back();
    load([&](SwfWriter& w) { tags::defineButton2(w, BUTTON, no_hit, {}); });
    EXPECT_EQ(nullptr, m_button->get_topmost_mouse_entity(2050, 50));
    EXPECT_TRUE(m_button->can_handle_mouse_event());
}

TEST_F(ButtonTest, BoundsOfTheShownStateInTheParentsSpace)
{
    load_full();
    rect bound;
    // The up square runs from 0 to 100 and the button stands at 2000, hence 2000 to 2100. Counting
    // the hit record too would stretch the right edge to 3100.
    m_button->get_bound(&bound);
    EXPECT_EQ((std::vector<float>{ 2000, 2100, 0, 100 }),
              (std::vector<float>{ bound.m_x_min, bound.m_x_max, bound.m_y_min, bound.m_y_max }));
    load([](SwfWriter& w) { tags::defineButton2(w, BUTTON, {}, {}); });
    rect untouched;
    // With no records there is nothing to measure, and the caller's rect is left as it was. The 7
    // is a marker that any write would replace, so callers must set up the rect themselves.
    untouched.m_x_min = 7;
    m_button->get_bound(&untouched);
    EXPECT_EQ(7, untouched.m_x_min);
}

TEST_F(ButtonTest, UnresolvedRecordsAndSoundsAreSkipped)
{
    std::vector<tags::ButtonRecord> records = state_records();
    // Index 1 is the over record, so the gap shows once the button is rolled over or released.
    records[1].characterId = 99;
    load([&](SwfWriter& w) {
        tags::defineButton2(w, BUTTON, records, { condition(8, "r") });
        std::array<tags::ButtonSound, 4> sounds;
        sounds[3].soundId = 30;
        tags::defineButtonSound(w, BUTTON, sounds);
    });
    EXPECT_TRUE(logged("sound 30 is not defined"));
    EXPECT_TRUE(logged("names no character (99)"));
    EXPECT_NE(nullptr, m_button->get_record_character(0));
    EXPECT_EQ(nullptr, m_button->get_record_character(1));
    testsupport::RecordingSoundHandler sounds;
    swfdisplay::LabelRunner runner(player());
    // Both events lead to the over state, whose one record has no character. The release still
    // runs its condition and answers true; a missing sound or character does not stop the event.
    m_button->on_event(event_id(event_id::ROLL_OVER));
    EXPECT_TRUE(m_button->on_event(event_id(event_id::RELEASE)));
    EXPECT_TRUE(sounds.calls.empty());
    EXPECT_EQ(0, shown_width()); // the over state's record is empty
}

TEST_F(ButtonTest, AButtonWhoseParentIsGoneIgnoresEvents)
{
    load_full();
    // A parent outside the player's heap dies with its last reference.
    const smart_ptr<sprite_definition> empty = new sprite_definition(nullptr, nullptr);
    smart_ptr<sprite_instance> parent = new sprite_instance(nullptr, empty.get_ptr(), nullptr, nullptr, 0);
    const smart_ptr<character> orphan = definition()->create_character_instance(parent.get_ptr(), 3);
    EXPECT_NE(nullptr, static_cast<button_character_instance*>(orphan.get_ptr())->get_record_character(0));
    // Drops the last reference to the parent while the button lives on. The assertion that follows
    // makes sure the parent is really gone, since the remaining checks mean nothing otherwise.
    parent = nullptr;
    ASSERT_EQ(nullptr, orphan->get_parent());
    EXPECT_FALSE(orphan->on_event(event_id(event_id::PRESS)));
    EXPECT_EQ(button_character_instance::UP, static_cast<button_character_instance*>(orphan.get_ptr())->get_state());
    EXPECT_EQ(nullptr, orphan->get_root_movie());
    // Starting from 1 shows that the call writes zeros rather than leaving its outputs untouched.
    int x = 1, y = 1, buttons = 1;
    orphan->get_mouse_state(&x, &y, &buttons);
    EXPECT_EQ((std::vector<int>{ 0, 0, 0 }), (std::vector<int>{ x, y, buttons }));
}

TEST_F(ButtonTest, ADrawnButtonShowsTheStatesOfItsCurrentStateOnly)
{
    load_full();
    testsupport::RecordingRenderHandler handler;
    set_render_handler(&handler);
    // Counts the calls whose text starts with "fill_style_color" in one display of the root. The
    // button is all that the movie places, so each count is one drawn square.
    const auto fills_drawn = [&] {
        handler.clear();
        m_root->display();
        return std::count_if(handler.calls().begin(), handler.calls().end(),
                             [](const std::string& call) { return call.rfind("fill_style_color", 0) == 0; });
    };
    EXPECT_EQ(1, fills_drawn());
    m_button->on_event(event_id(event_id::PRESS));
    // Still one after the press: the down square takes the place of the up square instead of
    // joining it.
    EXPECT_EQ(1, fills_drawn());
    m_button->set_visible(false);
    EXPECT_EQ(0, fills_drawn());
    // The handler is a local object, so it is taken out before it goes out of scope.
    set_render_handler(nullptr);
}

} // namespace
