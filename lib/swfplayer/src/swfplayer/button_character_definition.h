#pragma once
// A button as DefineButton (7) and DefineButton2 (34) describe it: records
// of characters shown in the up, over and down states or making up the hit
// area, the actions run on mouse and key transitions, and the sounds of
// DefineButtonSound (17). Shared by every instance; the instance
// (button_character_instance) makes each record's character once.
//
// Movie bytes are not trusted: records and conditions stop at the tag's
// end, and an action offset leading past it ends the condition list.

#include "base/array.h"
#include "base/hook_allocated.h"
#include "swfplayer/action_buffer.h"
#include "swfplayer/character_def.h"
#include "swfplayer/cxform.h"
#include "swfplayer/effect.h"
#include "swfplayer/matrix.h"
#include "swfplayer/smart_ptr.h"

#include <cstdint>

namespace swfplayer {

class sound_sample;

// One character of a button's states, in file order.
struct button_record
{
    bool has_blend_mode = false;
    bool has_filter_list = false;
    bool state_hit_test = false;
    bool state_down = false;
    bool state_over = false;
    bool state_up = false;
    int character_id = 0;
    // Resolved at the first instance; the movie owns it.
    character_def* definition = nullptr;
    // Read and kept; the states draw in record order.
    int depth = 0;
    matrix placement;
    cxform color;
    // Filters and blend mode, read and kept, not applied.
    effect fx;
};

// One condition word and its action block.
struct button_action : hook_allocated
{
    int conditions = 0;
    action_buffer block;
    // The block as the list a clip's do_actions takes.
    array<action_buffer*> blocks;
};

class button_character_definition : public character_def
{
public:
    // Transitions of the condition word.
    enum condition
    {
        IDLE_TO_OVER_UP = 0x0001,
        OVER_UP_TO_IDLE = 0x0002,
        OVER_UP_TO_OVER_DOWN = 0x0004,
        OVER_DOWN_TO_OVER_UP = 0x0008,
        OVER_DOWN_TO_OUT_DOWN = 0x0010,
        OUT_DOWN_TO_OVER_DOWN = 0x0020,
        OUT_DOWN_TO_IDLE = 0x0040,
        IDLE_TO_OVER_DOWN = 0x0080,
        OVER_DOWN_TO_IDLE = 0x0100,
        KEY_CODE_MASK = 0xFE00,
        KEY_CODE_SHIFT = 9
    };

    // The SOUNDINFO record as kept.
    struct sound_envelope
    {
        uint32_t mark44 = 0;
        uint16_t level0 = 0;
        uint16_t level1 = 0;
    };
    struct sound_info
    {
        bool no_multiple = false;
        bool stop_playback = false;
        bool has_envelope = false;
        bool has_loops = false;
        bool has_out_point = false;
        bool has_in_point = false;
        uint32_t in_point = 0;
        uint32_t out_point = 0;
        uint16_t loop_count = 0;
        array<sound_envelope> envelopes;
    };
    struct button_sound
    {
        // 0: no sound for this transition.
        uint16_t sound_id = 0;
        // Null when the id names no sample.
        smart_ptr<sound_sample> sample;
        sound_info info;
    };
    // Roll out, roll over, press, release.
    enum
    {
        SOUND_ROLL_OUT,
        SOUND_ROLL_OVER,
        SOUND_PRESS,
        SOUND_RELEASE,
        SOUND_COUNT
    };
    struct button_sound_table : hook_allocated
    {
        button_sound sounds[SOUND_COUNT];
    };

    explicit button_character_definition(player* owner);
    ~button_character_definition() override;

    // The body after the character id, of tag 7, 34 or 17; any other code reads nothing.
    void read(stream* in, int tag_code, movie_definition_sub* m);
    void read_button_sounds(stream* in, movie_definition_sub* m) override { read(in, 17, m); }
    character* create_character_instance(character* parent, int id) override;

    bool get_track_as_menu() const { return m_track_as_menu; }
    array<button_record>& get_records() { return m_records; }
    const array<button_action*>& get_actions() const { return m_actions; }
    // Null until a DefineButtonSound names this button.
    const button_sound_table* get_sounds() const { return m_sounds; }

private:
    // Records until a zero flag byte or the tag's end; false when one ran past it.
    bool read_records(stream* in, int tag_code);
    bool read_record(stream* in, int tag_code, uint8_t flags, button_record* record);
    // The condition list of tag 34 from its first offset.
    void read_conditions(stream* in, int offset_position, int offset);
    void add_action(stream* in, int conditions);
    void read_sounds(stream* in, movie_definition_sub* m);
    static void read_sound_info(stream* in, sound_info* info);

    bool m_track_as_menu = false;
    array<button_record> m_records;
    array<button_action*> m_actions;
    button_sound_table* m_sounds = nullptr;
};

// DefineButton (7) and DefineButton2 (34): a new button under the tag's id.
void button_character_loader(stream* in, int tag_code, movie_definition_sub* m);

} // namespace swfplayer
