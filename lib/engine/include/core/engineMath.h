#pragma once
// Constants and scalar helpers shared by the engine's maths types.

#include "EngineTypes.h"

#include <cmath>

namespace engine {
namespace core {

// Tolerances of the approximate comparisons (equals, identity tests,
// singular-matrix checks).
constexpr f32 ROUNDING_ERROR_f32 = 0.000001f;
constexpr f64 ROUNDING_ERROR_f64 = 0.00000001;
constexpr s32 ROUNDING_ERROR_S32 = 0;

constexpr f32 PI = 3.14159265359f;
constexpr f64 PI64 = 3.1415926535897932384626433832795028841971693993751;
constexpr f32 RECIPROCAL_PI = 1.0f / PI;
constexpr f32 HALF_PI = PI / 2.0f;

constexpr f32 DEGTORAD = PI / 180.0f;
constexpr f32 RADTODEG = 180.0f / PI;
constexpr f64 DEGTORAD64 = PI64 / 180.0;
constexpr f64 RADTODEG64 = 180.0 / PI64;

template <class T>
constexpr const T& min_(const T& a, const T& b)
{
    return a < b ? a : b;
}

template <class T>
constexpr const T& max_(const T& a, const T& b)
{
    return a < b ? b : a;
}

template <class T>
constexpr const T& clamp(const T& value, const T& low, const T& high)
{
    return min_(max_(value, low), high);
}

template <class T>
constexpr T abs_(const T& a)
{
    return a < T(0) ? -a : a;
}

inline bool equals(f32 a, f32 b, f32 tolerance = ROUNDING_ERROR_f32)
{
    return (a + tolerance >= b) && (a - tolerance <= b);
}

inline bool equals(f64 a, f64 b, f64 tolerance = ROUNDING_ERROR_f64)
{
    return (a + tolerance >= b) && (a - tolerance <= b);
}

inline bool equals(s32 a, s32 b, s32 tolerance = ROUNDING_ERROR_S32)
{
    return (a + tolerance >= b) && (a - tolerance <= b);
}

inline bool iszero(f32 a, f32 tolerance = ROUNDING_ERROR_f32)
{
    return std::fabs(a) <= tolerance;
}

inline bool iszero(f64 a, f64 tolerance = ROUNDING_ERROR_f64)
{
    return std::fabs(a) <= tolerance;
}

inline bool iszero(s32 a, s32 tolerance = ROUNDING_ERROR_S32)
{
    return abs_(a) <= tolerance;
}

// One division; kept as a named helper so hot loops say what they mean and
// a platform with a reciprocal estimate instruction can use it here.
inline f32 reciprocal(f32 value)
{
    return 1.0f / value;
}

inline f64 reciprocal(f64 value)
{
    return 1.0 / value;
}

inline f32 reciprocal_squareroot(f32 value)
{
    return 1.0f / std::sqrt(value);
}

inline f64 reciprocal_squareroot(f64 value)
{
    return 1.0 / std::sqrt(value);
}

// Square root of an integer type computed in float, as vector lengths of
// integer vectors need.
template <class T>
inline T squareroot(T value)
{
    return static_cast<T>(std::sqrt(static_cast<f64>(value)));
}

inline f32 squareroot(f32 value)
{
    return std::sqrt(value);
}

} // namespace core
} // namespace engine
