/*
 * Sets two malloc thresholds once per process, at the first call of keep.
 */
#include "platform/window/DriverHeap.h"

#include <malloc.h>

namespace platform {

void DriverHeap::keep()
{
    static const bool kept = mallopt(M_MMAP_THRESHOLD, MAPPING_THRESHOLD) && mallopt(M_TRIM_THRESHOLD, TRIM_THRESHOLD);
    (void)kept;
}

} // namespace platform
