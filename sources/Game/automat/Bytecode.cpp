#include "Game/automat/Bytecode.h"

namespace Bytecode {
namespace {

// A length-prefixed string at `at`: its total size, or -1 when the length is
// not positive, runs past `available` or the last byte is not a terminator.
int StringSize(const engine::u8* at, int available)
{
    if (available < kWordSize)
        return -1;
    const engine::s32 length = ReadWord(at);
    if (length <= 0 || length > available - kWordSize)
        return -1;
    if (at[kWordSize + length - 1] != 0)
        return -1;
    return kWordSize + length;
}

} // namespace

int OperandSize(engine::s32 op, const engine::u8* operands, int available)
{
    switch (op) {
    case kCallByName:
    case kCallByIndex: {
        if (available < kCallHeaderSize)
            return -1;
        const int name = StringSize(operands + 2 * kWordSize, available - 2 * kWordSize);
        return name < 0 ? -1 : 2 * kWordSize + name;
    }
    case kPushNumber:
        return available < kWordSize ? -1 : kWordSize;
    case kPushString:
    case kPushArgName:
        return StringSize(operands, available);
    default:
        return 0;
    }
}

} // namespace Bytecode
