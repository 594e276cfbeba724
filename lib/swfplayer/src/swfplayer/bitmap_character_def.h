#pragma once
// A bitmap definition: the bitmap that fills and instances of it draw.

#include "swfplayer/character_def.h"

namespace swfplayer {

class bitmap_info;

class bitmap_character_def : public character_def
{
public:
    explicit bitmap_character_def(player* owner) : character_def(owner) { }

    bool is(int class_code) const override { return class_code == BITMAP_CHARACTER || character_def::is(class_code); }
    // Null when the definition has no bitmap.
    virtual bitmap_info* get_bitmap_info() const = 0;
};

} // namespace swfplayer
