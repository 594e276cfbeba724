#pragma once
// The SWF property numbers 0 to 21 of the GetProperty and SetProperty
// actions, read and written as the members they name.

#include "base/tu_string.h"
#include "swfplayer/as_value.h"

namespace swfplayer {

class as_object;

enum
{
    PROPERTY_NUMBER_COUNT = 22
};

// Names by property number; 19 is a name no object has.
extern const tu_string s_property_names[PROPERTY_NUMBER_COUNT];

// Undefined, with a logged error, for a number outside 0 to 21.
as_value get_property(as_object* target, int number);
// Logs an error and changes nothing for a number outside 0 to 21.
void set_property(as_object* target, int number, const as_value& value);

} // namespace swfplayer
