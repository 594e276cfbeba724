/*
 * Parses a button's records, action blocks and sounds from its tags and creates the instances that
 * use them. button_character_loader makes the definition, lets read dispatch on the tag code, and
 * registers the result under its id. The records end with a zero byte, and actions are read only
 * after that end was found, because otherwise the stream is not at a known place. Records read
 * before an error are kept.
 */
#include "swfplayer/button_character_definition.h"

#include "swfplayer/button_character_instance.h"
#include "swfplayer/filter_list.h"
#include "swfplayer/log.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/sound_sample.h"
#include "swfplayer/swfplayer_stream.h"

namespace swfplayer {

namespace {

// The low four bits can be combined: flags of 0x03 show a record in both the up and the over
// state.
enum record_flag
{
    RECORD_STATE_UP = 0x01,
    RECORD_STATE_OVER = 0x02,
    RECORD_STATE_DOWN = 0x04,
    RECORD_STATE_HIT_TEST = 0x08,
    RECORD_HAS_FILTER_LIST = 0x10,
    RECORD_HAS_BLEND_MODE = 0x20
};

const int TAG_DEFINE_BUTTON = 7;
const int TAG_DEFINE_BUTTON_SOUND = 17;
const int TAG_DEFINE_BUTTON_2 = 34;

// The bytes of one envelope point.
const int ENVELOPE_POINT_BYTES = 8;

} // namespace

button_character_definition::button_character_definition(player* owner) : character_def(owner) { }

// The definition owns the actions and the sound table, which add_action and read_sounds allocate.
button_character_definition::~button_character_definition()
{
    for (button_action* action : m_actions)
        delete action;
    delete m_sounds;
}

void button_character_definition::read(stream* in, int tag_code, movie_definition_sub* m)
{
    switch (tag_code) {
    case TAG_DEFINE_BUTTON:
        // This tag holds a single action block without conditions, so the block gets the condition
        // of a release over the button.
        if (read_records(in, tag_code))
            add_action(in, OVER_DOWN_TO_OVER_UP);
        break;
    case TAG_DEFINE_BUTTON_2: {
        m_track_as_menu = in->read_u8() != 0;
        // The offset counts from its own first byte, so the position is noted before the offset is
        // read. An offset of 0 means that no conditions follow.
        const int offset_position = in->get_position();
        const int offset = in->read_u16();
        if (read_records(in, tag_code) && offset != 0)
            read_conditions(in, offset_position, offset);
        break;
    }
    case TAG_DEFINE_BUTTON_SOUND:
        read_sounds(in, m);
        break;
    default:
        break;
    }
}

// Records

bool button_character_definition::read_records(stream* in, int tag_code)
{
    while (in->get_position() < in->get_tag_end_position()) {
        const uint8_t flags = in->read_u8();
        if (flags == 0)
            return true;
        button_record record;
        if (!read_record(in, tag_code, flags, &record)) {
            log_error("button %d: record %d runs past the end of its tag\n", get_id(), m_records.size() + 1);
            return false;
        }
        m_records.push_back(record);
    }
    log_error("button %d: the record list has no end\n", get_id());
    return false;
}

bool button_character_definition::read_record(stream* in, int tag_code, uint8_t flags, button_record* record)
{
    record->has_blend_mode = (flags & RECORD_HAS_BLEND_MODE) != 0;
    record->has_filter_list = (flags & RECORD_HAS_FILTER_LIST) != 0;
    record->state_hit_test = (flags & RECORD_STATE_HIT_TEST) != 0;
    record->state_down = (flags & RECORD_STATE_DOWN) != 0;
    record->state_over = (flags & RECORD_STATE_OVER) != 0;
    record->state_up = (flags & RECORD_STATE_UP) != 0;
    record->character_id = in->read_u16();
    record->depth = in->read_u16();
    record->placement.read(in);
    // Only this tag's records carry a colour transform, filters and a blend mode, in that order.
    // For the older tag those fields keep their defaults whatever the flags say.
    if (tag_code == TAG_DEFINE_BUTTON_2) {
        record->color.read_rgba(in);
        if (record->has_filter_list && !read_filter_list(in, record->fx))
            return false;
        if (record->has_blend_mode)
            record->fx.blend_mode = in->read_u8();
    }
    // The reads above are not checked one by one. A position past the tag's end shows afterwards
    // that the record was cut short.
    return in->get_position() <= in->get_tag_end_position();
}

// Conditions

void button_character_definition::read_conditions(stream* in, int offset_position, int offset)
{
    const int tag_end = in->get_tag_end_position();
    int next = offset_position + offset;
    // If the offset field is at 100 and holds 40, the first condition starts at 140. A next offset
    // of 30 there leads to 170, and 0 ends the chain. Offsets are unsigned and 0 returns early, so
    // next always moves forward and the loop ends.
    while (next < tag_end) {
        in->set_position(next);
        const int next_position = in->get_position();
        const int next_offset = in->read_u16();
        const int conditions = in->read_u16();
        if (in->get_position() > tag_end)
            break;
        add_action(in, conditions);
        if (next_offset == 0 || in->get_position() >= tag_end)
            return;
        next = next_position + next_offset;
    }
    log_error("button %d: a condition offset leads past the end of its tag\n", get_id());
}

void button_character_definition::add_action(stream* in, int conditions)
{
    button_action* action = new button_action;
    action->conditions = conditions;
    action->block.read(in);
    // The pointer leads into the action itself, so a copied button_action would still refer to the
    // original's block. Keeping pointers in m_actions leaves each action at a fixed address.
    action->blocks.push_back(&action->block);
    m_actions.push_back(action);
}

// Sounds

void button_character_definition::read_sounds(stream* in, movie_definition_sub* m)
{
    button_sound_table* table = new button_sound_table;
    for (button_sound& sound : table->sounds) {
        // A tag that ends early leaves the remaining sounds at their defaults.
        if (in->get_bytes_left() < 2)
            break;
        sound.sound_id = in->read_u16();
        // An id of 0 means no sound for this slot, and no sound info follows it in the file.
        if (sound.sound_id == 0)
            continue;
        sound.sample = m->get_sound_sample(sound.sound_id);
        if (!sound.sample)
            log_error("button %d: sound %d is not defined\n", get_id(), sound.sound_id);
        // Read even when the sample is missing, because the next sound's id comes after these
        // bytes.
        read_sound_info(in, &sound.info);
    }
    // A further sound tag replaces the earlier table as a whole.
    delete m_sounds;
    m_sounds = table;
}

void button_character_definition::read_sound_info(stream* in, sound_info* info)
{
    // Two reserved bits and the six flags make up one byte. The optional fields follow in the
    // opposite order, from in point to envelope.
    in->read_uint(2);
    info->stop_playback = in->read_bool();
    info->no_multiple = in->read_bool();
    info->has_envelope = in->read_bool();
    info->has_loops = in->read_bool();
    info->has_out_point = in->read_bool();
    info->has_in_point = in->read_bool();
    if (info->has_in_point)
        info->in_point = in->read_u32();
    if (info->has_out_point)
        info->out_point = in->read_u32();
    if (info->has_loops)
        info->loop_count = in->read_u16();
    info->envelopes.resize(0);
    if (!info->has_envelope)
        return;
    int count = in->read_u8();
    // A count of 255 with 80 bytes left is cut to 10 points, so the array is not sized beyond the
    // tag's data.
    if (count > in->get_bytes_left() / ENVELOPE_POINT_BYTES)
        count = in->get_bytes_left() / ENVELOPE_POINT_BYTES;
    info->envelopes.resize(count);
    for (sound_envelope& point : info->envelopes) {
        point.mark44 = in->read_u32();
        point.level0 = in->read_u16();
        point.level1 = in->read_u16();
    }
}

void button_character_loader(stream* in, int tag_code, movie_definition_sub* m)
{
    const int id = in->read_u16();
    button_character_definition* def = new button_character_definition(m->get_player());
    // Set before read, whose error messages print the id.
    def->set_id(id);
    def->read(in, tag_code, m);
    m->add_character(id, def);
}

character* button_character_definition::create_character_instance(character* parent, int id)
{
    return new button_character_instance(this, parent, id);
}

} // namespace swfplayer
