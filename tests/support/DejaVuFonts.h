#pragma once
// Where Debian's fonts-dejavu-core puts the DejaVu faces that stand in for
// the phone's system font; the sample data copies them from here.

namespace testsupport {

constexpr const char* DEJAVU_FOLDER = "/usr/share/fonts/truetype/dejavu/";

} // namespace testsupport
