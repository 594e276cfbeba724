/*
 * Reads a stop in stream order, leaving the colour's layout to rgba.
 */
#include "swfplayer/gradient_record.h"

#include "swfplayer/swfplayer_stream.h"

namespace swfplayer {

void gradient_record::read(stream* in, int tag_code)
{
    m_ratio = in->read_u8();
    m_color.read(in, tag_code);
}

} // namespace swfplayer
