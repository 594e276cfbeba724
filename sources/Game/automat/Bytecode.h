#pragma once
// Operation numbers of the automat bytecode and the little-endian word access
// shared by the loader's check, the interpreter and the tools that write code.

#include "EngineTypes.h"

#include <cstring>

namespace Bytecode {

enum Op : engine::s32
{
    kAdd = 0,
    kSub = 1,
    kMul = 2,
    kDiv = 3,
    kMod = 4,
    kNot = 5,
    kAnd = 6,
    kOr = 7,
    kBitAnd = 8,
    kBitOr = 9,
    kBitXor = 10,
    kToNumber = 11,
    kNeg = 12,
    kEqual = 20,
    kNotEqual = 21,
    kLess = 22,
    kGreater = 23,
    kLessEqual = 24,
    kGreaterEqual = 25,
    kCallByName = 30,
    kCallByIndex = 31,
    kPushNumber = 40,
    kPushString = 50,
    kPushArgName = 60,
};

constexpr int kWordSize = 4;

// Bytes of a call's operands before its name: slot or index, argument count,
// name length.
constexpr int kCallHeaderSize = 3 * kWordSize;

inline engine::s32 ReadWord(const engine::u8* at)
{
    engine::s32 word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

inline void WriteWord(engine::u8* at, engine::s32 word)
{
    std::memcpy(at, &word, sizeof word);
}

// Length of the inline operands that follow operation `op` whose operands
// start at `operands`, with `available` bytes left in the code; -1 when they
// do not fit or a string lacks its terminator.
int OperandSize(engine::s32 op, const engine::u8* operands, int available);

} // namespace Bytecode
