#pragma once
// An event delivered to a clip, button or object, and the name of the script
// handler that answers it ("onPress", "onEnterFrame" ...).

#include "base/array.h"
#include "base/tu_stringi.h"

#include <cstdint>

namespace swfplayer {

class as_value;

class event_id
{
public:
    enum id_code : uint8_t
    {
        INVALID = 0,
        PRESS,
        RELEASE,
        RELEASE_OUTSIDE,
        ROLL_OVER,
        ROLL_OUT,
        DRAG_OVER,
        DRAG_OUT,
        KEY_PRESS,
        INITIALIZE,
        LOAD,
        UNLOAD,
        ENTER_FRAME,
        MOUSE_DOWN,
        MOUSE_UP,
        MOUSE_MOVE,
        KEY_DOWN,
        KEY_UP,
        DATA,
        CONSTRUCT,
        SETFOCUS,
        KILLFOCUS,
        LOAD_COMPLETE,
        LOAD_ERROR,
        LOAD_INIT,
        LOAD_PROGRESS,
        LOAD_START,
        EVENT_COUNT
    };

    // The arguments, when given, belong to the caller and must outlive the event.
    explicit event_id(id_code id, const array<as_value>* args = nullptr) : m_id(id), m_args(args) { }

    id_code get_id() const { return m_id; }
    // The key of a KEY_PRESS clip event; 0 for other events.
    uint8_t get_key_code() const { return m_key_code; }
    void set_key_code(uint8_t key_code) { m_key_code = key_code; }
    const array<as_value>* get_args() const { return m_args; }
    // The handler name of the code; empty for codes without one.
    const tu_stringi& get_function_name() const;

private:
    id_code m_id;
    uint8_t m_key_code = 0;
    const array<as_value>* m_args;
};

// Frees the handler-name table; the next look-up builds it again.
void clear_standard_fnames();

} // namespace swfplayer
