#pragma once
// One trait of an ActionScript 3 class, script or activation: a slot or
// constant, a class, a function, or a method, getter or setter, with the
// metadata indexes attached to it.

#include "base/array.h"
#include "swfplayer/ref_counted.h"
#include "swfplayer/smart_ptr.h"

#include <cstdint>

namespace swfplayer {

class stream;

class traits_info : public ref_counted
{
public:
    enum kind : uint8_t
    {
        TRAIT_SLOT = 0,
        TRAIT_METHOD = 1,
        TRAIT_GETTER = 2,
        TRAIT_SETTER = 3,
        TRAIT_CLASS = 4,
        TRAIT_FUNCTION = 5,
        TRAIT_CONST = 6
    };
    enum attribute : uint8_t
    {
        ATTR_FINAL = 0x1,
        ATTR_OVERRIDE = 0x2,
        ATTR_METADATA = 0x4
    };

    // A kind above 6 reads no index fields; a metadata count is capped at
    // the bytes left in the stream.
    void read(stream* in);
    // A u30 count and that many traits, the count capped the same way.
    static void read_list(stream* in, array<smart_ptr<traits_info>>* traits);

    int m_name = 0;
    uint8_t m_kind = 0; // low four bits
    uint8_t m_attributes = 0; // high four bits
    // Slot id of slots, constants, classes and functions; dispatch id of methods.
    int m_id = 0;
    // Slots and constants: type name, value index and kind.
    int m_type_name = 0;
    int m_vindex = 0;
    uint8_t m_vkind = 0;
    // Class index, function index or method index by kind.
    int m_index = 0;
    array<int> m_metadata;
};

} // namespace swfplayer
