/*
 * Fills one exception-table entry from five consecutive u30 values, so the order of the reads must
 * stay.
 */
#include "swfplayer/except_info.h"

#include "swfplayer/abc_encoding.h"

namespace swfplayer {

void except_info::read(stream* in)
{
    m_from = read_abc_u30(in);
    m_to = read_abc_u30(in);
    m_target = read_abc_u30(in);
    m_exc_type = read_abc_u30(in);
    m_var_name = read_abc_u30(in);
}

} // namespace swfplayer
