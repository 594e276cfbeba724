#pragma once
// What the skater's ground probes found, as every grounded test reads it: the
// jump timer (positive while a jump still rises), the hit fractions of the
// three downward rays under the board (ray 0 under its middle, rays 4 and 5
// under its front and back), the fraction below which ray 0 touches the
// ground, and the first surface tag of the ground object.

struct GroundContact
{
    // The ground object has no property record or no tag.
    static constexpr int kNoTag = -1;
    // Surface tags of walls: standing on one is not being grounded.
    static constexpr int kWallTagA = 20;
    static constexpr int kWallTagB = 21;

    float jumpTimer = -1.0f;
    float rayFraction0 = 1.0f;
    float rayFraction4 = 1.0f;
    float rayFraction5 = 1.0f;
    float contactFraction = 0.095f;
    int groundTag = kNoTag;

    // No jump rising, ray 0 touching, and the ground not a wall.
    bool IsGrounded() const;
    // No jump rising, and one of the three rays touching.
    bool IsNearGround() const;
    bool IsAirborne() const { return !IsNearGround(); }
};
