/*
 * Decodes trait records from an ABC stream, one at a time or as a counted list. The fields have no
 * padding or lengths, so each read must consume exactly what its kind and attributes call for, or
 * later reads start at the wrong byte.
 */
#include "swfplayer/traits_info.h"

#include "swfplayer/abc_encoding.h"
#include "swfplayer/swfplayer_stream.h"

namespace swfplayer {

void traits_info::read(stream* in)
{
    m_name = read_abc_u30(in);
    // One byte packs two values: 0x41 gives kind 1, a method, and attributes 4, so metadata
    // follows.
    const uint8_t kind = in->read_u8();
    m_kind = kind & 0x0F;
    m_attributes = kind >> 4;
    switch (m_kind) {
    case TRAIT_SLOT:
    case TRAIT_CONST:
        m_id = read_abc_u30(in);
        m_type_name = read_abc_u30(in);
        m_vindex = read_abc_u30(in);
        // The kind byte is present only after a nonzero value index.
        if (m_vindex != 0)
            m_vkind = in->read_u8();
        break;
    case TRAIT_METHOD:
    case TRAIT_GETTER:
    case TRAIT_SETTER:
    case TRAIT_CLASS:
    case TRAIT_FUNCTION:
        m_id = read_abc_u30(in);
        m_index = read_abc_u30(in);
        break;
    default:
        break;
    }
    if (m_attributes & ATTR_METADATA) {
        const int count = read_abc_count(in);
        for (int i = 0; i < count; ++i)
            m_metadata.push_back(read_abc_u30(in));
    }
}

void traits_info::read_list(stream* in, array<smart_ptr<traits_info>>* traits)
{
    const int count = read_abc_count(in);
    for (int i = 0; i < count; ++i) {
        smart_ptr<traits_info> trait = new traits_info;
        trait->read(in);
        traits->push_back(trait);
    }
}

} // namespace swfplayer
