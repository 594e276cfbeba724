/*
 * Narrows the stream's unsigned 32-bit values to int, clamping before the cast so no u30 turns
 * negative.
 */
#include "swfplayer/abc_encoding.h"

#include "swfplayer/swfplayer_stream.h"

#include <algorithm>

namespace swfplayer {

int read_abc_u30(stream* in)
{
    return int(std::min(in->read_vu32(), ABC_U30_MAX));
}

int read_abc_count(stream* in)
{
    const int count = read_abc_u30(in);
    return std::min(count, in->get_bytes_left());
}

} // namespace swfplayer
