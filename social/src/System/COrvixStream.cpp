/*
 * Builds the typed readers and writers on two helpers that assemble or split an integer byte by
 * byte, so the result does not depend on the processor's byte order. Each public method only picks
 * a width, an order and, for reads, a cast that settles the sign.
 */
#include "System/COrvixStream.h"

#include <cstdint>

namespace orvix {

unsigned COrvixStream::ReadUnsigned(int size, bool bigEndian)
{
    uint8_t bytes[4];
    // The 0 of a short read looks like a stored zero, and the position is not put back.
    if (Read(bytes, size) != size)
        return 0;
    unsigned value = 0;
    // i counts from the least significant byte: the bytes 12 34 (hex) give 0x3412 little-endian
    // and 0x1234 big-endian.
    for (int i = 0; i < size; ++i)
        value |= static_cast<unsigned>(bytes[bigEndian ? size - 1 - i : i]) << (8 * i);
    return value;
}

int COrvixStream::WriteUnsigned(unsigned value, int size, bool bigEndian)
{
    uint8_t bytes[4];
    for (int i = 0; i < size; ++i)
        bytes[bigEndian ? size - 1 - i : i] = static_cast<uint8_t>(value >> (8 * i));
    return Write(bytes, size);
}

int COrvixStream::ReadByte()
{
    // The narrowing cast brings the sign: 0xFF gives -1 here, 255 in ReadUByte.
    return static_cast<int8_t>(ReadUnsigned(1, false));
}

int COrvixStream::ReadUByte()
{
    return static_cast<int>(ReadUnsigned(1, false));
}

int COrvixStream::ReadShortLE()
{
    return static_cast<int16_t>(ReadUnsigned(2, false));
}

int COrvixStream::ReadUShortLE()
{
    return static_cast<int>(ReadUnsigned(2, false));
}

int COrvixStream::ReadIntLE()
{
    return static_cast<int32_t>(ReadUnsigned(4, false));
}

int COrvixStream::ReadUIntLE()
{
    // Values from 0x80000000 up come out negative; cast the result to unsigned to get them back.
    return static_cast<int32_t>(ReadUnsigned(4, false));
}

int COrvixStream::ReadShortBE()
{
    return static_cast<int16_t>(ReadUnsigned(2, true));
}

int COrvixStream::ReadUShortBE()
{
    return static_cast<int>(ReadUnsigned(2, true));
}

int COrvixStream::ReadIntBE()
{
    return static_cast<int32_t>(ReadUnsigned(4, true));
}

int COrvixStream::ReadUIntBE()
{
    return static_cast<int32_t>(ReadUnsigned(4, true));
}

int COrvixStream::WriteByte(int value)
{
    return WriteUnsigned(static_cast<unsigned>(value), 1, false);
}

int COrvixStream::WriteShortLE(int value)
{
    return WriteUnsigned(static_cast<unsigned>(value), 2, false);
}

int COrvixStream::WriteIntLE(int value)
{
    return WriteUnsigned(static_cast<unsigned>(value), 4, false);
}

int COrvixStream::WriteShortBE(int value)
{
    return WriteUnsigned(static_cast<unsigned>(value), 2, true);
}

int COrvixStream::WriteIntBE(int value)
{
    return WriteUnsigned(static_cast<unsigned>(value), 4, true);
}

} // namespace orvix
