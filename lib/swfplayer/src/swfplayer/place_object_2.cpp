/*
 * Turns place tags into records and replays them on a clip's display list, forwards or backwards.
 * Reading first collects the tag's fields in a temporary parts value, then works out the layout,
 * allocates one block and constructs the present parts inside it. Only then are the depth maps
 * updated and the clip events read, since both need the record at its final address. Running
 * dispatches on the place type, and reversing uses the previous state saved during reading or
 * looks up an earlier tag.
 */
#include "swfplayer/place_object_2.h"

#include "swfplayer/action_buffer.h"
#include "swfplayer/as_s_function.h"
#include "swfplayer/character.h"
#include "swfplayer/cxform.h"
#include "swfplayer/effect.h"
#include "swfplayer/filter_list.h"
#include "swfplayer/log.h"
#include "swfplayer/matrix.h"
#include "swfplayer/movie_definition_sub.h"
#include "swfplayer/swf_event.h"
#include "swfplayer/swfplayer_stream.h"

#include <cstdint>
#include <new>

namespace swfplayer {

// Filled on the stack while the tag is read, because the size of the record's block is known only
// once it is clear which parts are present. Fields whose flag is clear keep these defaults and are
// copied into the header as they are.
struct place_object_2::parts
{
    uint8_t place_type = PLACE;
    uint16_t ratio = 0;
    uint16_t depth = 0;
    uint16_t character_id = 0;
    uint16_t clip_depth = 0;
    uint16_t tag_type = 0;
    bool has_matrix = false;
    matrix m;
    bool has_cxform = false;
    cxform cx;
    bool has_name = false;
    tu_string name;
    bool has_effect = false;
    effect fx;
    bool has_events = false;
};

namespace {

enum
{
    TAG_PLACE_OBJECT = 4,
    TAG_PLACE_OBJECT_3 = 70,
    KEY_PRESS_FLAG = 1 << 17,
    // Flags above this are reported, though bits past 18 are never read.
    HIGHEST_EXPECTED_FLAGS = 0x80000,
    EVENT_FLAG_COUNT = 19
};

// The clip event of each flag bit, lowest first.
const event_id::id_code s_event_of_flag[EVENT_FLAG_COUNT] = {
    event_id::LOAD,      event_id::ENTER_FRAME, event_id::UNLOAD,          event_id::MOUSE_MOVE, event_id::MOUSE_DOWN,
    event_id::MOUSE_UP,  event_id::KEY_DOWN,    event_id::KEY_UP,          event_id::DATA,       event_id::INITIALIZE,
    event_id::PRESS,     event_id::RELEASE,     event_id::RELEASE_OUTSIDE, event_id::ROLL_OVER,  event_id::ROLL_OUT,
    event_id::DRAG_OVER, event_id::DRAG_OUT,    event_id::KEY_PRESS,       event_id::CONSTRUCT,
};

typedef place_object_2::record_layout record_layout;

// Rounds up by integer division: with alignment 8, 61 gives 68 / 8 * 8 = 64, while 64 stays 64.
constexpr std::size_t align_up(std::size_t n, std::size_t alignment)
{
    return (n + alignment - 1) / alignment * alignment;
}

// The offset of a part placed at *end (0 when absent), moving *end past it.
template <class T>
constexpr std::size_t append_part(std::size_t* end, bool present)
{
    // Zero can mean absent because the parts start after the header, so no real part has offset 0.
    if (!present)
        return 0;
    const std::size_t offset = align_up(*end, alignof(T));
    *end = offset + sizeof(T);
    return offset;
}

// The order of these calls fixes the order of the parts in the block. An absent part takes no
// room, and the ones after it move up.
constexpr record_layout layout_of(bool has_matrix, bool has_cxform, bool has_name, bool has_effect, bool has_events)
{
    std::size_t end = sizeof(place_object_2);
    record_layout layout;
    layout.matrix = append_part<matrix>(&end, has_matrix);
    layout.cxform = append_part<cxform>(&end, has_cxform);
    layout.name = append_part<tu_string>(&end, has_name);
    layout.effect = append_part<effect>(&end, has_effect);
    layout.events = append_part<array<swf_event*>>(&end, has_events);
    layout.size = end;
    return layout;
}

// Leaving parts out never makes a record larger, so checking the full one covers each combination.
// Every offset lies below the size, which is what lets the constructor narrow them to uint8_t.
static_assert(layout_of(true, true, true, true, true).size <= 255, "a full place record must fit its byte offsets");

// Stored ratios are 0..65535; 0 stays exactly 0.
float ratio_of(uint16_t ratio)
{
    return ratio == 0 ? 0.0f : float(ratio / 65535.0);
}

} // namespace

// The compiler supplies size, the fixed header; part_bytes comes from the new expression in create
// and adds the room behind it.
void* place_object_2::operator new(std::size_t size, std::size_t part_bytes)
{
    return hook_allocated::operator new(size + part_bytes);
}

place_object_2* place_object_2::create(const parts& p)
{
    const record_layout layout = layout_of(p.has_matrix, p.has_cxform, p.has_name, p.has_effect, p.has_events);
    // The header is subtracted because operator new adds it again, which makes the block exactly
    // layout.size bytes.
    return new (layout.size - sizeof(place_object_2)) place_object_2(p, layout);
}

place_object_2::place_object_2(const parts& p, const record_layout& layout)
    : m_place_type(p.place_type), m_ratio(p.ratio), m_depth(p.depth), m_character_id(p.character_id),
      m_clip_depth(p.clip_depth), m_tag_type(p.tag_type)
{
    // The offsets have to be set before the parts are built, since part() finds each address
    // through them.
    m_matrix_offset = uint8_t(layout.matrix);
    m_cxform_offset = uint8_t(layout.cxform);
    m_name_offset = uint8_t(layout.name);
    m_effect_offset = uint8_t(layout.effect);
    m_event_handlers_offset = uint8_t(layout.events);
    // The global placement form constructs in the block even if the part's class has an operator
    // new of its own.
    if (p.has_matrix)
        ::new (part<void>(m_matrix_offset)) matrix(p.m);
    if (p.has_cxform)
        ::new (part<void>(m_cxform_offset)) cxform(p.cx);
    if (p.has_name)
        ::new (part<void>(m_name_offset)) tu_string(p.name);
    if (p.has_effect)
        ::new (part<void>(m_effect_offset)) effect(p.fx);
    // Starts empty; read_clip_actions fills it once the record exists.
    if (p.has_events)
        ::new (part<void>(m_event_handlers_offset)) array<swf_event*>();
}

// The parts are not members, so the compiler destroys none of them; the name, effect and event
// list are ended by hand here. The list holds plain pointers, so its events are deleted before the
// list itself goes.
place_object_2::~place_object_2()
{
    if (tu_string* name = part<tu_string>(m_name_offset))
        name->~tu_string();
    if (effect* fx = part<effect>(m_effect_offset))
        fx->~effect();
    if (array<swf_event*>* events = event_list()) {
        for (swf_event* event : *events)
            delete event;
        events->~array();
    }
}

// Reading

place_object_2* place_object_2::read(player* owner, stream* in, int tag_type, int movie_version,
                                     movie_definition_sub* m)
{
    // Tag 4 carries no clip events, so its reader needs neither the owner nor the movie version.
    if (tag_type == TAG_PLACE_OBJECT)
        return read_place_object(in, m);
    return read_place_object_2(owner, in, tag_type, movie_version, m);
}

place_object_2* place_object_2::read_place_object(stream* in, movie_definition_sub* m)
{
    parts p;
    p.tag_type = TAG_PLACE_OBJECT;
    p.character_id = in->read_u16();
    p.depth = in->read_u16();
    p.has_matrix = true;
    p.m.read(in);
    p.has_cxform = true;
    // No flag announces the colour transform in this tag; bytes left before the tag's end do.
    // Without them the record still carries a default-constructed one.
    if (in->get_position() < in->get_tag_end_position())
        p.cx.read_rgb(in);
    place_object_2* record = create(p);
    // Must come after create: the depth maps keep pointers to the record's own parts, whereas p is
    // gone on return.
    record->remember_depth_state(m);
    return record;
}

place_object_2* place_object_2::read_place_object_2(player* owner, stream* in, int tag_type, int movie_version,
                                                    movie_definition_sub* m)
{
    parts p;
    p.tag_type = uint16_t(tag_type);
    // Eight flag bits come first, then the fields they announce, back to back. The reads below
    // must keep the file's order, because one skipped or misplaced field shifts everything after
    // it.
    in->align();
    const bool has_actions = in->read_bool();
    const bool has_clip_depth = in->read_bool();
    p.has_name = in->read_bool();
    const bool has_ratio = in->read_bool();
    p.has_cxform = in->read_bool();
    p.has_matrix = in->read_bool();
    const bool has_character = in->read_bool();
    const bool move = in->read_bool();
    bool has_blend_mode = false;
    bool has_filters = false;
    // The second flag byte exists only in tag 70. Its reads add up to 3 + 3 + 1 + 1 = 8 bits, so
    // the depth still starts on a byte boundary.
    if (tag_type == TAG_PLACE_OBJECT_3) {
        // Reserved, then image, class name and cache-as-bitmap: none of
        // them is read, not even the class name they announce.
        in->read_uint(3);
        in->read_uint(3);
        has_blend_mode = in->read_bool();
        has_filters = in->read_bool();
    }

    p.depth = in->read_u16();
    if (has_character)
        p.character_id = in->read_u16();
    if (p.has_matrix)
        p.m.read(in);
    if (p.has_cxform)
        p.cx.read_rgba(in);
    if (has_ratio)
        p.ratio = in->read_u16();
    if (p.has_name)
        in->read_string(&p.name);
    if (has_clip_depth)
        p.clip_depth = in->read_u16();
    bool complete = true;
    // When the filter list can't be read to its end, the position of what follows is unknown, so
    // the blend mode and the clip events are left unread.
    if (has_filters)
        complete = read_filter_list(in, p.fx);
    if (complete && has_blend_mode)
        p.fx.blend_mode = in->read_u8();
    // A blend mode alone is enough to give the record an effect part.
    p.has_effect = has_filters || has_blend_mode;
    p.has_events = has_actions && complete;
    // The two flags combine: a character with move replaces, a character without it places, and
    // move alone changes what is already at the depth.
    if (has_character)
        p.place_type = move ? REPLACE : PLACE;
    else if (move)
        p.place_type = MOVE;

    place_object_2* record = create(p);
    record->remember_depth_state(m);
    if (p.has_events)
        record->read_clip_actions(owner, in, movie_version);
    return record;
}

// Looks up the previous matrix and colour transform before storing its own, or the record would
// find itself. The two are tracked separately, and a part the tag lacks leaves its map entry
// alone. If tag A sets a matrix at depth 5, B only a colour transform and C a new matrix, then C's
// previous matrix is A's.
void place_object_2::remember_depth_state(movie_definition_sub* m) const
{
    place_object_2* self = const_cast<place_object_2*>(this);
    m->m_matrix_by_depth.get(m_depth, &self->m_prev_matrix);
    m->m_cxform_by_depth.get(m_depth, &self->m_prev_cxform);
    if (const matrix* own = get_matrix())
        m->m_matrix_by_depth.set(m_depth, own);
    if (const cxform* own = get_cxform())
        m->m_cxform_by_depth.set(m_depth, own);
}

// Call only on a record created with has_events, as the event list is used without a null check.
// Event flags are 16 bits wide up to version 5 and 32 bits from version 6. The leading u16 and the
// flag word after it are read only to move past them.
void place_object_2::read_clip_actions(player* owner, stream* in, int movie_version)
{
    const bool wide_flags = movie_version > 5;
    in->read_u16();
    if (wide_flags)
        in->read_u32();
    else
        in->read_u16();
    array<swf_event*>& events = *event_list();
    // Records end with zero flags; nothing past the tag belongs to them.
    for (;;) {
        in->align();
        const int record_start = in->get_position();
        // Ends the loop even when the closing zero flags are absent.
        if (record_start >= in->get_tag_end_position())
            break;
        const uint32_t flags = wide_flags ? uint32_t(in->read_u32()) : in->read_u16();
        if (flags == 0)
            break;
        // Unsigned in the file: the key byte is taken off without wrapping.
        int64_t event_length = uint32_t(in->read_u32());
        uint8_t key_code = 0;
        // The key byte counts towards the record's length: with a length of 11, the action block
        // must measure 10.
        if (flags & KEY_PRESS_FLAG) {
            key_code = in->read_u8();
            --event_length;
        }
        action_buffer block;
        block.read(in);
        block.set_action_offset(record_start);
        // On a mismatch the start of the next record is uncertain, so reading stops; handlers from
        // earlier records stay.
        if (block.get_length() != event_length) {
            log_error("swf_event::read(), event_length = %lld, but read %d\n", static_cast<long long>(event_length),
                      block.get_length());
            break;
        }
        if (flags > HIGHEST_EXPECTED_FLAGS)
            log_error("swf_event::read() -- unknown event type received, flags = 0x%x\n", flags);
        // Every event of the record runs the one block.
        for (int bit = 0; bit < EVENT_FLAG_COUNT; ++bit) {
            // Flags 0x6 have bits 1 and 2 set, which adds an ENTER_FRAME and an UNLOAD event, each
            // with its own function object.
            if (!(flags & (1u << bit)))
                continue;
            as_s_function* handler = new as_s_function(owner, &block, 0, array<with_stack_entry>());
            handler->set_length(block.get_length());
            event_id event(s_event_of_flag[bit]);
            // Bit 17 is KEY_PRESS_FLAG, the one event with a key. It can't be set in 16-bit flags,
            // so versions up to 5 yield no key-press events.
            if (bit == 17)
                event.set_key_code(key_code);
            events.push_back(new swf_event(event, as_value(handler)));
        }
    }
}

// Parts

float place_object_2::get_ratio() const
{
    return ratio_of(m_ratio);
}

const matrix* place_object_2::get_matrix() const
{
    return part<matrix>(m_matrix_offset);
}

const cxform* place_object_2::get_cxform() const
{
    return part<cxform>(m_cxform_offset);
}

const tu_string* place_object_2::get_name() const
{
    return part<tu_string>(m_name_offset);
}

const effect* place_object_2::get_effect() const
{
    return part<effect>(m_effect_offset);
}

const array<swf_event*>* place_object_2::get_event_handlers() const
{
    return event_list();
}

int place_object_2::get_depth_id_of_replace_or_add_tag() const
{
    if (m_place_type == MOVE)
        return -1;
    // Depth 3 with character 7 gives 196615 for tag 4 and 262143 for tags 26 and 70, whose id half
    // is fixed. The shift is done unsigned because a depth of 32768 or more reaches the top bit.
    const uint32_t id = m_tag_type == TAG_PLACE_OBJECT ? m_character_id : 0xFFFF;
    return int(uint32_t(m_depth) << 16 | id);
}

// Running

void place_object_2::execute(character* m)
{
    // Used when a record has no name or no events, as those are passed by dereferencing. The other
    // absent parts go on as null pointers.
    static const tu_string s_no_name;
    static const array<swf_event*> s_no_events;
    const tu_string* name = get_name();
    switch (m_place_type) {
    case PLACE: {
        const array<swf_event*>* events = get_event_handlers();
        m->add_display_object(m_character_id, name ? *name : s_no_name, events ? *events : s_no_events, m_depth,
                              m_tag_type != TAG_PLACE_OBJECT, get_cxform(), get_matrix(), get_effect(), get_ratio(),
                              m_clip_depth);
        break;
    }
    case MOVE:
        m->move_display_object(m_depth, get_cxform(), get_matrix(), get_effect(), get_ratio(), m_clip_depth);
        break;
    case REPLACE:
        m->replace_display_object(m_character_id, name ? name->c_str() : "", m_depth, get_cxform(), get_matrix(),
                                  get_effect(), get_ratio(), m_clip_depth);
        break;
    }
}

// Undoes the tag by kind: a placed character is removed, a move is answered by a move back to the
// saved state, and a replacement by running the earlier tag that filled the depth.
void place_object_2::execute_state_reverse(character* m, int frame)
{
    switch (m_place_type) {
    case PLACE:
        m->remove_display_object(m_depth, m_tag_type == TAG_PLACE_OBJECT ? m_character_id : -1);
        break;
    case MOVE: {
        const effect* own_effect = get_effect();
        // A null previous pointer means that no earlier tag of this timeline set that part at this
        // depth, so identity is used.
        m->move_display_object(m_depth, m_prev_cxform ? m_prev_cxform : &cxform::identity,
                               m_prev_matrix ? m_prev_matrix : &matrix::identity,
                               own_effect ? own_effect : &effect::identity, get_ratio(), m_clip_depth);
        break;
    }
    case REPLACE:
        // The record doesn't store what it replaced, so the clip is asked for the earlier tag at
        // this depth. If none is found, the display list is left as it is.
        if (execute_tag* previous = m->find_previous_replace_or_add_tag(frame, m_depth, -1))
            previous->execute_state(m);
        else
            log_error("reverse REPLACE can't find previous replace or add tag(%d, %d)\n", frame, m_depth);
        break;
    }
}

void place_object_2_loader(stream* in, int tag_type, movie_definition_sub* m)
{
    // The player becomes the owner of the handler functions, and the version selects the width of
    // the event flags. Ownership of the new record passes to the definition.
    m->add_execute_tag(place_object_2::read(m->get_player(), in, tag_type, m->get_version(), m));
}

} // namespace swfplayer
