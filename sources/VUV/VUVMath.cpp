/*
 * Stateless helpers: two curves that move a value over a duration, a limited difference and a hit
 * test that compares areas.
 */
#include "VUV/VUVMath.h"

#include <algorithm>
#include <cmath>

namespace vuv {

namespace {

// Half the absolute cross product of U - W and V - W.
float area(float ux, float uy, float vx, float vy, float wx, float wy)
{
    return std::fabs((ux - wx) * (vy - wy) - (uy - wy) * (vx - wx)) / 2.0f;
}

} // namespace

float lineal(float t, float duration, float from, float to)
{
    // The duration must be above 0, as the next line divides by it.
    t = std::clamp(t, 0.0f, duration);
    return from + (to - from) * t / duration;
}

float parabolic(float t, float duration, float from, float to)
{
    t = std::max(t, 0.0f);
    if (t >= duration)
        return to;
    // Halfway through the duration this gives 0.5 * 1.5 = 0.75 of the distance.
    return from + (to - from) * t * (2.0f * duration - t) / (duration * duration);
}

float blendDif(float a, float b)
{
    const float x = (a - b) / 3.0f;
    if (x < -100.0f)
        return -100.0f;
    if (x >= 100.0f)
        return 100.0f;
    return x;
}

bool pointInTriangle(float px, float py, float ax, float ay, float bx, float by, float cx, float cy)
{
    const float parts = area(px, py, ax, ay, bx, by) + area(px, py, bx, by, cx, cy) + area(px, py, ax, ay, cx, cy);
    // The three parts add up to the whole triangle for a point inside and to more outside; an
    // excess below 0.1 still passes.
    return 10.0f * parts - 10.0f * area(ax, ay, bx, by, cx, cy) < 1.0f;
}

} // namespace vuv
