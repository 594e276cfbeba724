#pragma once
// The loop the script benchmarks measure actions in: register 0 counts the
// turns, each turn runs the body and the 6 actions of the count; and the
// arithmetic turn their figures compare with.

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

// r1 = r1 * 2 - r1 + 3 / 3: 11 actions of arithmetic and registers only.
inline packkit::ActionAssembler arithmetic_turn()
{
    using A = packkit::ActionAssembler;
    return A()
        .pushRegister(1)
        .pushInt(2)
        .action(A::MULTIPLY)
        .pushRegister(1)
        .action(A::SUBTRACT)
        .pushInt(3)
        .pushInt(3)
        .action(A::DIVIDE)
        .action(A::ADD)
        .storeRegister(1)
        .pop();
}
constexpr int ARITHMETIC_TURN_ACTIONS = 11;

} // namespace benchsupport
