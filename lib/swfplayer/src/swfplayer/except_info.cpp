#include "swfplayer/except_info.h"

#include "swfplayer/swfplayer_stream.h"

namespace swfplayer {

void except_info::read(stream* in)
{
    m_from = in->read_vu32();
    m_to = in->read_vu32();
    m_target = in->read_vu32();
    m_exc_type = in->read_vu32();
    m_var_name = in->read_vu32();
}

} // namespace swfplayer
