#pragma once
// The names of the sounds that the skater's automats play, shared by the
// automats and the sound files that carry them. The game stops the rolling
// sound by the "_frt_" in its name (at a fall, a lip or a lesson) and the
// grind by its "_slide_" (at a rail's end and at a jump).

namespace packkit {

struct SkaterSounds
{
    // Wheels on concrete, looped; its volume follows the speed.
    static constexpr const char* kRolling = "skate_frt_rolling.wav";
    // The tail snapped against the ground at an ollie.
    static constexpr const char* kPop = "sfx_ollie_pop.swav";
    // Four wheels hitting the ground.
    static constexpr const char* kLand = "sfx_land.swav";
    // Steel on a rail or coping, looped.
    static constexpr const char* kGrind = "skate_slide_grind.wav";
    // The wheels spinning down in the air.
    static constexpr const char* kWheelsSpinning = "mem_wheels_spinning_sfx.wav";
};

} // namespace packkit
