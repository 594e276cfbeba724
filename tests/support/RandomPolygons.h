#pragma once
// Random simple polygons with holes, and outlines of long thin ears, for
// triangulator tests and benchmarks.

#include <cstdint>
#include <vector>

namespace testsupport {

// Outlines as x, y pairs: first a counterclockwise star-shaped outline of
// outer_points vertices around the origin (radius up to 10000), then holes
// star-shaped outlines wound clockwise, each of about hole_points vertices,
// in disjoint cells well inside the outline. The same seed gives the same
// polygon.
std::vector<std::vector<float>> randomPolygonWithHoles(uint32_t seed, int outer_points, int holes, int hole_points);

// A counterclockwise star of n deep spikes: points alternate between radii
// 2000 and 10000, so every edge is long; with a clockwise round hole of 64
// points, radius 1000, in its middle when hole. Turned by degrees about the
// origin.
std::vector<std::vector<float>> spikedPolygon(int n, bool hole, float degrees);

// A comb of n points, 20000 wide and high: a straight bottom edge under deep
// teeth, so every tooth edge spans most of the height; with a clockwise
// round hole of 64 points in the band under the teeth when hole. Turned by
// degrees about the origin.
std::vector<std::vector<float>> combPolygon(int n, bool hole, float degrees);

// A counterclockwise box 100000 wide whose bottom edge is a comb of `teeth`
// points, under a stack of clockwise holes: long thin shelves across the
// box, and between each two of them a small triangle further right (pockets
// of them), whose leftmost vertex sees neither the teeth nor anything else
// left of it but the shelves' left ends and a spike up from the shelf
// below, which ends in a point just under the pocket's leftward ray or, by
// turns, in a flat top on the ray with a small dart further right whose
// point touches the ray: a hostile case for bridges that go to the nearest
// vertex on the left that a hole sees.
std::vector<std::vector<float>> shelvedComb(int teeth, int pockets);

// A counterclockwise box 100000 wide crossed by `slits` clockwise holes, thin
// slits 8 high, one every 20 units up, whose left ends are spread at random
// over 1000..41000 and right ends over 60000..99000: an ordinary shape whose
// bridges to the nearest vertex on the left that a hole sees test more
// candidates the more slits there are, each refused by an edge or two. The
// same seed gives the same slits.
std::vector<std::vector<float>> staggeredSlits(uint32_t seed, int slits);

// The area enclosed: the outline's minus the holes'.
double polygonArea(const std::vector<std::vector<float>>& paths);

} // namespace testsupport
