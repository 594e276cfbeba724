#pragma once
// A placed button: the characters of its records, made once, of which the
// current mouse state (up, over, down) shows some; the hit area is the
// hit-test records' definitions whatever the state. Events 1 to 7 move the
// state, play the transition's sound and run the condition actions in the
// parent clip; event 8 runs the actions of a matching key code.
//
// The button holds its definition and its state characters strongly and its
// parent weakly; with the parent gone it ignores every event.

#include "base/array.h"
#include "swfplayer/character.h"
#include "swfplayer/smart_ptr.h"

namespace swfplayer {

class button_character_definition;
class event_id;

class button_character_instance : public character
{
public:
    enum mouse_state
    {
        UP = 0,
        DOWN = 1,
        OVER = 2
    };

    // Makes the state characters of every record it can resolve; a record
    // naming nothing, or a parent without a movie, leaves its slot empty.
    button_character_instance(button_character_definition* def, character* parent, int id);
    ~button_character_instance() override;

    // True when a condition action ran.
    bool on_event(const event_id& id) override;
    void advance(float delta_seconds) override;
    void execute_frame_tags(int frame, bool state_only) override;
    void display() override;
    // The shown states' bounds through the local matrix; unchanged without records.
    void get_bound(rect* bound) override;
    // (x, y) in the parent's coordinates, twips: this button when a hit-test
    // record's shape holds the point.
    character* get_topmost_mouse_entity(float x, float y) override;
    bool hit_test(float x, float y) override { return get_topmost_mouse_entity(x, y) != nullptr; }
    bool can_handle_mouse_event() override { return true; }
    bool has_keypress_event() override;
    character_def* get_character_def() override;
    void trace_refs(const reference_cut& cut, array<as_object*>* pending) override;

    mouse_state get_state() const { return m_mouse_state; }
    // The state character of record i, null for an empty slot.
    character* get_record_character(int i) const { return m_record_characters[i].get_ptr(); }

private:
    void make_state_characters();
    // Whether the definition is this button's or an ancestor's, or the
    // nesting is too deep: such a record would make characters without end.
    bool would_nest(const character_def* def) const;
    bool is_showing(int record) const;
    void play_sound(int event);
    // Runs every action whose conditions share a bit with mask; true when one ran.
    bool run_actions(character* parent, int mask);
    bool run_key_actions(character* parent, const event_id& key);

    smart_ptr<button_character_definition> m_def;
    array<smart_ptr<character>> m_record_characters;
    mouse_state m_mouse_state = UP;
};

} // namespace swfplayer
