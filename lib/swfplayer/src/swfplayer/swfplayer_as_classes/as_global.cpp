/*
 * Native functions that scripts call as globals: logging, number parsing, a NaN test, the player
 * version and changes to member flags. Each reads its arguments from the call record and writes an
 * answer only if the caller supplied a result. The flag function works out its set and clear masks
 * first, then applies them to either the listed members or the whole table.
 */
#include "swfplayer/swfplayer_as_classes/as_global.h"

#include "swfplayer/as_object.h"
#include "swfplayer/as_value.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/log.h"
#include "swfplayer/player.h"
#include "swfplayer/root.h"

#include <cmath>

namespace swfplayer {

namespace {

// The flag bits ASSetPropFlags may change.
const int PROP_FLAG_MASK = 7;

void change_flags(as_value* member, int set, int clear)
{
    // Clearing comes first, so a bit in both masks ends up set: flags 7 with clear 3 and set 1
    // give 5.
    member->set_flags(uint8_t((member->get_flags() & ~clear) | set));
}

void change_every_member(as_object* target, int set, int clear)
{
    for (as_object::member_table::entry& member : target->get_members())
        change_flags(&member.second, set, clear);
}

// The names are the string members of the list, in table order.
void change_listed_members(as_object* target, const as_object* names, int set, int clear)
{
    as_object::member_table& members = target->get_members();
    for (const as_object::member_table::entry& name : names->get_members()) {
        if (!name.second.is_string())
            continue;
        // A lookup that never inserts: a listed name the target lacks is skipped, and no member is
        // created. Only flags change, so the list may even be the target itself.
        auto found = members.find(name.second.to_tu_stringi());
        if (found != members.end())
            change_flags(&found->second, set, clear);
    }
}

// Three arguments in a version 5 movie clear every flag before setting.
int clear_bits(const fn_call& fn)
{
    if (fn.arg_count > 3)
        return fn.arg(3).to_int() & PROP_FLAG_MASK;
    const root* movie = fn.get_root();
    return movie && movie->get_movie_version() == 5 ? PROP_FLAG_MASK : 0;
}

} // namespace

void as_global_trace(const fn_call& fn)
{
    log_msg("%s\n", fn.arg_or_undefined(0).to_string());
}

void as_global_assetpropflags(const fn_call& fn)
{
    as_object* target = fn.arg_or_undefined(0).to_object();
    if (!target) {
        log_error("error: assetpropflags for NULL object\n");
        return;
    }
    const as_object* names = fn.arg_or_undefined(1).to_object();
    int set = fn.arg_or_undefined(2).to_int() & PROP_FLAG_MASK;
    const int clear = clear_bits(fn);
    // With nothing to set or clear, the list is ignored and every member gets flag 1. A set
    // argument of 8 also lands here when clear is 0, since 8 & 7 is 0.
    if (set == 0 && clear == 0) {
        change_every_member(target, 1, 0);
    } else if (names) {
        change_listed_members(target, names, set, clear);
    } else {
        // A second argument that is no object means all members.
        change_every_member(target, set, clear);
    }
}

void as_global_get_version(const fn_call& fn)
{
    if (fn.result)
        fn.result->set_string(get_swfplayer_version());
}

void as_global_parse_float(const fn_call& fn)
{
    double number = NAN;
    // A wrong argument count or unreadable text gives NaN, whatever the parser left in number.
    if (fn.arg_count != 1 || !string_to_number(&number, fn.arg(0).to_string()))
        number = NAN;
    if (fn.result)
        fn.result->set_double(number);
}

// Always base 10: the radix is announced and ignored.
void as_global_parse_int(const fn_call& fn)
{
    if (fn.arg_count == 2)
        log_error("parseInt: radix is not yet supported\n");
    int number = 0;
    // The count is tested first, so arg(0) is read only when it exists. The answer is a double
    // because an int could not carry the NaN for failure.
    const bool parsed = fn.arg_count > 0 && string_to_number(&number, fn.arg(0).to_string());
    if (fn.result)
        fn.result->set_double(parsed ? double(number) : NAN);
}

void as_global_isnan(const fn_call& fn)
{
    // Any count other than one answers true without reading an argument.
    if (fn.result)
        fn.result->set_bool(fn.arg_count != 1 || std::isnan(fn.arg(0).to_number()));
}

} // namespace swfplayer
