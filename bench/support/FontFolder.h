#pragma once
// The game's font hook answers "./<name>.ttf": benchmarks that draw text
// run in a scratch working directory in which "Sans", "SampleSans" and the
// menus' "Capture it", "francisc" and "mplus-1c-regular" are DejaVu Sans.

namespace benchsupport {

// DejaVu Sans as Debian's fonts-dejavu-core installs it.
constexpr const char* DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Makes and enters the folder once per program, removed when the program
// ends; false when its links could not be made.
bool enterFontFolder();

} // namespace benchsupport
