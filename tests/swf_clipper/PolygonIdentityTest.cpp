// Random polygons with holes: the four operations must agree with each
// other's areas and stay inside the inputs.

#include "ClipperTestSupport.h"

#include "support/RandomPolygons.h"

#include "swfplayer/gpc.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace cliptest;
using namespace swfplayer;

namespace {

// The outline comes in by value, so the caller's copy stays where it was. Points are x, y pairs,
// and the test on i + 1 leaves an unpaired last number alone.
Paths shifted(Paths paths, float dx, float dy)
{
    for (std::vector<float>& path : paths) {
        for (size_t i = 0; i + 1 < path.size(); i += 2) {
            path[i] += dx;
            path[i + 1] += dy;
        }
    }
    return paths;
}

TEST(PolygonIdentities, AreasOfTheFourOperationsAgree)
{
    for (uint32_t seed = 1; seed <= 40; seed++) {
        const Paths a = testsupport::randomPolygonWithHoles(seed, 10, 2, 4);
        // The second polygon slides left as the seed grows, from dx 3900 at seed 1 to dx 0 at seed
        // 40, so the amount of overlap varies over the run.
        const Paths b = shifted(testsupport::randomPolygonWithHoles(seed + 1000, 9, 1, 4), 4000 - 100.0f * seed, 3000);
        // Indexed by the operation itself, so the four enumerators have to lie in 0 to 3.
        double area[4];
        for (gpc_op op : { GPC_DIFF, GPC_INT, GPC_XOR, GPC_UNION }) {
            Polygon subject(a);
            Polygon window(b);
            const gpc_tristrip result = clip(op, subject, window);
            // An intersection may be empty when the outlines do not meet; the other three
            // operations must leave something.
            ASSERT_TRUE(result.num_strips > 0 || op == GPC_INT) << "seed " << seed << " op " << op;
            EXPECT_TRUE(insideJointBox(result, subject, window)) << "seed " << seed << " op " << op;
            area[op] = stripArea(result);
        }
        const double area_a = testsupport::polygonArea(a);
        const double area_b = testsupport::polygonArea(b);
        const double tolerance = 1e-3 * (area_a + area_b);
        // Counting the overlap twice on both sides: areas 10 and 6 sharing 2 give a union of 14,
        // and 14 + 2 = 10 + 6. The difference is then 8 and the exclusive part 12.
        EXPECT_NEAR(area[GPC_UNION] + area[GPC_INT], area_a + area_b, tolerance) << "seed " << seed;
        EXPECT_NEAR(area[GPC_DIFF], area_a - area[GPC_INT], tolerance) << "seed " << seed;
        EXPECT_NEAR(area[GPC_XOR], area[GPC_UNION] - area[GPC_INT], tolerance) << "seed " << seed;
    }
}

TEST(PolygonIdentities, APolygonAgainstItselfIsItself)
{
    const Paths a = testsupport::randomPolygonWithHoles(3, 12, 2, 4);
    const double area_a = testsupport::polygonArea(a);
    for (gpc_op op : { GPC_INT, GPC_UNION }) {
        Polygon subject(a);
        Polygon window(a);
        EXPECT_NEAR(area_a, stripArea(clip(op, subject, window)), 1e-3 * area_a) << op;
    }
    // Nothing should remain here, but slivers along the coincident edges are tolerated up to a
    // thousandth of the polygon's area.
    for (gpc_op op : { GPC_DIFF, GPC_XOR }) {
        Polygon subject(a);
        Polygon window(a);
        EXPECT_NEAR(0, stripArea(clip(op, subject, window)), 1e-3 * area_a) << op;
    }
}

} // namespace
