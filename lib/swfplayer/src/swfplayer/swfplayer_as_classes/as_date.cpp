/*
 * Takes the system time once, when a date object is made, and answers script getters from that
 * stored value. The constructor attaches a native function for each entry of the getter table, and
 * each native converts the seconds afresh when it is called. Since nothing here changes the stored
 * time, all getters of one object describe the same moment.
 */
#include "swfplayer/swfplayer_as_classes/as_date.h"

#include "base/tu_timer.h"
#include "swfplayer/as_c_function.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/log.h"

namespace swfplayer {

namespace {

// A getter answers nothing when this is no Date.
template <int (*Field)(int64_t)>
void date_field(const fn_call& fn)
{
    // The class check must come before the cast, because a native can be called with another
    // object as this. Field is a template argument, so each getter is a plain function that fits
    // the table.
    if (fn.result && fn.this_object && fn.this_object->is(AS_DATE))
        fn.result->set_double(Field(static_cast<as_date*>(fn.this_object)->get_time()));
}

void as_date_gettime(const fn_call& fn)
{
    if (fn.result && fn.this_object && fn.this_object->is(AS_DATE))
        fn.result->set_double(double(tu_timer::get_time(static_cast<as_date*>(fn.this_object)->get_time())));
}

struct date_getter
{
    const char* name;
    native_function function;
};

const date_getter s_getters[] = {
    { "getDate", date_field<tu_timer::get_date> },
    { "getDay", date_field<tu_timer::get_day> },
    { "getFullYear", date_field<tu_timer::get_fullyear> },
    { "getHours", date_field<tu_timer::get_hours> },
    { "getMilliseconds", date_field<tu_timer::get_milli> },
    { "getMinutes", date_field<tu_timer::get_minutes> },
    { "getMonth", date_field<tu_timer::get_month> },
    { "getSeconds", date_field<tu_timer::get_seconds> },
    { "getTime", as_date_gettime },
    { "getYear", date_field<tu_timer::get_year> },
};

} // namespace

as_date::as_date(player* owner) : as_object(owner), m_time(tu_timer::get_systime())
{
    for (const date_getter& getter : s_getters)
        builtin_member(getter.name, native_value(owner, getter.function));
}

void as_global_date_ctor(const fn_call& fn)
{
    if (fn.arg_count > 0)
        log_error("Additional parameters are not supported yet\n");
    // The date is made even when arguments were passed or no result is wanted; the smart pointer
    // holds it until the result can take it.
    const smart_ptr<as_date> date = new as_date(fn.get_player());
    if (fn.result)
        fn.result->set_as_object(date.get_ptr());
}

} // namespace swfplayer
