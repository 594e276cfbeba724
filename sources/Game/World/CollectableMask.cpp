/*
 * Packs collected flags into bytes, one bit per entry, and moves the whole array to and from a
 * replay stream unchanged.
 */
#include "Game/World/CollectableMask.h"

#include "IO/DataStream/BufferStream.h"

#include <cstring>

bool CollectableMask::IsSet(int entry) const
{
    if (entry < 0 || entry >= ENTRY_COUNT)
        return false;
    return (m_bytes[entry / 8] >> (entry % 8)) & 1;
}

void CollectableMask::Set(int entry, bool collected)
{
    if (entry < 0 || entry >= ENTRY_COUNT)
        return;
    // Entry 13 lies in byte 1 with bit 0x20; clearing it keeps the mask 0xDF, so the other seven
    // entries of that byte survive.
    const uint8_t bit = static_cast<uint8_t>(1u << (entry % 8));
    if (collected)
        m_bytes[entry / 8] |= bit;
    else
        m_bytes[entry / 8] &= static_cast<uint8_t>(~bit);
}

void CollectableMask::Clear()
{
    std::memset(m_bytes, 0, sizeof m_bytes);
}

void CollectableMask::Write(BufferStream& out) const
{
    out.Write(m_bytes, BYTE_SIZE);
}

bool CollectableMask::Read(BufferStream& in)
{
    // All the bytes are obtained before any is copied, so a short stream never leaves a
    // half-updated mask.
    const uint8_t* bytes = in.GetBytes(BYTE_SIZE);
    if (!bytes) {
        Clear();
        return false;
    }
    std::memcpy(m_bytes, bytes, BYTE_SIZE);
    return true;
}
