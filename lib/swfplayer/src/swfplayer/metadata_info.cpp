/*
 * Reads a name index, a pair count and then that many key and value indexes, kept in stream order.
 */
#include "swfplayer/metadata_info.h"

#include "swfplayer/abc_encoding.h"

namespace swfplayer {

void metadata_info::read(stream* in)
{
    m_name = read_abc_u30(in);
    const int count = read_abc_count(in);
    for (int i = 0; i < count; ++i) {
        item pair;
        pair.m_key = read_abc_u30(in);
        pair.m_value = read_abc_u30(in);
        m_items.push_back(pair);
    }
}

} // namespace swfplayer
