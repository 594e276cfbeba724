/*
 * Reads one state from the automat file in the file's order: name, kind, instructions, then
 * transitions with their conditions. Transition targets are stored as indices and turned into
 * pointers to sibling states while reading. A failure stops at once and leaves the state partly
 * filled.
 */
#include "Game/automat/AutomatState.h"

#include "Game/automat/AutomatData.h"
#include "Game/automat/AutomatReader.h"

#include <strings.h>

namespace {

// Smallest records the file can hold: an instruction is two lengths; a
// transition adds its target index.
constexpr int kMinInstructionSize = 8;
constexpr int kMinTransitionSize = 4 + kMinInstructionSize;

} // namespace

bool AutomatState::IsNamed(const char* name) const
{
    return strcasecmp(Name(), name) == 0;
}

bool AutomatState::Load(AutomatData& automat, AutomatReader& in)
{
    m_automatId = automat.m_id;
    engine::s32 kind;
    engine::s32 count;
    if (!in.ReadString(m_name, "state name without terminator") || !in.ReadInt(kind))
        return false;
    // Any other kind number is accepted and gives an ordinary state with both flags clear.
    m_isJunction = kind == kJunctionKind;
    m_isSwitch = kind == kSwitchKind;

    if (!in.ReadCount(count, kMinInstructionSize, "instruction count out of range"))
        return false;
    m_instructions.resize(static_cast<size_t>(count));
    for (Instruction& instruction : m_instructions) {
        if (!instruction.Load(in))
            return false;
    }

    if (!in.ReadCount(count, kMinTransitionSize, "transition count out of range"))
        return false;
    m_transitions.resize(static_cast<size_t>(count));
    for (AutomatTransition& transition : m_transitions) {
        engine::s32 target;
        if (!in.ReadInt(target))
            return false;
        // Points into the automat's state vector, which already has its full size, so a target not
        // yet read is valid. Resizing that vector later would break these pointers.
        transition.m_target = automat.StateAt(target);
        // With 5 states, targets 0 to 4 pass; -1 and 5 are refused.
        if (!transition.m_target)
            return in.Fail("transition target outside the state list");
        if (!transition.m_condition.Load(in))
            return false;
    }
    return true;
}
