/*
 * Keeps one character for each record of a button and lets the mouse state decide which of them
 * advance, draw and count towards the bounds. Slots and records share an index, so a slot stays
 * empty when its record yields no character. An event passes through on_event, which moves the
 * state, plays the sound and runs the matching actions in the parent. The hit area is tested
 * against the records' definitions instead of the state characters, so it stays the same in every
 * state.
 */
#include "swfplayer/button_character_instance.h"

#include "swfplayer/button_character_definition.h"
#include "swfplayer/event_id.h"
#include "swfplayer/log.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/point.h"
#include "swfplayer/rect.h"
#include "swfplayer/sound_handler.h"
#include "swfplayer/sound_sample.h"
#include "swfplayer/sprite_instance.h"
#include "swfplayer/swfplayer_sound.h"

#include <cfloat>
#include <cmath>

namespace swfplayer {

namespace {

// The key code of a button key code below 32; 0 for codes without a key.
int key_of_button_code(int code)
{
    // Entries 20 to 31 have no initializer and are therefore 0, the same answer as a code without
    // a key.
    static const int s_key[32] = {
        0, 37, 39, 36, 35, 45, 46, 0, 8, 0, 0, 0, 0, 13, 38, 40, 34, 33, 9, 0,
    };
    return code >= 0 && code < 32 ? s_key[code] : 0;
}

// The condition bit each mouse event fires, by event code 0 to 7.
const int s_event_condition[] = {
    0,
    button_character_definition::OVER_UP_TO_OVER_DOWN,
    button_character_definition::OVER_DOWN_TO_OVER_UP,
    button_character_definition::OUT_DOWN_TO_IDLE,
    button_character_definition::IDLE_TO_OVER_UP,
    button_character_definition::OVER_UP_TO_IDLE,
    button_character_definition::OUT_DOWN_TO_OVER_DOWN,
    button_character_definition::OVER_DOWN_TO_OUT_DOWN,
};

// The state each mouse event leads to, by event code 1 to 7.
button_character_instance::mouse_state state_after(int event)
{
    // DRAG_OUT leads to OVER, so a button still held with the pointer outside shows its over
    // state; events not listed fall back to UP.
    switch (event) {
    case event_id::PRESS:
    case event_id::DRAG_OVER:
        return button_character_instance::DOWN;
    case event_id::RELEASE:
    case event_id::ROLL_OVER:
    case event_id::DRAG_OUT:
        return button_character_instance::OVER;
    default:
        return button_character_instance::UP;
    }
}

// The sound-table entry of an event, -1 for events without one.
int sound_of_event(int event)
{
    // The two drag events have no entry, so dragging across the button's edge changes the state
    // silently.
    switch (event) {
    case event_id::ROLL_OUT:
        return button_character_definition::SOUND_ROLL_OUT;
    case event_id::ROLL_OVER:
        return button_character_definition::SOUND_ROLL_OVER;
    case event_id::PRESS:
        return button_character_definition::SOUND_PRESS;
    case event_id::RELEASE:
        return button_character_definition::SOUND_RELEASE;
    default:
        return -1;
    }
}

} // namespace

button_character_instance::button_character_instance(button_character_definition* def, character* parent, int id)
    : character(def->get_player(), parent, id), m_def(def)
{
    make_state_characters();
}

button_character_instance::~button_character_instance() = default;

void button_character_instance::make_state_characters()
{
    // Taken by reference because a definition found below is stored in the shared record; later
    // instances of the same button then skip the lookup.
    array<button_record>& records = m_def->get_records();
    m_record_characters.resize(records.size());
    character* parent = get_parent();
    movie_definition* movie = parent ? parent->get_movie_definition() : nullptr;
    movie_definition_sub* dictionary =
        movie && movie->is(MOVIE_DEFINITION_SUB) ? static_cast<movie_definition_sub*>(movie) : nullptr;
    for (int i = 0; i < records.size(); ++i) {
        button_record& record = records[i];
        if (!record.definition && dictionary)
            record.definition = dictionary->get_character_def(record.character_id);
        if (!record.definition) {
            log_error("button %d: record %d names no character (%d)\n", m_def->get_id(), i + 1, record.character_id);
            continue;
        }
        // Must come before the creation: a nested button makes its own state characters in its
        // constructor, so a button reaching itself would recurse without end.
        if (would_nest(record.definition))
            continue;
        // The state character gets this button as its parent, which lets a button nested in it see
        // the whole chain of ancestors in would_nest.
        character* state = record.definition->create_character_instance(this, get_id());
        if (!state)
            continue;
        m_record_characters[i] = state;
        state->set_matrix(record.placement);
        state->set_cxform(record.color);
    }
}

bool button_character_instance::would_nest(const character_def* def) const
{
    bool nests = def == m_def.get_ptr();
    int nesting = 1;
    // Walks up until a match or the depth limit. The count starts at 1 for this button and grows
    // by one per ancestor, so MAX_NESTING - 1 ancestors are enough to refuse the record.
    for (character* c = get_parent(); c && !nests; c = c->get_parent())
        nests = c->get_character_def() == def || ++nesting >= sprite_instance::MAX_NESTING;
    if (nests)
        log_error("button %d: a record would nest the button in itself; left out\n", m_def->get_id());
    return nests;
}

bool button_character_instance::is_showing(int i) const
{
    // The index serves both the records and m_record_characters; callers check the slot for null
    // themselves, since a record can be flagged as shown and still have no character.
    const button_record& record = m_def->get_records()[i];
    switch (m_mouse_state) {
    case UP:
        return record.state_up;
    case DOWN:
        return record.state_down;
    case OVER:
        return record.state_over;
    }
    return false;
}

// Events

bool button_character_instance::on_event(const event_id& id)
{
    // Actions run script that may drop the last other reference to the button or its parent; both
    // are held until the event is done.
    const smart_ptr<button_character_instance> hold(this);
    const smart_ptr<character> parent(get_parent());
    if (!parent)
        return false;
    const int event = id.get_id();
    if (event == event_id::KEY_PRESS)
        return run_key_actions(parent.get_ptr(), id);
    // This range check also keeps the index into s_event_condition within its eight entries.
    if (event < event_id::PRESS || event > event_id::DRAG_OUT)
        return false;
    // The state moves before the sound and the actions, so a script run by the event already finds
    // the button in its new state.
    m_mouse_state = state_after(event);
    play_sound(event);
    return run_actions(parent.get_ptr(), s_event_condition[event]);
}

void button_character_instance::play_sound(int event)
{
    const button_character_definition::button_sound_table* table = m_def->get_sounds();
    sound_handler* handler = get_sound_handler();
    const int entry = sound_of_event(event);
    if (!table || !handler || entry < 0)
        return;
    const button_character_definition::button_sound& sound = table->sounds[entry];
    // A sound id that names no sample is skipped.
    if (sound.sound_id == 0 || !sound.sample)
        return;
    const int sample = sound.sample->get_sound_handler_id();
    // A sound entry flagged this way silences its sample on the transition instead of starting it.
    if (sound.info.stop_playback)
        handler->stop_sound(sample);
    else
        handler->play_sound(sample, sound.info.loop_count);
}

bool button_character_instance::run_actions(character* parent, int mask)
{
    bool ran = false;
    for (button_action* action : m_def->get_actions()) {
        // One action can serve several transitions: with conditions 0x0005 it runs for
        // IDLE_TO_OVER_UP (0x0001) and for OVER_UP_TO_OVER_DOWN (0x0004). Every matching action
        // runs, in list order.
        if (action->conditions & mask) {
            parent->do_actions(action->blocks);
            ran = true;
        }
    }
    return ran;
}

bool button_character_instance::run_key_actions(character* parent, const event_id& key)
{
    if (key.get_args())
        return false;
    bool ran = false;
    for (button_action* action : m_def->get_actions()) {
        // The key code sits in the upper seven bits. Conditions 0x0200 give code 1, which the
        // table turns into key 37; conditions 0x8200 give code 65, which is 32 or more and is
        // compared as it stands.
        const int code = (action->conditions & button_character_definition::KEY_CODE_MASK) >>
            button_character_definition::KEY_CODE_SHIFT;
        const int key_code = code < 32 ? key_of_button_code(code) : code;
        // Key 0 marks an action without a usable key, so it is refused even if the event's own key
        // code is 0.
        if (key_code != 0 && key_code == key.get_key_code()) {
            parent->do_actions(action->blocks);
            ran = true;
        }
    }
    return ran;
}

bool button_character_instance::has_keypress_event()
{
    for (button_action* action : m_def->get_actions()) {
        if (action->conditions & button_character_definition::KEY_CODE_MASK)
            return true;
    }
    return false;
}

// Frames and drawing

void button_character_instance::advance(float delta_seconds)
{
    do_mouse_drag();
    // Hidden states stand still; the garbage pass reaches them through trace_refs.
    for (int i = 0; i < m_record_characters.size(); ++i) {
        if (m_record_characters[i] && is_showing(i))
            m_record_characters[i]->advance(delta_seconds);
    }
}

void button_character_instance::execute_frame_tags(int frame, bool state_only)
{
    // Frame tags can run script that releases this button; the hold keeps the array being walked
    // alive. Hidden states take part too, unlike in advance and display.
    const smart_ptr<button_character_instance> hold(this);
    for (const smart_ptr<character>& state : m_record_characters) {
        if (state)
            state->execute_frame_tags(frame, state_only);
    }
}

void button_character_instance::display()
{
    if (!is_visible())
        return;
    // Later records draw over earlier ones, and the display callback follows once all shown states
    // are drawn.
    for (int i = 0; i < m_record_characters.size(); ++i) {
        if (m_record_characters[i] && is_showing(i))
            m_record_characters[i]->display();
    }
    do_display_callback();
}

void button_character_instance::get_bound(rect* bound)
{
    if (m_record_characters.empty())
        return;
    // The box starts inside out so that the first shown state replaces every side; with 0 as the
    // start, a state spanning 100 to 200 would wrongly stretch the box back to 0.
    bound->m_x_min = bound->m_y_min = FLT_MAX;
    bound->m_x_max = bound->m_y_max = -FLT_MAX;
    for (int i = 0; i < m_record_characters.size(); ++i) {
        if (!m_record_characters[i] || !is_showing(i))
            continue;
        rect state;
        m_record_characters[i]->get_bound(&state);
        // Each state is brought into the parent's coordinates before merging: a state spanning x 0
        // to 100 in a button moved by 50 adds 50 to 150.
        get_matrix().transform(&state);
        bound->m_x_min = std::fmin(bound->m_x_min, state.m_x_min);
        bound->m_x_max = std::fmax(bound->m_x_max, state.m_x_max);
        bound->m_y_min = std::fmin(bound->m_y_min, state.m_y_min);
        bound->m_y_max = std::fmax(bound->m_y_max, state.m_y_max);
    }
}

character* button_character_instance::get_topmost_mouse_entity(float x, float y)
{
    if (!get_visible())
        return nullptr;
    point local;
    // The point goes from the parent's space into the button's, then into each record's. With the
    // button moved by 200 and the record by 50, x = 260 becomes 60 and then 10, which the
    // definition tests.
    get_matrix().transform_by_inverse(&local, point(x, y));
    for (const button_record& record : m_def->get_records()) {
        // The definition is filled in when an instance is made, and stays null for a record whose
        // id names no character.
        if (!record.state_hit_test || !record.definition)
            continue;
        point in_record;
        record.placement.transform_by_inverse(&in_record, local);
        if (record.definition->point_test_local(in_record.m_x, in_record.m_y))
            return this;
    }
    return nullptr;
}

character_def* button_character_instance::get_character_def()
{
    return m_def.get_ptr();
}

void button_character_instance::trace_refs(const reference_cut& cut, array<as_object*>* pending)
{
    character::trace_refs(cut, pending);
    // Every slot is traced, shown or hidden, because the button holds all of them strongly.
    for (smart_ptr<character>& state : m_record_characters)
        trace_held(&state, cut, pending);
}

} // namespace swfplayer
