#pragma once
// The loop the script benchmarks measure actions in: register 0 counts the
// turns, each turn runs the body and the 6 actions of the count.

#include "packkit/ActionAssembler.h"

namespace benchsupport {

// A loop of about total_actions actions; actions receives the exact count.
inline packkit::ActionAssembler counted_loop(const packkit::ActionAssembler& body, int body_actions, int total_actions,
                                             int* actions)
{
    using A = packkit::ActionAssembler;
    const int turns = total_actions / (body_actions + 6);
    *actions = 3 + turns * (body_actions + 6);
    A code;
    code.pushInt(0).storeRegister(0).pop().label("top");
    code.raw(body.bytes());
    code.pushRegister(0).action(A::INCREMENT).storeRegister(0).pushInt(turns).action(A::LESS).ifTrue("top").end();
    return code;
}

} // namespace benchsupport
