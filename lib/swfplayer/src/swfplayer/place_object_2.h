#pragma once
// The control tag of PlaceObject (4), PlaceObject2 (26) and PlaceObject3
// (70): places, moves or replaces a character at a depth of a clip's display
// list, and undoes that when a clip seeks backwards.
//
// A record is one heap block sized to its content: this fixed header, then
// only the parts the tag carries, in the order matrix, colour transform,
// name, effect, clip events. One-byte offsets from the start of the block
// find the parts (0 = absent). Display lists keep pointers into the parts,
// so a record never moves and lives as long as the definition that owns it.
// The two previous-state pointers name the matrix and colour transform that
// the same timeline last placed at this depth before this tag (found at
// load time through the definition's depth maps), not owned.

#include "base/array.h"
#include "base/tu_string.h"
#include "swfplayer/execute_tag.h"

#include <cstddef>
#include <cstdint>

namespace swfplayer {

class cxform;
class matrix;
class movie_definition_sub;
class player;
class stream;
struct effect;
struct swf_event;

class place_object_2 : public execute_tag
{
public:
    enum place_type : uint8_t
    {
        PLACE = 0,
        MOVE = 1,
        REPLACE = 2
    };
    // What a record carries besides its header, as read from the tag.
    struct parts;
    // Offsets of the parts a record carries, from the start of its block,
    // and the block's size.
    struct record_layout
    {
        std::size_t matrix = 0;
        std::size_t cxform = 0;
        std::size_t name = 0;
        std::size_t effect = 0;
        std::size_t events = 0;
        std::size_t size = 0;
    };

    // Reads one tag body into a new record and records its matrix and
    // colour transform in the definition's depth maps. The clip-event
    // handlers are script functions made on owner (which may be null).
    static place_object_2* read(player* owner, stream* in, int tag_type, int movie_version, movie_definition_sub* m);
    ~place_object_2() override;

    void execute(character* m) override;
    void execute_state(character* m) override { execute(m); }
    void execute_state_reverse(character* m, int frame) override;
    // depth << 16 | id (0xFFFF for tags 26 and 70) when placing or
    // replacing; -1 for a move.
    int get_depth_id_of_replace_or_add_tag() const override;
    int get_depth() const override { return m_depth; }
    bool is_place_tag() const override { return true; }

    place_type get_place_type() const { return place_type(m_place_type); }
    int get_tag_type() const { return m_tag_type; }
    int get_character_id() const { return m_character_id; }
    int get_clip_depth() const { return m_clip_depth; }
    // 0 stays 0; anything else is ratio / 65535.
    float get_ratio() const;
    // The parts; null when the record does not carry them.
    const matrix* get_matrix() const;
    const cxform* get_cxform() const;
    const tu_string* get_name() const;
    const effect* get_effect() const;
    const array<swf_event*>* get_event_handlers() const;
    const matrix* get_prev_matrix() const { return m_prev_matrix; }
    const cxform* get_prev_cxform() const { return m_prev_cxform; }

    // The block holds the parts after the header.
    static void* operator new(std::size_t size, std::size_t part_bytes);
    static void operator delete(void* block) { hook_allocated::operator delete(block); }
    static void operator delete(void* block, std::size_t) { hook_allocated::operator delete(block); }

private:
    place_object_2(const parts& p, const record_layout& layout);
    // A record of the parts in one block of their size.
    static place_object_2* create(const parts& p);

    template <class T>
    T* part(uint8_t offset) const
    {
        return offset ? reinterpret_cast<T*>(reinterpret_cast<char*>(const_cast<place_object_2*>(this)) + offset)
                      : nullptr;
    }
    array<swf_event*>* event_list() const { return part<array<swf_event*>>(m_event_handlers_offset); }
    static place_object_2* read_place_object(stream* in, movie_definition_sub* m);
    static place_object_2* read_place_object_2(player* owner, stream* in, int tag_type, int movie_version,
                                               movie_definition_sub* m);
    void remember_depth_state(movie_definition_sub* m) const;
    void read_clip_actions(player* owner, stream* in, int movie_version);

    uint8_t m_name_offset = 0;
    uint8_t m_cxform_offset = 0;
    uint8_t m_matrix_offset = 0;
    uint8_t m_effect_offset = 0;
    uint8_t m_event_handlers_offset = 0;
    uint8_t m_place_type = PLACE;
    uint16_t m_ratio = 0;
    uint16_t m_depth = 0;
    uint16_t m_character_id = 0;
    uint16_t m_clip_depth = 0;
    uint16_t m_tag_type = 0;
    const cxform* m_prev_cxform = nullptr;
    const matrix* m_prev_matrix = nullptr;
};

// The loader of tags 4, 26 and 70: the record joins the frame being loaded.
void place_object_2_loader(stream* in, int tag_type, movie_definition_sub* m);

} // namespace swfplayer
