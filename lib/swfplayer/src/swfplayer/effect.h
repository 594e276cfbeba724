#pragma once
// What a displayed character carries besides its matrix and colour
// transform: its blend mode, its bitmap filters and the host's display
// callback, through which the game draws its own content in the character's
// place. Copying an effect copies the blend mode and the filters only: the
// callback belongs to the character's own record.

#include "base/array.h"
#include "swfplayer/filter.h"

namespace swfplayer {

struct render_state;

struct effect
{
    typedef void (*display_callback_func)(render_state& state, void* user);

    // No blend mode, no filters, no callback.
    static const effect identity;

    effect() = default;
    effect(const effect& other) : blend_mode(other.blend_mode), filters(other.filters) { }
    effect& operator=(const effect& other)
    {
        blend_mode = other.blend_mode;
        filters = other.filters;
        return *this;
    }

    // A blend_mode::id of the render handler; 0 is none.
    int blend_mode = 0;
    array<filter> filters;
    display_callback_func display_callback = nullptr;
    void* display_callback_user = nullptr;
};

} // namespace swfplayer
