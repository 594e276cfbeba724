#pragma once
// The guard that Flash arithmetic passes every stored matrix and colour
// transform value through.

namespace swfplayer {

// An infinity or a NaN (anything outside the float range) becomes 0.
inline float infinite_to_zero(float v)
{
    return v >= -3.4028235e38f && v <= 3.4028235e38f ? v : 0.0f;
}

} // namespace swfplayer
