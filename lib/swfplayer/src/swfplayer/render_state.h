#pragma once
// What a display callback is told about the character it draws for.

#include "swfplayer/cxform.h"
#include "swfplayer/matrix.h"

namespace swfplayer {

class character;

struct render_state
{
    character* m_character = nullptr;
    matrix m_matrix;
    cxform m_cxform;
};

} // namespace swfplayer
