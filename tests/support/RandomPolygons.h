#pragma once
// Random simple polygons with holes for triangulator tests and benchmarks.

#include <cstdint>
#include <vector>

namespace testsupport {

// Outlines as x, y pairs: first a counterclockwise star-shaped outline of
// outer_points vertices around the origin (radius up to 10000), then holes
// star-shaped outlines wound clockwise, each of about hole_points vertices,
// in disjoint cells well inside the outline. The same seed gives the same
// polygon.
std::vector<std::vector<float>> randomPolygonWithHoles(uint32_t seed, int outer_points, int holes, int hole_points);

// The area enclosed: the outline's minus the holes'.
double polygonArea(const std::vector<std::vector<float>>& paths);

} // namespace testsupport
