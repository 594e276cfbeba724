// Triangle against triangle, the clip the mask code makes: the intersection
// must cover what a convex clip computes, in at most one strip, within the
// arena.

#include "ClipperTestSupport.h"

#include "swfplayer/gpc.h"
#include "swfplayer/gpc_nodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace cliptest;
using swfplayer::GPC_INT;

namespace {

// Checks one pair both ways round; returns the larger arena offset.
int expectIntersectionLikeConvexClip(const std::vector<float>& a, const std::vector<float>& b, const std::string& what)
{
    int most = 0;
    for (int order = 0; order < 2; order++) {
        Polygon subject({ order ? b : a });
        Polygon window({ order ? a : b });
        const swfplayer::gpc_tristrip result = clip(GPC_INT, subject, window);
        // Read straight after the clip, because the next clip resets the arena and the offset with
        // it.
        most = std::max(most, swfplayer::s_gpc_stack_offset);
        // Intersection is symmetric, so the same expected area serves both orders.
        const double expected = convexIntersectionArea(a, b);
        const double scale = std::max(triangleArea(a), triangleArea(b));
        // The tolerance is a thousandth of the expected area, with a floor of a millionth of the
        // larger triangle so that empty results can pass. With triangles of 5000 and no overlap it
        // is 0.005; with an overlap of 1250 it is 1.25. Two zero-area triangles leave no tolerance
        // at all.
        EXPECT_NEAR(stripArea(result), expected, 1e-3 * std::max(expected, 1e-3 * scale)) << what << " order " << order;
        // Two triangles meet in a convex shape, which a single strip can cover.
        EXPECT_LE(result.num_strips, 1) << what;
        EXPECT_EQ(result.num_strips == 0, result.strips == nullptr) << what;
        EXPECT_TRUE(insideJointBox(result, subject, window)) << what;
    }
    return most;
}

std::string describe(const std::vector<float>& a, const std::vector<float>& b)
{
    // Gives the six coordinates of both triangles in a failure message, so that a random pair can
    // be copied into the table below.
    std::string text;
    for (const std::vector<float>* t : { &a, &b }) {
        text += "(";
        for (float v : *t)
            text += std::to_string(v) + " ";
        text += ") ";
    }
    return text;
}

TEST(TrianglePairs, RandomPairsCoverTheirConvexIntersectionInOneStrip)
{
    // The fixed seed repeats the same pairs on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(20261212);
    std::uniform_real_distribution<float> coordinate(0, 2000);
    int most = 0;
    for (int i = 0; i < 10000; i++) {
        std::vector<float> a(6), b(6);
        for (float& v : a)
            v = coordinate(rng);
        for (float& v : b)
            v = coordinate(rng);
        most = std::max(most, expectIntersectionLikeConvexClip(a, b, describe(a, b)));
        // Stops at the first bad pair; otherwise one fault could print thousands of failures.
        if (HasFailure())
            break;
    }
    // The largest offset left by any of the clips, in either order, must stay below the capacity.
    EXPECT_LT(most, swfplayer::GPC_STACK_CAPACITY);
}

TEST(TrianglePairs, SnappedPairsWithSharedVerticesAndEdgesCoverTheirIntersection)
{
    // Coordinates on a coarse grid make shared vertices, coincident and
    // collinear edges, horizontal edges and zero-area triangles common.
    std::mt19937 rng(7);
    // Five values per axis, scaled to 0, 20, 40, 60 and 80, leave 25 possible points for six
    // vertices.
    std::uniform_int_distribution<int> coordinate(0, 4);
    int most = 0;
    for (int i = 0; i < 10000; i++) {
        std::vector<float> a(6), b(6);
        for (float& v : a)
            v = 20.0f * coordinate(rng);
        for (float& v : b)
            v = 20.0f * coordinate(rng);
        most = std::max(most, expectIntersectionLikeConvexClip(a, b, describe(a, b)));
        if (HasFailure())
            break;
    }
    EXPECT_LT(most, swfplayer::GPC_STACK_CAPACITY);
}

TEST(TrianglePairs, TableOfSpecialPairs)
{
    struct Case
    {
        const char* what;
        std::vector<float> a, b;
    };
    // The expected areas are not listed, since the convex clip computes them. For the coincident
    // partial edge the overlap is the triangle (50, 0), (100, 0), (50, 50), area 1250; the pairs
    // that just touch give 0. In the last row a width of 6e38 exceeds the range of float, though
    // not of double.
    const Case cases[] = {
        { "identical", { 0, 0, 100, 0, 0, 100 }, { 0, 0, 100, 0, 0, 100 } },
        { "one inside the other", { 0, 0, 300, 0, 150, 300 }, { 120, 50, 180, 50, 150, 100 } },
        { "shared vertex only", { 0, 0, 100, 0, 50, 100 }, { 50, 100, 0, 200, 100, 200 } },
        { "shared edge, opposite sides", { 0, 0, 100, 0, 50, 100 }, { 0, 0, 100, 0, 50, -100 } },
        { "coincident partial edge", { 0, 0, 100, 0, 0, 100 }, { 50, 0, 150, 0, 50, 100 } },
        { "collinear edges", { 0, 0, 100, 100, 0, 100 }, { 50, 50, 150, 150, 150, 50 } },
        { "horizontal edges crossing", { 0, 50, 100, 50, 50, 150 }, { 0, 100, 100, 100, 50, 0 } },
        { "vertex on an edge", { 0, 0, 200, 0, 100, 200 }, { 50, 0, 150, -100, 150, 100 } },
        { "zero-area subject", { 0, 0, 50, 50, 100, 100 }, { 0, 0, 100, 0, 50, 100 } },
        { "zero-area both", { 0, 0, 50, 50, 100, 100 }, { 0, 100, 50, 50, 100, 0 } },
        { "repeated vertex", { 0, 0, 0, 0, 100, 100 }, { 0, 0, 100, 0, 50, 100 } },
        { "touching boxes", { 0, 0, 100, 0, 50, 100 }, { 100, 0, 200, 0, 150, 100 } },
        { "star of David", { 0, 0, 200, 0, 100, 173 }, { 0, 115, 200, 115, 100, -58 } },
        { "needle", { 0, 0, 1000, 1, 0, 2 }, { 500, -100, 501, -100, 500.5f, 100 } },
        { "huge coordinates", { -3e38f, -3e38f, 3e38f, -3e38f, 0, 3e38f }, { -1e38f, 0, 1e38f, 0, 0, 2e38f } },
    };
    // No early stop here, so one run reports all the rows that fail.
    for (const Case& c : cases)
        expectIntersectionLikeConvexClip(c.a, c.b, c.what);
}

} // namespace
