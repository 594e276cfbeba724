#pragma once
// The first 14932 bytes of "replay.sav": the ring's shape, which frames it
// holds, the upload window, the time of every frame, the rider's
// configuration and the game mode. Stored little-endian, field by field, so
// the file is the same on every host.
//
//   0 block size (F x K)   4 frame size F   8 blocks B   12 frames per block K
//  16 first stored frame  20 last stored frame  24 stored frames
//  28 upload window start  32 upload window end
//  36 3600 frame times (float seconds)  14436 configuration (492 bytes)
//  14928 game mode

#include "Data/Settings/SkaterConfiguration.h"

#include <cstdint>

class ReplayHeader
{
public:
    static constexpr int MAX_FRAMES = 3600;
    static constexpr int SIZE = 14932;
    static constexpr int BLOCK_CAPACITY = 32768;

    // All zero but the configuration, an empty record ("0.0.1").
    ReplayHeader();

    // Zeroes every field but the configuration and the game mode.
    void ClearRing();
    // Shapes the ring for frames of `frameSize` bytes (1 to 32768).
    void SetFrameSize(int frameSize);

    void Write(uint8_t (&bytes)[SIZE]) const;
    void Read(const uint8_t (&bytes)[SIZE]);
    // Null when the header describes a ring the recorder could have written
    // (any frame count, none included); otherwise what is wrong with it.
    const char* ProblemWithRing() const;
    // Null when playback can walk the ring with frames of `frameSize` bytes:
    // a sound ring of that frame size holding at least one frame.
    const char* ProblemForPlayback(int frameSize) const;

    int RingSize() const { return m_framesPerBlock * m_blockCount; }

    int32_t m_blockSize = 0;
    int32_t m_frameSize = 0;
    int32_t m_blockCount = 0;
    int32_t m_framesPerBlock = 0;
    int32_t m_firstFrame = 0;
    int32_t m_lastFrame = 0;
    int32_t m_storedFrames = 0;
    int32_t m_windowStart = 0;
    int32_t m_windowEnd = 0;
    float m_frameTimes[MAX_FRAMES] = {};
    uint8_t m_configuration[SkaterConfiguration::IMAGE_SIZE] = {};
    int32_t m_gameMode = 0;
};
