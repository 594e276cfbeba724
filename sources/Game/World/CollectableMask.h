#pragma once
// The world's slice of every replay frame: one bit per entry of the world's
// collectable list (at most 64), set when that collectable is collected in
// the current area. Bit i is bit i mod 8 of byte i / 8, least significant
// bit first, so the 8 bytes read the same on every host.

#include <cstdint>

class BufferStream;

class CollectableMask
{
public:
    static constexpr int ENTRY_COUNT = 64;
    static constexpr int BYTE_SIZE = ENTRY_COUNT / 8;

    // Entries outside 0 to 63 read as not collected and are never set.
    bool IsSet(int entry) const;
    void Set(int entry, bool collected);
    void Clear();

    // Writes the 8 bytes.
    void Write(BufferStream& out) const;
    // Reads 8 bytes; false, with the mask cleared, when fewer remain.
    bool Read(BufferStream& in);

private:
    uint8_t m_bytes[BYTE_SIZE] = {};
};
