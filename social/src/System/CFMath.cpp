/*
 * Integer division rounded down.
 */
#include "System/CFMath.h"

#include <cassert>

namespace orvix {

void CFMath::FloorDivMod(int a, int b, int& q, int& r)
{
    assert(b > 0);
    q = a / b;
    r = a % b;
    // -7 by 3 truncates to -2 rest -1, corrected to -3 rest 2.
    if (r < 0) {
        --q;
        r += b;
    }
}

} // namespace orvix
