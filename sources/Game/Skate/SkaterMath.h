#pragma once
// Small vector helpers of the skater's air and landing code, safe on the
// degenerate vectors a level can produce: a zero vector stays zero instead
// of becoming NaN.

#include "core/engineMath.h"

#include <LinearMath/btVector3.h>

#include <algorithm>
#include <cmath>

namespace SkaterMath {

inline const btVector3 kUp(0.0f, 0.0f, 1.0f);
constexpr float kTwoPi = 2.0f * engine::core::PI;
constexpr float kRadToDeg = 57.295776f; // degrees per radian
// Pulls each step's displacement down by kGravity x dt x dt.
constexpr float kGravity = 920.0f; // units/s^2
// The share of gravity that the hang after an apex takes back, a fraction
// 0..1.
constexpr float kHang = 0.3f;
// A vector shorter than this has no direction.
constexpr float kNoLength = 1e-6f; // units

// The lift of one step of dt in the hang after an apex, given gravity's
// displacement g of that step; the step's time comes off hang. The movement
// and its landing prediction both hang through here, so they fly alike.
inline float HangLift(float& hang, float dt, float g)
{
    const float lift = kHang * g * std::min(hang / dt, 1.0f);
    hang = std::max(hang - dt, 0.0f);
    return lift;
}

inline float ClampedAcos(float cosine)
{
    return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}

inline btVector3 Horizontal(const btVector3& v)
{
    return btVector3(v.x(), v.y(), 0.0f);
}

inline btVector3 UnitOrZero(const btVector3& v)
{
    const float length = v.length();
    return length > kNoLength ? v / length : btVector3(0.0f, 0.0f, 0.0f);
}

// The angle between two vectors; 0 when either has no direction.
inline float AngleBetween(const btVector3& a, const btVector3& b)
{
    const btVector3 ua = UnitOrZero(a), ub = UnitOrZero(b);
    return ua.isZero() || ub.isZero() ? 0.0f : ClampedAcos(ua.dot(ub));
}

} // namespace SkaterMath
