/*
 * Keeps a state's name, kind, instructions and transitions, all filled by one Load call.
 * Transitions point at other states of the same automat, so a state is usable only while that
 * automat lives.
 */
#pragma once
// One state of a loaded automat.

#include "Game/automat/AutomatTransition.h"
#include "Game/automat/Instruction.h"
#include "EngineTypes.h"

#include <vector>

class AutomatData;
class AutomatReader;

class AutomatState
{
public:
    enum Kind : engine::s32
    {
        kJunctionKind = 1,
        kSwitchKind = 2,
    };

    bool Load(AutomatData& automat, AutomatReader& in);

    // Terminated text only after a successful read of the name; before that the vector is empty.
    const char* Name() const { return m_name.data(); }
    bool IsJunction() const { return m_isJunction != 0; }
    bool IsSwitch() const { return m_isSwitch != 0; }
    // Junctions and switches are passed through, never rested in.
    bool IsTransient() const { return IsJunction() || IsSwitch(); }
    bool IsNamed(const char* name) const;

    engine::s32 m_automatId = -1;
    std::vector<char> m_name;
    engine::u8 m_isJunction = 0;
    engine::u8 m_isSwitch = 0;
    std::vector<Instruction> m_instructions;
    std::vector<AutomatTransition> m_transitions;
};
