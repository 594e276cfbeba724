/*
 * Loads a bytecode sequence and walks it once, operation by operation, to prove that each fits.
 */
#include "Game/automat/Instruction.h"

#include "Game/automat/AutomatReader.h"
#include "Game/automat/Bytecode.h"

bool Instruction::Load(AutomatReader& in)
{
    if (!in.ReadBlock(m_code, "instruction code") || !in.ReadBlock(m_extra, "instruction extra block"))
        return false;
    if (!IsWellFormed(m_code.data(), Size()))
        return in.Fail("malformed instruction code");
    return true;
}

bool Instruction::IsWellFormed(const engine::u8* code, int size)
{
    int pos = 0;
    // Each pass advances at least one word, so the walk ends; empty code is well formed. A number
    // push, for instance, takes 4 + 4 bytes.
    while (pos < size) {
        if (size - pos < Bytecode::kWordSize)
            return false;
        const engine::s32 op = Bytecode::ReadWord(code + pos);
        pos += Bytecode::kWordSize;
        const int operands = Bytecode::OperandSize(op, code + pos, size - pos);
        if (operands < 0)
            return false;
        pos += operands;
    }
    return true;
}
