/*
 * Reads one instance record, field after field in stream order; the protected namespace exists
 * only under its flag, so skipping or adding a read shifts every later field.
 */
#include "swfplayer/instance_info.h"

#include "swfplayer/abc_encoding.h"
#include "swfplayer/swfplayer_stream.h"

namespace swfplayer {

void instance_info::read(stream* in)
{
    m_name = read_abc_u30(in);
    m_super_name = read_abc_u30(in);
    m_flags = in->read_u8();
    if (m_flags & CLASS_PROTECTED_NS)
        m_protected_ns = read_abc_u30(in);
    const int interface_count = read_abc_count(in);
    for (int i = 0; i < interface_count; ++i)
        m_interfaces.push_back(read_abc_u30(in));
    m_initializer = read_abc_u30(in);
    traits_info::read_list(in, &m_traits);
}

} // namespace swfplayer
