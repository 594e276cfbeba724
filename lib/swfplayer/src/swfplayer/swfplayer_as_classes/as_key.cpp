/*
 * Builds the key object for a player and supplies its natives. key_init fills a new object with
 * constants and methods; each native first gets its object from this_key, then reads the key bits
 * or last code, or changes the listener list. A call on an object of another class ends there,
 * leaving the result untouched.
 */
#include "swfplayer/swfplayer_as_classes/as_key.h"

#include "swfplayer/as_c_function.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/log.h"

namespace swfplayer {

namespace {

// The member table of a fresh singleton: room for every member at once.
const int KEY_MEMBER_SLOTS = 48;

struct key_constant
{
    const char* name;
    int code;
};

// The codes are the numbers a script passes back to isDown, which uses them directly as bit
// positions.
const key_constant s_key_constants[] = {
    { "BACKSPACE", 8 }, { "CAPSLOCK", 20 }, { "CONTROL", 17 }, { "DELETEKEY", 46 }, { "DOWN", 40 }, { "END", 35 },
    { "ENTER", 13 },    { "ESCAPE", 27 },   { "HOME", 36 },    { "INSERT", 45 },    { "LEFT", 37 }, { "PGDN", 33 },
    { "PGUP", 34 },     { "RIGHT", 39 },    { "SHIFT", 16 },   { "SPACE", 32 },     { "TAB", 9 },   { "UP", 38 },
};

// The natives answer nothing when this is no Key.
as_key* this_key(const fn_call& fn)
{
    return fn.this_object && fn.this_object->is(AS_KEY) ? static_cast<as_key*>(fn.this_object) : nullptr;
}

void key_add_listener(const fn_call& fn)
{
    as_key* key = this_key(fn);
    if (!key)
        return;
    if (fn.arg_count < 1) {
        log_error("key_add_listener needs one argument (the listener object)\n");
        return;
    }
    // Checked here so that a value that is no object is logged and never enters the list.
    as_object* listener_object = fn.arg(0).to_object();
    if (!listener_object) {
        log_error("key_add_listener passed a NULL object; ignored\n");
        return;
    }
    key->get_listeners().add(listener_object);
}

void key_remove_listener(const fn_call& fn)
{
    as_key* key = this_key(fn);
    if (!key)
        return;
    if (fn.arg_count < 1) {
        log_error("key_remove_listener needs one argument (the listener object)\n");
        return;
    }
    key->get_listeners().remove(fn.arg(0).to_object());
}

// The code itself as the character's byte, no translation.
void key_get_ascii(const fn_call& fn)
{
    as_key* key = this_key(fn);
    // With no key recorded the result is left as it was, not set to an empty string.
    if (!key || !fn.result || key->get_last_code() < 1)
        return;
    // The second element ends the string. Code 65, for instance, gives "A".
    const char text[2] = { char(key->get_last_code()), 0 };
    fn.result->set_string(text);
}

void key_get_code(const fn_call& fn)
{
    as_key* key = this_key(fn);
    // Unlike getAscii, this also reports a last code of 0.
    if (key && fn.result)
        fn.result->set_double(key->get_last_code());
}

void key_is_down(const fn_call& fn)
{
    as_key* key = this_key(fn);
    if (!key)
        return;
    if (fn.arg_count < 1) {
        log_error("key_is_down needs one argument (the key code)\n");
        return;
    }
    if (fn.result)
        fn.result->set_bool(key->is_down(fn.arg(0).to_int()));
}

void key_is_toggled(const fn_call& fn)
{
    // No toggle state is kept, so a real Key object answers false for every code, and the argument
    // is not read.
    if (this_key(fn) && fn.result)
        fn.result->set_bool(false);
}

struct key_method
{
    const char* name;
    native_function function;
};

const key_method s_methods[] = {
    { "addListener", key_add_listener }, { "getAscii", key_get_ascii },   { "getCode", key_get_code },
    { "isDown", key_is_down },           { "isToggled", key_is_toggled }, { "removeListener", key_remove_listener },
};

} // namespace

as_key::as_key(player* owner) : as_object(owner) { }

bool as_key::is_down(int code) const
{
    // One bit per key: code 38 is bit 6 of byte 4 (38 >> 3 is 4, 38 & 7 is 6). The range tests
    // must stay in front, as they keep the index inside the array.
    return code >= 0 && code < KEY_CODE_COUNT && (m_keys[code >> 3] & (1 << (code & 7)));
}

as_object* key_init(player* owner)
{
    as_key* key = new as_key(owner);
    // The 18 constants and 6 methods need 24 places, so the reserved room covers them all.
    key->reserve_members(KEY_MEMBER_SLOTS);
    // Constants go in through set_member and methods through builtin_member; this difference is
    // what keeps the methods out of for..in.
    for (const key_constant& constant : s_key_constants)
        key->set_member(constant.name, as_value(constant.code));
    for (const key_method& method : s_methods)
        key->builtin_member(method.name, native_value(owner, method.function));
    return key;
}

} // namespace swfplayer
