#pragma once
// Ids of the member names that display objects and the environment answer
// themselves, so they switch on an integer instead of comparing names. These
// are not the SWF property numbers: from 19 on the two numberings differ.

#include "base/tu_stringi.h"

namespace swfplayer {

enum as_standard_member
{
    M_INVALID_MEMBER = -1,
    M_X = 0,
    M_Y,
    M_XSCALE,
    M_YSCALE,
    M_CURRENTFRAME,
    M_TOTALFRAMES,
    M_ALPHA,
    M_VISIBLE,
    M_WIDTH,
    M_HEIGHT,
    M_ROTATION,
    M_TARGET,
    M_FRAMESLOADED,
    M_NAME,
    M_DROPTARGET,
    M_URL,
    M_HIGHQUALITY,
    M_FOCUSRECT,
    M_SOUNDBUFTIME,
    M_XMOUSE,
    M_YMOUSE,
    M_PARENT,
    M_TEXT,
    M_HTMLTEXT,
    M_TEXTWIDTH,
    M_TEXTHEIGHT,
    M_TEXTCOLOR,
    M_BORDER,
    M_MULTILINE,
    M_WORDWRAP,
    M_TYPE,
    M_BACKGROUNDCOLOR,
    M_THIS,
    MTHIS,
    M_ROOT,
    MDOT,
    MDOT2,
    M_LEVEL0,
    M_GLOBAL,
    M_ENABLED,
    AS_STANDARD_MEMBER_COUNT
};

// The id of name in any letter case, or M_INVALID_MEMBER. Builds the id map
// on first use.
as_standard_member get_standard_member(const tu_stringi& name);
// Frees the id map; the next look-up builds it again.
void clear_standard_property_map();

} // namespace swfplayer
