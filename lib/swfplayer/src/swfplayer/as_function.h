#pragma once

#include "swfplayer/as_object.h"

namespace swfplayer {

struct fn_call;

// Base of every callable value; a call always goes through operator().
class as_function : public as_object
{
public:
    explicit as_function(player* owner) : as_object(owner) { }

    bool is(int class_code) const override { return class_code == AS_FUNCTION || as_object::is(class_code); }
    // "<function 0x...>" in one shared buffer that the next call overwrites.
    const char* to_string() override;
    const char* _typeof() override { return "function"; }

    virtual void operator()(const fn_call& fn) = 0;
};

} // namespace swfplayer
