#pragma once
// The transforms a character owns once something changes them at run time
// (a script property, a drag, a duplicate), and the display callback, which
// lives only here whatever the character's effect pointer points at.

#include "base/hook_allocated.h"
#include "swfplayer/cxform.h"
#include "swfplayer/effect.h"
#include "swfplayer/matrix.h"

namespace swfplayer {

struct character_own_data : public hook_allocated
{
    cxform m_cxform;
    matrix m_matrix;
    effect m_effect;
};

} // namespace swfplayer
