/*
 * Turns numbered property access into named member access: the number is checked, then picks the
 * name used on the target. A bad number reaches neither the table nor the target.
 */
#include "swfplayer/property_numbers.h"

#include "swfplayer/as_object.h"
#include "swfplayer/log.h"

namespace swfplayer {

// The position is the property number, from "_x" at 0 to "_ymouse" at 21, so entries cannot be
// reordered.
const tu_string s_property_names[PROPERTY_NUMBER_COUNT] = {
    "_x",          "_y",     "_xscale",      "_yscale",    "_currentframe", "_totalframes",  "_alpha",
    "_visible",    "_width", "_height",      "_rotation",  "_target",       "_framesloaded", "_name",
    "_droptarget", "_url",   "_highquality", "_focusrect", "_soundbuftime", "@@ mystery",    "_xmouse",
    "_ymouse",
};

namespace {

bool is_property_number(int number)
{
    // The cast tests both bounds at once: -1 becomes a huge unsigned value and fails, as 22 does.
    return static_cast<unsigned>(number) < PROPERTY_NUMBER_COUNT;
}

} // namespace

as_value get_property(as_object* target, int number)
{
    as_value result;
    if (!is_property_number(number)) {
        log_error("error: invalid property query, property number %d\n", number);
        return result;
    }
    target->get_member(s_property_names[number], &result);
    return result;
}

void set_property(as_object* target, int number, const as_value& value)
{
    if (!is_property_number(number)) {
        log_error("error: invalid set_property, property number %d\n", number);
        return;
    }
    target->set_member(s_property_names[number], value);
}

} // namespace swfplayer
