#include "swfplayer/traits_info.h"

#include "swfplayer/swfplayer_stream.h"

#include <algorithm>

namespace swfplayer {

void traits_info::read(stream* in)
{
    m_name = in->read_vu32();
    const uint8_t kind = in->read_u8();
    m_kind = kind & 0x0F;
    m_attributes = kind >> 4;
    m_id = in->read_vu32();
    switch (m_kind) {
    case TRAIT_SLOT:
    case TRAIT_CONST:
        m_type_name = in->read_vu32();
        m_vindex = in->read_vu32();
        if (m_vindex != 0)
            m_vkind = in->read_u8();
        break;
    default:
        m_index = in->read_vu32();
        break;
    }
    if (m_attributes & ATTR_METADATA) {
        const uint32_t stored = in->read_vu32();
        const int count = int(std::min<uint32_t>(stored, uint32_t(in->get_bytes_left())));
        for (int i = 0; i < count; ++i)
            m_metadata.push_back(in->read_vu32());
    }
}

} // namespace swfplayer
