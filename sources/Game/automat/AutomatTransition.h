#pragma once

#include "Game/automat/Instruction.h"

class AutomatState;

// A transition of a state, tested in order: it fires when its condition's
// result is non-zero (or, out of a switch, equals the switch value).
struct AutomatTransition
{
    AutomatState* m_target = nullptr;
    Instruction m_condition;
};
