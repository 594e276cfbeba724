#pragma once
// Little-endian reads from platform streams, for the constant tables.

#include <cstdint>

class IStreamBase;

class StreamReader
{
public:
    // A 32-bit byte count L and the text, into buf as a zero-terminated text
    // of at most capacity - 1 bytes. True when the whole text fitted and was
    // there; a text too long leaves its remaining bytes in the stream.
    static bool readString(IStreamBase* s, char* buf, unsigned long long capacity);
    // True when all four bytes were there.
    static bool readInt32(IStreamBase* s, int32_t* value);
};
