#pragma once

#include "swfplayer/as_function.h"
#include "swfplayer/as_value.h"

namespace swfplayer {

// A native function of the player or of the host.
class as_c_function : public as_function
{
public:
    // Gets an empty "prototype" object of its own.
    as_c_function(player* owner, native_function native);

    bool is(int class_code) const override { return class_code == AS_C_FUNCTION || as_function::is(class_code); }
    void operator()(const fn_call& fn) override;

    native_function get_native() const { return m_native; }

private:
    native_function m_native;
};

// A value holding a new native function (and its "prototype" object) on
// owner's heap, so that the player's end frees both with any cycle a script
// made through them. A null owner gives a process-wide function: those of
// the built-in method maps, shared by every player.
as_value native_value(player* owner, native_function native);

} // namespace swfplayer
