/*
 * Takes band pieces out of a tessellation's budget and logs the first overrun of either kind, once
 * per budget object.
 */
#include "swfplayer/tessellation_budget.h"

#include "swfplayer/log.h"

namespace swfplayer {

bool tessellation_budget::take_band_pieces(int n)
{
    if (n > m_band_pieces_left) {
        // Emptied, so that a later, smaller request fails as well.
        m_band_pieces_left = 0;
        report("band pieces");
        return false;
    }
    m_band_pieces_left -= n;
    return true;
}

void tessellation_budget::report(const char* what)
{
    if (m_reported)
        return;
    m_reported = true;
    log_error("shape too complex: its tessellation ran out of %s; drawn in part\n", what);
}

} // namespace swfplayer
