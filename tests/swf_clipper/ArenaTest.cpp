// The arena: a clip that does not fit ends empty with one logged error and
// the caller's polygons as they were; non-finite vertices are left out.

#include "ClipperTestSupport.h"

#include "support/RandomPolygons.h"

#include "swfplayer/gpc.h"
#include "swfplayer/gpc_nodes.h"
#include "swfplayer/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace cliptest;
using namespace swfplayer;

namespace {

// At file scope because the log callback is a plain function and carries no object with it.
std::vector<std::string> s_errors;

// Keeps errors only, so other log messages do not disturb the counts the tests check.
void recordError(bool is_error, const char* text)
{
    if (is_error)
        s_errors.push_back(text);
}

class Arena : public testing::Test
{
protected:
    void SetUp() override
    {
        s_errors.clear();
        register_log_callback(recordError);
    }
    // Unregistered after each test, so that clips run by other suites do not add to s_errors.
    void TearDown() override { register_log_callback(nullptr); }
};

TEST_F(Arena, TooLargeAClipEndsEmptyWithOneErrorAndCountsRestored)
{
    // The subject's far triangle is left out before the arena runs out.
    Paths a = testsupport::randomPolygonWithHoles(11, 200, 0, 0);
    a.push_back({ 50000, 50000, 50100, 50000, 50050, 50100 });
    const Paths b = testsupport::randomPolygonWithHoles(12, 200, 0, 0);
    for (gpc_op op : { GPC_DIFF, GPC_INT, GPC_XOR, GPC_UNION }) {
        s_errors.clear();
        // Built anew for each operation, so a vertex count left changed by one clip cannot affect
        // the next.
        Polygon subject(a);
        Polygon window(b);
        const gpc_tristrip result = clip(op, subject, window);
        // clip() presets num_strips to -1, so a 0 here was written by the clipper.
        EXPECT_EQ(0, result.num_strips) << op;
        EXPECT_EQ(nullptr, result.strips) << op;
        EXPECT_LE(s_gpc_stack_offset, GPC_STACK_CAPACITY);
        // Asserted because s_errors[0] is read next. One failed clip must log once, however many
        // steps it abandons.
        ASSERT_EQ(1u, s_errors.size()) << op;
        EXPECT_NE(std::string::npos, s_errors[0].find("arena"));
        EXPECT_EQ(200, subject.get()->contours[0].num_vertices);
        EXPECT_EQ(3, subject.get()->contours[1].num_vertices) << op;
        EXPECT_EQ(200, window.get()->contours[0].num_vertices);
    }
}

TEST_F(Arena, AnOffsetOutsideTheArenaEndsEmpty)
{
    // Offsets are in bytes: 8 bytes before the end, 100 past it, and 16 before the start.
    for (int offset : { GPC_STACK_CAPACITY - 8, GPC_STACK_CAPACITY + 100, -16 }) {
        s_errors.clear();
        Polygon subject({ { 0, 0, 100, 0, 50, 100 } });
        // The triangles overlap, around (50, 25) for instance, so an empty result comes from the
        // offset and not from the shapes.
        Polygon window({ { 0, 50, 100, 50, 50, -50 } });
        s_gpc_stack_offset = offset;
        gpc_tristrip result = { 5, nullptr };
        // Called directly, because clip() would set the offset back to 0.
        gpc_tristrip_clip(GPC_INT, subject.get(), window.get(), &result);
        EXPECT_EQ(0, result.num_strips) << offset;
        EXPECT_EQ(1u, s_errors.size()) << offset;
    }
}

TEST_F(Arena, ContoursWithNonFiniteVerticesContributeNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> square = { 0, 0, 100, 0, 100, 100, 0, 100 };
    // NaN fails every ordered comparison while the infinities compare as extreme values, so both
    // kinds are tried.
    for (float bad : { nan, inf, -inf }) {
        for (gpc_op op : { GPC_DIFF, GPC_INT, GPC_XOR, GPC_UNION }) {
            Polygon subject({ { 0, 0, 100, 0, bad, 100 } });
            Polygon window({ { 0, 0, 100, 0, 50, 100 } });
            const gpc_tristrip result = clip(op, subject, window);
            // With the subject gone only the window is left, 100 * 100 / 2 = 5000. Difference and
            // intersection have no subject to keep and give 0.
            const double expected = op == GPC_XOR || op == GPC_UNION ? 5000 : 0;
            EXPECT_NEAR(expected, stripArea(result), 1e-6) << bad << " op " << op;

            // A good contour beside the bad one still counts.
            Polygon mixed({ { bad, 0, 100, bad, 50, 100 }, square });
            Polygon square_window({ square });
            // What remains of the mixed polygon equals the window, so intersection and union give
            // 100 * 100 = 10000, and difference and xor give 0.
            EXPECT_NEAR(op == GPC_INT || op == GPC_UNION ? 10000 : 0, stripArea(clip(op, mixed, square_window)), 1e-6)
                << bad << " op " << op;
        }
    }
    // Leaving a contour out is not an error: none of the 24 clips above may log one.
    EXPECT_TRUE(s_errors.empty());
}

} // namespace
