/*
 * Picks the point the challenge arrow aims at from an area's checkpoints and target.
 */
#include "Game/World/ChallengeTargets.h"

bool ChallengeTargets::Aim(int area, engine::core::vector3df& point) const
{
    if (area < 0 || area >= kAreas)
        return false;
    const Area& a = m_areas[area];
    // With two checkpoints, indices 0 and 1 give checkpoints and 2 gives the target. The last test
    // bounds the array whatever checkpointCount says.
    const bool checkpointLeft =
        a.checkpointCount > m_currentCheckpoint && m_currentCheckpoint >= 0 && m_currentCheckpoint < kMaxCheckpoints;
    point = checkpointLeft ? a.checkpoints[m_currentCheckpoint] : a.target;
    return true;
}
