#pragma once
// Where the challenge arrow points: per area a target point and up to three
// checkpoints on the way to it, and the index of the checkpoint the player
// heads for. The career code fills it; the skater only reads it.

#include "core/vector3d.h"

class ChallengeTargets
{
public:
    static constexpr int kAreas = 12;
    static constexpr int kMaxCheckpoints = 3;

    struct Area
    {
        engine::core::vector3df target{ 0.0f, 0.0f, 0.0f };
        int checkpointCount = 0;
        engine::core::vector3df checkpoints[kMaxCheckpoints];
    };

    // The current checkpoint of `area` while one is left, else its target;
    // false for an area outside the table.
    bool Aim(int area, engine::core::vector3df& point) const;

    Area m_areas[kAreas];
    int m_currentCheckpoint = 0;
};
