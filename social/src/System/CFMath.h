#pragma once
// Integer helpers of the overlay's drawing.

namespace orvix {

class CFMath
{
public:
    // Floor division for b > 0: q = floor(a / b) and 0 <= r < b, so
    // a = q x b + r also for negative a.
    static void FloorDivMod(int a, int b, int& q, int& r);
};

} // namespace orvix
