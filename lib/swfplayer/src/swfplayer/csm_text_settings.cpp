/*
 * Reads the settings in stream order; the three bits and the last byte it discards must still be
 * consumed.
 */
#include "swfplayer/csm_text_settings.h"

#include "swfplayer/swfplayer_stream.h"

namespace swfplayer {

void csm_text_settings::read(stream* in)
{
    use_flash_type = in->read_uint(2) != 0;
    grid_fit = in->read_uint(3);
    in->read_uint(3);
    thickness = in->read_fixed();
    sharpness = in->read_fixed();
    in->read_u8();
}

} // namespace swfplayer
