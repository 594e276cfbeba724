#pragma once
// The guard that Flash arithmetic passes every stored matrix and colour
// transform value through.

#include <cmath>

namespace swfplayer {

// An infinity or a NaN (anything outside the float range) becomes 0.
inline float infinite_to_zero(float v)
{
    return v >= -3.4028235e38f && v <= 3.4028235e38f ? v : 0.0f;
}

// A script number for a float field: one beyond the float range, an
// infinity or a NaN becomes 0.
inline float finite_float(double v)
{
    return std::isfinite(v) ? infinite_to_zero(float(v)) : 0.0f;
}

} // namespace swfplayer
