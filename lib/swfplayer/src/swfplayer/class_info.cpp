/*
 * Reads the initialiser's method index, then the static traits, in stream order.
 */
#include "swfplayer/class_info.h"

#include "swfplayer/abc_encoding.h"

namespace swfplayer {

void class_info::read(stream* in)
{
    m_initializer = read_abc_u30(in);
    traits_info::read_list(in, &m_traits);
}

} // namespace swfplayer
