/*
 * Answers the calls scripts make on objects to add properties, register classes, test members and
 * set or remove watches. Each function first checks the argument count and the objects it needs,
 * since a script can call it with anything. It then converts the arguments and hands the work to
 * the object or, for class registration, to a character definition. Apart from the event listener
 * call, the outcome goes back through the call's result slot.
 */
#include "swfplayer/as_object_natives.h"

#include "swfplayer/as_environment.h"
#include "swfplayer/as_object.h"
#include "swfplayer/character.h"
#include "swfplayer/character_def.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/log.h"

namespace swfplayer {

namespace {

void set_result(const fn_call& fn, const as_value& value)
{
    if (fn.result)
        *fn.result = value;
}

} // namespace

void as_object_addproperty(const fn_call& fn)
{
    if (fn.arg_count != 3 || !fn.this_object) {
        set_result(fn, as_value(false));
        return;
    }
    as_value property(fn.arg(1), fn.arg(2));
    property.set_flags(as_value::DONT_ENUM);
    fn.this_object->set_member(fn.arg(0).to_tu_stringi(), property);
    set_result(fn, as_value(true));
}

void as_object_registerclass(const fn_call& fn)
{
    // False is stored first, so every early return below leaves it as the answer; true replaces it
    // only once the constructor is registered.
    set_result(fn, as_value(false));
    if (fn.arg_count != 2 || !fn.env)
        return;
    character* target = fn.env->get_target();
    if (!target)
        return;
    const tu_string& name = fn.arg(0).to_tu_string();
    character_def* definition = target->find_exported_resource(name);
    if (!definition) {
        log_error("can't find exported resource '%s'\n", name.c_str());
        return;
    }
    if (!fn.arg(1).is_function())
        return;
    definition->set_registered_class_constructor(fn.arg(1));
    set_result(fn, as_value(true));
}

void as_object_hasownproperty(const fn_call& fn)
{
    // Looks only in the object's own table, so an inherited member answers false. The count is
    // tested first, so a call without arguments never reads argument 0.
    const bool own =
        fn.arg_count == 1 && fn.this_object && fn.this_object->get_members().get(fn.arg(0).to_tu_stringi(), nullptr);
    set_result(fn, as_value(own));
}

void as_object_watch(const fn_call& fn)
{
    if (fn.arg_count < 2 || !fn.this_object) {
        set_result(fn, as_value(false));
        return;
    }
    // The third argument is optional; without it the watch gets an undefined value.
    const as_value user_data = fn.arg_count > 2 ? fn.arg(2) : as_value();
    set_result(fn, as_value(fn.this_object->watch(fn.arg(0).to_tu_string(), fn.arg(1).to_function(), user_data)));
}

void as_object_unwatch(const fn_call& fn)
{
    const bool removed = fn.arg_count == 1 && fn.this_object && fn.this_object->unwatch(fn.arg(0).to_tu_string());
    set_result(fn, as_value(removed));
}

void as_object_add_event_listener(const fn_call& fn)
{
    // Reads the event classes and registers nothing: the game's movies only
    // look the classes up.
    if (fn.arg_count < 2 || !fn.this_object)
        return;
    as_object* global = fn.this_object->get_global();
    as_value flash;
    if (global && global->get_member("flash", &flash)) {
        as_value mouse_event;
        global->get_member("MouseEvent", &mouse_event);
    }
}

void as_global_object_ctor(const fn_call& fn)
{
    set_result(fn, as_value(new as_object(fn.get_player())));
}

} // namespace swfplayer
