#pragma once
// One bytecode sequence of an automat: a state's entry action or switch value,
// or a transition's condition.

#include "EngineTypes.h"

#include <vector>

class AutomatReader;

class Instruction
{
public:
    // Reads the code and the extra block, and refuses code whose operations
    // run past its end or whose inline strings lack their terminator.
    bool Load(AutomatReader& in);

    // True when `code` is a sequence of whole operations with well-formed
    // operands; the interpreter relies on it.
    static bool IsWellFormed(const engine::u8* code, int size);

    engine::s32 Size() const { return static_cast<engine::s32>(m_code.size()); }
    // Mutable: the interpreter resolves call names in place.
    engine::u8* Code() { return m_code.data(); }

private:
    std::vector<engine::u8> m_code;
    // Follows the code in the file; kept with the instruction, never read.
    std::vector<engine::u8> m_extra;
};
