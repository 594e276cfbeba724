/*
 * Writes replay slices that can be checked from their own bytes, and on playback notes each
 * slice's stamp or -1.
 */
#include "support/FakeReplayable.h"

#include "IO/DataStream/BufferStream.h"

namespace testsupport {

namespace {

// Stamp 258 gives 2, 1, 0, 0 and then, at index 4, the low byte of 258 * 31 + 16 * 7 = 8110, which
// is 174.
uint8_t ByteOf(int stamp, int index)
{
    // Not a sliding pattern, so a slice read at the wrong place does not pass.
    return static_cast<uint8_t>(index < 4 ? stamp >> (8 * index) : stamp * 31 + index * index * 7);
}

} // namespace

FakeReplayable::FakeReplayable(int size, bool everyFrame) : m_size(size)
{
    m_participates = everyFrame;
}

void FakeReplayable::UpdateRecordReplay(BufferStream& out) const
{
    const int stamp = m_recorded++;
    std::vector<uint8_t> slice(m_size);
    for (int i = 0; i < m_size; ++i)
        slice[i] = ByteOf(stamp, i);
    out.Write(slice.data(), m_size);
}

void FakeReplayable::UpdatePlaybackReplay(BufferStream& in)
{
    std::vector<uint8_t> slice(m_size);
    const int got = in.Read(slice.data(), m_size);
    int stamp = 0;
    for (int i = 0; i < 4 && i < m_size; ++i)
        stamp |= slice[i] << (8 * i);
    // A short read counts as a mismatch too.
    bool follows = got == m_size;
    for (int i = 0; i < m_size && follows; ++i)
        follows = slice[i] == ByteOf(stamp, i);
    reads.push_back(follows ? stamp : -1);
}

} // namespace testsupport
