#pragma once
// The native methods every object of a kind answers, kept once per kind in a
// shared map instead of in each object. Member reads consult them (objects
// before their own members, primitive values only them). The maps exist from
// standard_method_map_init to clear_standard_method_map; until then no
// built-in member exists.

#include "base/tu_stringi.h"

namespace swfplayer {

class as_value;

enum builtin_object
{
    BUILTIN_OBJECT_METHOD = 0,
    BUILTIN_SPRITE_METHOD = 1,
    BUILTIN_NUMBER_METHOD = 2,
    BUILTIN_BOOLEAN_METHOD = 3,
    BUILTIN_STRING_METHOD = 4,
    BUILTIN_FUNCTION_METHOD = 5,
    BUILTIN_TEXTFIELD_METHOD = 6,
    BUILTIN_ARRAY_METHOD = 7,
    BUILTIN_KIND_COUNT = 8
};

// Builds the eight maps; kinds already built keep their entries, renewed.
void standard_method_map_init();
// False when the kind's map does not exist or lacks the name (any letter
// case); otherwise result, when given, receives the entry.
bool get_builtin(builtin_object kind, const tu_stringi& name, as_value* result);
void clear_standard_method_map();
// The entries of a kind's map; 0 when it does not exist.
int get_builtin_count(builtin_object kind);

} // namespace swfplayer
