#pragma once
// An NPC effect for the skater's tests: the clips asked of it are written to
// a log as "name once|loop blend speed" instead of played. Its model files
// are read from the working folder (the skater rig writes models of one
// empty node; where they are absent it stays an empty node, logged at
// construction); make it after the scene manager.

#include "Game/NPC/NPCFX.h"

#include <string>
#include <vector>

namespace testsupport {

class RecordingNpc : public NPCFX
{
public:
    explicit RecordingNpc(std::vector<std::string>& clips) : m_clips(clips) { }

    // The NPC's number, as the skater's challenge texts read it (0 at first).
    void SetNumber(int number) { m_id = number; }

    void SetAnim(const char* clip, bool loop, int blendMs, float speed) override
    {
        m_clips.push_back(std::string(clip) + (loop ? " loop " : " once ") + std::to_string(blendMs) + " " +
                          std::to_string(speed));
    }

private:
    std::vector<std::string>& m_clips;
};

} // namespace testsupport
