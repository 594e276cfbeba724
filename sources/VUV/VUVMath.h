#pragma once
// The cover flow's easing and damping curves and its touch hit test.

namespace vuv {

// from + (to - from) * t / d with t limited to 0 .. d.
float lineal(float t, float duration, float from, float to);
// Quadratic ease-out: full speed at t = 0, at rest at t = duration.
float parabolic(float t, float duration, float from, float to);
// (a - b) / 3 limited to -100 .. 100.
float blendDif(float a, float b);
// True inside triangle ABC, with a tolerance that lets points on or very near
// an edge count as inside.
bool pointInTriangle(float px, float py, float ax, float ay, float bx, float by, float cx, float cy);

} // namespace vuv
