/*
 * Converts the replay header to and from its file bytes and judges whether the ring it describes
 * can be used. SetFrameSize derives the ring's shape from a frame size, and the two Problem
 * methods check the same relations on a header that came from a file. Read stores whatever it
 * finds, so a check has to follow before the ring size or a frame index is used.
 */
#include "Game/Replay/ReplayHeader.h"

#include <cassert>
#include <cmath>
#include <cstring>

namespace {

// Nine 4-byte fields take 36 bytes and the times 14400, so the configuration starts at 14436 and
// the game mode at 14436 + 492 = 14928.
constexpr int kConfigurationOffset = 36 + 4 * ReplayHeader::MAX_FRAMES;
constexpr int kGameModeOffset = kConfigurationOffset + SkaterConfiguration::IMAGE_SIZE;
static_assert(kGameModeOffset + 4 == ReplayHeader::SIZE);

void Put(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Get(const uint8_t* at)
{
    // The top byte is widened to unsigned before the shift, because a value of 128 or more would
    // reach the sign bit of an int.
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

bool InRing(int32_t frame, int ringSize)
{
    return frame >= 0 && frame < ringSize;
}

} // namespace

ReplayHeader::ReplayHeader()
{
    SkaterConfiguration().ToImage(m_configuration);
}

void ReplayHeader::ClearRing()
{
    m_blockSize = m_frameSize = m_blockCount = m_framesPerBlock = 0;
    m_firstFrame = m_lastFrame = m_storedFrames = 0;
    m_windowStart = m_windowEnd = 0;
    std::memset(m_frameTimes, 0, sizeof m_frameTimes);
}

// Both divisions round down, so a frame never straddles two blocks. Frames of 1000 bytes give 32
// per block, blocks of 32000 bytes and 3600 / 32 = 112 blocks, a ring of 3584 frames.
void ReplayHeader::SetFrameSize(int frameSize)
{
    assert(frameSize > 0 && frameSize <= BLOCK_CAPACITY && "a frame fits a block");
    m_frameSize = frameSize;
    m_framesPerBlock = BLOCK_CAPACITY / frameSize;
    m_blockSize = frameSize * m_framesPerBlock;
    m_blockCount = MAX_FRAMES / m_framesPerBlock;
}

void ReplayHeader::Write(uint8_t (&bytes)[SIZE]) const
{
    // The order of this list is the file layout, and Read must list the fields in the same order.
    const int32_t fields[] = { m_blockSize, m_frameSize,    m_blockCount,  m_framesPerBlock, m_firstFrame,
                               m_lastFrame, m_storedFrames, m_windowStart, m_windowEnd };
    uint8_t* at = bytes;
    for (int32_t field : fields) {
        Put(at, static_cast<uint32_t>(field));
        at += 4;
    }
    for (float time : m_frameTimes) {
        uint32_t bits;
        std::memcpy(&bits, &time, 4);
        Put(at, bits);
        at += 4;
    }
    std::memcpy(at, m_configuration, sizeof m_configuration);
    Put(bytes + kGameModeOffset, static_cast<uint32_t>(m_gameMode));
}

void ReplayHeader::Read(const uint8_t (&bytes)[SIZE])
{
    int32_t* const fields[] = { &m_blockSize, &m_frameSize,    &m_blockCount,  &m_framesPerBlock, &m_firstFrame,
                                &m_lastFrame, &m_storedFrames, &m_windowStart, &m_windowEnd };
    const uint8_t* at = bytes;
    for (int32_t* field : fields) {
        *field = static_cast<int32_t>(Get(at));
        at += 4;
    }
    for (float& time : m_frameTimes) {
        const uint32_t bits = Get(at);
        std::memcpy(&time, &bits, 4);
        at += 4;
    }
    std::memcpy(m_configuration, at, sizeof m_configuration);
    m_gameMode = static_cast<int32_t>(Get(bytes + kGameModeOffset));
}

const char* ReplayHeader::ProblemWithRing() const
{
    // The tests run in an order that protects the later ones: a positive frame size makes the
    // division valid, and a block count within its limit keeps the ring between 1 and MAX_FRAMES,
    // so the modulo and the loop over the times stay in range.
    if (m_frameSize <= 0 || m_frameSize > BLOCK_CAPACITY || m_framesPerBlock != BLOCK_CAPACITY / m_frameSize)
        return "its frame size or frames per block are out of range";
    if (m_blockSize != m_frameSize * m_framesPerBlock)
        return "its block size is not frame size times frames per block";
    if (m_blockCount <= 0 || m_blockCount > MAX_FRAMES / m_framesPerBlock)
        return "its block count is out of range";
    const int ring = RingSize();
    if (m_storedFrames < 0 || m_storedFrames > ring)
        return "its stored frame count is out of range";
    if (!InRing(m_firstFrame, ring) || !InRing(m_lastFrame, ring) || !InRing(m_windowStart, ring) ||
        !InRing(m_windowEnd, ring))
        return "a frame index lies outside the ring";
    // In a ring of 3584, first frame 3580 with 10 stored frames must end at (3580 + 9) % 3584 = 5.
    if (m_storedFrames > 0 && (m_firstFrame + m_storedFrames - 1) % ring != m_lastFrame)
        return "its first and last frames do not span the stored frames";
    for (int frame = 0; frame < ring; ++frame) {
        if (!std::isfinite(m_frameTimes[frame]))
            return "a frame time is not a number";
    }
    return nullptr;
}

const char* ReplayHeader::ProblemForPlayback(int frameSize) const
{
    if (m_frameSize != frameSize)
        return "its frame size differs from the participants'";
    if (const char* problem = ProblemWithRing())
        return problem;
    if (m_storedFrames == 0)
        return "it holds no frame";
    return nullptr;
}
