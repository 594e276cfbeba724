/*
 * Reduces the probe results to two tests; the wall tags count only in IsGrounded, so a wall can
 * still be near ground.
 */
#include "Game/Skate/GroundContact.h"

bool GroundContact::IsGrounded() const
{
    return jumpTimer <= 0.0f && rayFraction0 < contactFraction && groundTag != kWallTagA && groundTag != kWallTagB;
}

bool GroundContact::IsNearGround() const
{
    return jumpTimer <= 0.0f &&
        (rayFraction0 < contactFraction || rayFraction4 < contactFraction || rayFraction5 < contactFraction);
}
