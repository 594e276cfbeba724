#pragma once
// A font definition as a movie's font dictionary holds it. Its glyphs and
// its readers come with the text subsystem.

#include "swfplayer/character_def.h"

namespace swfplayer {

class font : public character_def
{
public:
    explicit font(player* owner) : character_def(owner) { }

    bool is(int class_code) const override { return class_code == FONT || character_def::is(class_code); }
};

} // namespace swfplayer
