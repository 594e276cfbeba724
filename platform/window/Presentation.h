#pragma once
// How the 320 x 480 portrait framebuffer reaches the player: turned into one
// of the two landscape screens (the game), or upright (the catalogue, whose
// pages are portrait).

namespace platform {

enum class Presentation
{
    LandscapeLeft,
    LandscapeRight,
    Portrait
};

} // namespace platform
