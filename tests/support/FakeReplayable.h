#pragma once
// A replay participant of any slice size for tests. Each recorded slice
// carries a stamp (the number of slices recorded before it) in its first
// four bytes, little-endian, and bytes derived from it after; playback
// records the stamps it reads, so a test sees which frames reached which
// participant.

#include "Game/Replay/IReplayable.h"

#include <string>
#include <vector>

namespace testsupport {

class FakeReplayable : public IReplayable
{
public:
    FakeReplayable(int size, bool everyFrame);

    void UninitReplayable() override { ++uninits; }
    void UpdateRecordReplay(BufferStream& out) const override;
    void EnterPlaybackReplay() override { ++enters; }
    void ExitPlaybackReplay() override { ++exits; }
    void UpdatePlaybackReplay(BufferStream& in) override;
    int CalculateReplaySize() const override { return m_size; }

    // The stamps read back, in order; -1 for a slice whose bytes do not
    // follow from its stamp.
    std::vector<int> reads;
    int enters = 0;
    int exits = 0;
    int uninits = 0;

private:
    int m_size;
    mutable int m_recorded = 0;
};

} // namespace testsupport
