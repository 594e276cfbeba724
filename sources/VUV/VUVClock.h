#pragma once
// The platform's absolute time as the catalogue reads it, in seconds: when a
// state began (the configuration's 16 s limit) and the what's-new pages'
// screenshot cycle. Monotonic unless a test installs its own source.

namespace vuv {

class VUVClock
{
public:
    using Source = double (*)();

    static double now();
    // Null restores the platform's clock.
    static void setSource(Source source);
};

} // namespace vuv
