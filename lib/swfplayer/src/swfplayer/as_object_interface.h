#pragma once

#include "swfplayer/ref_counted.h"

namespace swfplayer {

// Class codes that is() answers; every class answers true for its own code
// and its bases' codes (the library carries no run-time type information).
enum type_code
{
    AS_OBJECT = 0,
    CHARACTER = 1,
    SPRITE_INSTANCE = 2,
    AS_FUNCTION = 3,
    AS_C_FUNCTION = 4,
    AS_S_FUNCTION = 5,
    AS_3_FUNCTION = 6,
    MOVIE_DEF_IMPL = 7,
    MOVIE_DEFINITION_SUB = 8,
    CHARACTER_DEF = 9,
    SPRITE_DEFINITION = 10,
    SOUND_SAMPLE = 12,
    AS_KEY = 14,
    AS_ARRAY = 15,
    AS_COLOR = 16,
    AS_SOUND = 17,
    FONT = 18,
    CANVAS = 19,
    AS_SELECTION = 22,
    AS_POINT = 23,
    AS_MATRIX = 24,
    AS_TRANSFORM = 25,
    AS_COLOR_TRANSFORM = 26,
    AS_NETCONNECTION = 27,
    AS_LISTENER = 28,
    AS_DATE = 29,
    EDIT_TEXT_CHARACTER = 30,
    BITMAP_CHARACTER = 31,
    AS_TEXTFORMAT = 33,
    AS_MCLOADER = 34,
    AS_TIMER = 35,
    AS_EVENT = 37,
    AS_MOUSE_EVENT = 38
};

class as_object_interface : public ref_counted
{
public:
    virtual bool is(int class_code) const = 0;
};

} // namespace swfplayer
