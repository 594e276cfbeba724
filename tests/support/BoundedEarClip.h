#pragma once
// The player's triangulator with the bound on its bridges' searches set by
// the caller instead of its own: lifted, it gives the triangles of the rules
// on shapes whose searches would reach the bound; lowered, small shapes
// bridge past it as hostile ones do.

#include <vector>

namespace testsupport {

class BoundedEarClip
{
public:
    // Edge tests a vertex and bit of the vertex count that no search needs.
    static constexpr int kLifted = 1 << 30;

    // Triangulates closed outlines of x, y pairs as the player does, 6 floats
    // a triangle, with tests_per_vertex_bit for the bound.
    static std::vector<float> triangulate(const std::vector<std::vector<float>>& paths, int tests_per_vertex_bit);
};

} // namespace testsupport
