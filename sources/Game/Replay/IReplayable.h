#pragma once
// An object whose state is recorded into every replay frame as a slice of
// fixed size, and applied again from it during playback.
//
// A participant with the participation flag takes part in every frame that
// playback passes over, and is left out when a frame is merely applied
// again: it suits slices of one-shot events (sound commands). One without
// the flag reads only the frame playback lands on. The slice size must not
// change while the participant is registered; unregister it before
// destroying it.

class BufferStream;

class IReplayable
{
public:
    virtual ~IReplayable() = default;

    // Works the slice size out once.
    virtual void InitReplayable();
    virtual void UninitReplayable() { }
    // Writes exactly one slice.
    virtual void UpdateRecordReplay(BufferStream& out) const = 0;
    virtual void EnterPlaybackReplay() { }
    virtual void ExitPlaybackReplay() { }
    // Reads exactly one slice and applies it.
    virtual void UpdatePlaybackReplay(BufferStream& in) = 0;
    virtual int CalculateReplaySize() const = 0;

    // The slice size in bytes, worked out on first use.
    int GetReplaySize();
    bool TakesPartInEveryFrame() const { return m_participates; }

protected:
    int m_replaySize = -1;
    bool m_participates = false;
};
