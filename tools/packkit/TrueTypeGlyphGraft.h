#pragma once
// Grafts characters a TrueType font lacks from another TrueType font: the
// donor's outlines, scaled to the base's units per em, are appended to the
// base's glyphs with their advances, and the base's Unicode character map
// (format 12) gains them. Everything the base holds keeps its glyph number
// and bytes, so its own characters draw as before; the grafted glyphs carry
// no hinting instructions. The glyph names table becomes one without names.

#include <cstdint>
#include <string>
#include <vector>

namespace packkit {

class TrueTypeGlyphGraft
{
public:
    // The base with those of `characters` it lacks taken from the donor;
    // false, with the reason in `error`, when either font is damaged, the
    // base has no format 12 character map, or the donor lacks one of them
    // or draws it from components.
    static bool graft(const std::vector<uint8_t>& base, const std::vector<uint8_t>& donor,
                      const std::u32string& characters, std::vector<uint8_t>& out, std::string& error);
};

} // namespace packkit
