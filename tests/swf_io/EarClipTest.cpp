#include "support/BoundedEarClip.h"
#include "support/PlainEarClip.h"
#include "support/RandomPolygons.h"

#include "base/ear_clip_rank_sort.h"
#include "base/ear_clip_triangulate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using swfplayer::array;

namespace {

typedef std::vector<std::vector<float>> Paths;

struct Triangulation
{
    std::vector<float> triangles; // 6 floats each
    std::vector<float> debug_edges;

    int count() const { return int(triangles.size() / 6); }
    double area(int i) const
    {
        const float* t = &triangles[6 * i];
        return ((double(t[2]) - t[0]) * (double(t[5]) - t[1]) - (double(t[3]) - t[1]) * (double(t[4]) - t[0])) / 2;
    }
    double total_area() const
    {
        double sum = 0;
        for (int i = 0; i < count(); i++)
            sum += area(i);
        return sum;
    }
};

Triangulation triangulate(const Paths& paths, int debug_halt_step = -1, bool want_debug = false)
{
    std::vector<array<float>> input(paths.size());
    for (size_t i = 0; i < paths.size(); i++)
        for (float v : paths[i])
            input[i].push_back(v);
    array<float> results;
    array<float> debug;
    swfplayer::ear_clip_triangulate::compute(&results, int(input.size()), input.data(), debug_halt_step,
                                             want_debug ? &debug : nullptr);
    Triangulation t;
    t.triangles.assign(results.begin(), results.end());
    t.debug_edges.assign(debug.begin(), debug.end());
    return t;
}

int point_count(const Paths& paths)
{
    int n = 0;
    for (const std::vector<float>& p : paths)
        n += int(p.size() / 2);
    return n;
}

double orient(double ax, double ay, double bx, double by, double cx, double cy)
{
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// The first input vertex that lies strictly inside some triangle, as text.
std::string vertex_strictly_inside(const Triangulation& t, const Paths& paths)
{
    for (int i = 0; i < t.count(); i++) {
        const float* c = &t.triangles[6 * i];
        for (const std::vector<float>& p : paths)
            for (size_t k = 0; k + 1 < p.size(); k += 2) {
                const double x = p[k], y = p[k + 1];
                if (orient(c[0], c[1], c[2], c[3], x, y) > 0 && orient(c[2], c[3], c[4], c[5], x, y) > 0 &&
                    orient(c[4], c[5], c[0], c[1], x, y) > 0)
                    return "vertex (" + std::to_string(x) + ", " + std::to_string(y) + ") inside triangle " +
                        std::to_string(i);
            }
    }
    return "";
}

const Paths kSquare = { { 0, 0, 100, 0, 100, 100, 0, 100 } };
const Paths kSquareWithHole = { { 0, 0, 100, 0, 100, 100, 0, 100 }, { 25, 25, 25, 75, 75, 75, 75, 25 } };

} // namespace

TEST(SwfEarClip, SmallOutlines)
{
    struct Case
    {
        const char* name;
        Paths paths;
        int triangles;
        double area;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        { "counterclockwise square", kSquare, 2, 10000 },
        { "clockwise square", { { 0, 0, 0, 100, 100, 100, 100, 0 } }, 0, 0 },
        { "square with a hole", kSquareWithHole, 8, 7500 },
        { "empty paths are skipped", { {}, kSquare[0], {} }, 2, 10000 },
        { "two vertices", { { 0, 0, 10, 0 } }, 0, 0 },
        { "no paths", {}, 0, 0 },
        { "point in the middle of an edge", { { 0, 0, 50, 0, 100, 0, 100, 100, 0, 100 } }, 3, 10000 },
        { "repeated point", { { 0, 0, 100, 0, 100, 0, 50, 100 } }, 2, 5000 },
        { "trailing odd coordinate ignored", { { 0, 0, 100, 0, 100, 100, 0, 100, 7 } }, 2, 10000 },
        { "non-finite points dropped", { { 0, 0, nan, 5, 100, 0, 100, inf, 100, 100, 0, 100 } }, 2, 10000 },
        { "two touching squares",
          { { 0, 0, 100, 0, 100, 100, 0, 100 }, { 100, 0, 200, 0, 200, 100, 100, 100 } },
          5,
          20000 },
        { "all points equal make zero-area triangles", { { 5, 5, 5, 5, 5, 5, 5, 5 } }, 2, 0 },
        { "all points on a line", { { 0, 0, 10, 0, 20, 0, 30, 0 } }, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Triangulation t = triangulate(c.paths);
        EXPECT_EQ(c.triangles, t.count());
        EXPECT_NEAR(c.area, t.total_area(), 1e-6);
        EXPECT_EQ("", vertex_strictly_inside(t, c.paths));
    }
}

TEST(SwfEarClip, RepeatedPointGivesOneZeroAreaTriangle)
{
    const Triangulation t = triangulate({ { 0, 0, 100, 0, 100, 0, 50, 100 } });
    ASSERT_EQ(2, t.count());
    EXPECT_EQ(0, std::min(std::fabs(t.area(0)), std::fabs(t.area(1))));
    for (int i = 0; i < t.count(); i++)
        EXPECT_GE(t.area(i), 0);
}

TEST(SwfEarClip, DebugHaltStopsAndReportsTheRemainingRing)
{
    const Triangulation t = triangulate(kSquare, 1, true);
    EXPECT_EQ(1, t.count());
    EXPECT_EQ(3u * 8u, t.debug_edges.size()); // two segments for each of the three live vertices

    const Triangulation quiet = triangulate(kSquare, 1, false);
    EXPECT_EQ(1, quiet.count());
    EXPECT_TRUE(quiet.debug_edges.empty());
}

TEST(SwfEarClip, AppendsToExistingResults)
{
    array<float> results;
    results.push_back(42);
    array<float> square;
    for (float v : kSquare[0])
        square.push_back(v);
    swfplayer::ear_clip_triangulate::compute(&results, 1, &square);
    ASSERT_EQ(1 + 12, results.size());
    EXPECT_EQ(42, results[0]);
}

// Random simple polygons: every vertex is used (n - 2 + 2 holes triangles),
// the triangles tile the polygon exactly, and none covers an input vertex.
// Scrambled shapes list their holes out of spatial order, so that runs of
// reflex points cross from one hole to a far one.
TEST(SwfEarClip, RandomPolygonsAreTiledExactly)
{
    struct Shape
    {
        int outer, holes, hole_points;
        bool scrambled = false;
    };
    const Shape shapes[] = { { 3, 0, 0 },   { 8, 0, 0 },         { 40, 0, 0 },        { 300, 0, 0 },
                             { 40, 1, 6 },  { 60, 4, 5 },        { 200, 9, 8 },       { 500, 25, 12 },
                             { 30, 16, 3 }, { 60, 16, 5, true }, { 200, 36, 8, true } };
    for (const Shape& shape : shapes) {
        for (uint32_t seed = 1; seed <= 20; seed++) {
            SCOPED_TRACE("outer " + std::to_string(shape.outer) + " holes " + std::to_string(shape.holes) + " seed " +
                         std::to_string(seed) + (shape.scrambled ? " scrambled" : ""));
            Paths paths = testsupport::randomPolygonWithHoles(seed, shape.outer, shape.holes, shape.hole_points);
            if (shape.scrambled) {
                const Paths ordered = paths;
                for (int i = 0; i < shape.holes; i++) // 7 is prime to the hole counts
                    paths[1 + i] = ordered[1 + i * 7 % shape.holes];
            }
            const Triangulation t = triangulate(paths);
            EXPECT_EQ(point_count(paths) - 2 + 2 * shape.holes, t.count());
            const double area = testsupport::polygonArea(paths);
            EXPECT_NEAR(area, t.total_area(), area * 1e-5);
            EXPECT_EQ("", vertex_strictly_inside(t, paths));
            if (HasFailure())
                return;
        }
    }
}

namespace {

// Whether some triangle covers the point strictly inside.
bool covered(const Triangulation& t, double x, double y)
{
    for (int i = 0; i < t.count(); i++) {
        const float* c = &t.triangles[6 * i];
        if (orient(c[0], c[1], c[2], c[3], x, y) > 0 && orient(c[2], c[3], c[4], c[5], x, y) > 0 &&
            orient(c[4], c[5], c[0], c[1], x, y) > 0)
            return true;
    }
    return false;
}

} // namespace

// Holes that share a point with the outline: the rings meet at coincident
// vertices, where an ear must not reach across the other ring.
TEST(SwfEarClip, HolesTouchingTheOutlineStayEmpty)
{
    struct Case
    {
        const char* name;
        Paths paths;
        double hole_x, hole_y; // a point inside the hole
        double area;
    };
    const Case cases[] = {
        { "triangle hole touching mid-edge at a vertex",
          { { 0, 0, 50, 0, 100, 0, 100, 100, 0, 100 }, { 50, 0, 40, 30, 60, 30 } },
          50,
          20,
          9700 },
        { "hole touching the leftmost outline vertex",
          { { 0, 0, 100, 0, 100, 100, 0, 100, 0, 50 }, { 0, 50, 30, 60, 30, 40 } },
          20,
          50,
          9700 },
        { "outline touching itself around a notch",
          { { 0, 0, 100, 0, 100, 100, 60, 100, 50, 50, 40, 100, 0, 100, 50, 50 } },
          50,
          70,
          7000 },
        { "two holes meeting at one point",
          { { 0, 0, 100, 0, 100, 100, 0, 100 }, { 50, 50, 20, 40, 20, 60 }, { 50, 50, 80, 60, 80, 40 } },
          70,
          50,
          9400 },
        { "bow-tie hole",
          { { 0, 0, 100, 0, 100, 100, 0, 100 }, { 50, 50, 20, 30, 20, 70, 50, 50, 80, 70, 80, 30 } },
          30,
          50,
          8800 },
        { "figure-eight outline", { { 50, 50, 0, 100, 0, 0, 50, 50, 100, 0, 100, 100 } }, 50, 80, 5000 },
        { "figure-eight outline with its lobes the other way",
          { { 50, 50, 100, 0, 100, 100, 50, 50, 0, 100, 0, 0 } },
          50,
          20,
          5000 },
        { "two holes touching each other and the outline",
          { { 0, 0, 100, 0, 100, 100, 0, 100 }, { 50, 0, 40, 30, 60, 30 }, { 50, 60, 60, 30, 40, 30 } },
          50,
          45,
          9400 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Triangulation t = triangulate(c.paths);
        EXPECT_FALSE(covered(t, c.hole_x, c.hole_y));
        EXPECT_NEAR(c.area, t.total_area(), 1e-3);
        EXPECT_EQ("", vertex_strictly_inside(t, c.paths));
    }
}

// Outlines that run out along an edge and back (zero-width hairlines) meet
// themselves at coincident vertices: an ear there must not reach across to a
// hairline that leaves the same point, or it fills the space between them.
TEST(SwfEarClip, HairlinesFromOnePointEncloseNothing)
{
    struct Case
    {
        const char* name;
        Paths paths;
        double area;
    };
    const Case cases[] = {
        { "two hairlines from one point", { { 10, 0, 10, 10, 10, 0, 0, 10 } }, 0 },
        { "a hairline ring and a hairline hole",
          { { 0, 10, 0, 0, 0, 10, 10, 10 }, { 0, 0, 0, 10, 0, 0, 10, 10, 10, 10 } },
          0 },
        { "a square with hairlines on a corner",
          { { 0, 0, 10, 0, 10, 10, 0, 10, 10, 10, 20, 10, 10, 10, 10, 20 } },
          100 },
        { "a triangle with two hairlines from a corner",
          { { 0, 30, 20, 20, 0, 30, 30, 0, 20, 30, 0, 30, 10, 30 } },
          300 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Triangulation t = triangulate(c.paths);
        EXPECT_NEAR(c.area, t.total_area(), 1e-6);
        for (int i = 0; i < t.count(); i++)
            EXPECT_GE(t.area(i), 0) << "triangle " << i;
    }
}

namespace {

// FNV-1a over the bytes of every float of many triangulations: the hash pins
// which ears are taken, so work that only makes the search faster must leave
// it as it is.
class TriangulationHash
{
public:
    void mix(const Triangulation& t)
    {
        mix({ float(t.triangles.size()) });
        mix(t.triangles);
        mix(t.debug_edges);
    }

    uint64_t value() const { return m_hash; }

private:
    void mix(const std::vector<float>& values)
    {
        for (float v : values) {
            uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            for (int b = 0; b < 4; b++)
                m_hash = (m_hash ^ ((bits >> (8 * b)) & 0xff)) * 1099511628211ull;
        }
    }

    uint64_t m_hash = 14695981039346656037ull;
};

// Degenerate outlines on coarse grids (coincident points, collinear runs,
// hairlines, holes touching outlines, some far values), one to max_paths of
// up to max_points points each, every eighth halted with debug output,
// hashed together.
uint64_t degenerate_outlines_hash(uint32_t seed, int outlines, uint32_t max_points, uint32_t max_paths = 4)
{
    static const float far[8] = { 3e38f, -3e38f, 1e20f, -1e7f, 0.5f, 1e-3f, 16777217.0f, -0.0f };
    uint32_t state = seed;
    const auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    TriangulationHash hash;
    for (int i = 0; i < outlines; i++) {
        const uint32_t grid = 2 + next() % 10;
        Paths paths(1 + next() % max_paths);
        for (std::vector<float>& path : paths) {
            const uint32_t points = next() % max_points;
            for (uint32_t k = 0; k < 2 * points; k++)
                path.push_back(next() % 64 == 0 ? far[next() % 8] : float(next() % grid) * 10);
        }
        const int halt = i % 8 == 0 ? int(1 + next() % 16) : -1;
        hash.mix(triangulate(paths, halt, halt > 0));
    }
    return hash.value();
}

} // namespace

// Small ones go through the points in an ear's span of x alone.
TEST(SwfEarClip, DegenerateOutlinesKeepTheirTriangulation)
{
    EXPECT_EQ(0xb5f5d2fb8bd1d30aull, degenerate_outlines_hash(12345, 2000, 64));
}

// Large ones hold enough reflex points for the grid and the hierarchy.
TEST(SwfEarClip, LargeDegenerateOutlinesKeepTheirTriangulation)
{
    EXPECT_EQ(0xcc9229ccb658fcb7ull, degenerate_outlines_hash(777, 80, 512));
}

// Many holes: the bridges' searches read the edges in strips of x, among
// coincident points, equal x and rings of one or two points.
TEST(SwfEarClip, DegenerateOutlinesWithManyHolesKeepTheirTriangulation)
{
    EXPECT_EQ(0xfcfc4174cb5c542bull, degenerate_outlines_hash(3, 300, 20, 64));
}

// Every outline the benchmark triangulates, of 100, 1,000 and 10,000
// points: random outlines of eight seeds with 0, 10 and 50 holes, spikes and
// combs turned by 3 degrees each with and without a hole. Small outlines take
// paths of their own through the search, large ones the grids and the
// hierarchy, and each must keep its ears.
TEST(SwfEarClip, BenchmarkOutlinesKeepTheirTriangulation)
{
    TriangulationHash hash;
    for (int n : { 100, 1000, 10000 }) {
        for (int k = 0; k < 8; k++) {
            for (int holes : { 0, 10, 50 })
                hash.mix(triangulate(testsupport::randomPolygonWithHoles(uint32_t(7 + k), n, holes, 12)));
            for (bool hole : { false, true }) {
                hash.mix(triangulate(testsupport::spikedPolygon(n, hole, 3.0f * float(k))));
                hash.mix(triangulate(testsupport::combPolygon(n, hole, 3.0f * float(k))));
            }
        }
    }
    EXPECT_EQ(0x8827b0e9fe7cf14bull, hash.value());
}

// A hostile outline: many deep spikes around one round hole. Every edge is
// long, which once filled the edge grid and made joining the hole quadratic.
TEST(SwfEarClip, DeepSpikesAroundAHoleTriangulateQuickly)
{
    const int spikes = 10000;
    const float pi = 3.14159265f;
    std::vector<float> outline, hole;
    for (int i = 0; i < spikes; i++) {
        const float a = 2 * pi * float(i) / float(spikes);
        const float r = i % 2 ? 2000.0f : 10000.0f;
        outline.push_back(r * std::cos(a));
        outline.push_back(r * std::sin(a));
    }
    for (int i = 0; i < 64; i++) {
        const float a = -2 * pi * float(i) / 64;
        hole.push_back(1000 * std::cos(a));
        hole.push_back(1000 * std::sin(a));
    }
    const Paths paths{ outline, hole };
    const auto start = std::chrono::steady_clock::now();
    const Triangulation t = triangulate(paths);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(point_count(paths), t.count());
    EXPECT_NEAR(testsupport::polygonArea(paths), t.total_area(), testsupport::polygonArea(paths) * 1e-5);
    EXPECT_FALSE(covered(t, 0, 0));
    EXPECT_LT(took.count(), 20.0) << "under the sanitizers; a Release build takes milliseconds";
}

// A hostile outline for the bridges: 2,000 small holes, each behind long
// shelves that hide from it thousands of comb teeth and the other holes on
// its left. The searches of a polygon may make only so many edge tests for
// its bridges, more than an ordinary shape's make (the staggered slits
// below); past that, a hole bridges to what a leftward ray shows that it
// sees (the tip of a spike just under the ray rather than the end of the
// edge the ray meets, or where the ray meets an edge along it). Tiled
// exactly all the same, and quickly; the hash pins where the bound stops
// the searches.
TEST(SwfEarClip, HolesHiddenBehindShelvesAreTiledExactlyAndQuickly)
{
    const Paths paths = testsupport::shelvedComb(4000, 2000);
    const auto start = std::chrono::steady_clock::now();
    const Triangulation t = triangulate(paths);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(point_count(paths) - 2 + 2 * int(paths.size() - 1), t.count());
    const double area = testsupport::polygonArea(paths);
    EXPECT_NEAR(area, t.total_area(), area * 1e-6);
    TriangulationHash hash;
    hash.mix(t);
    EXPECT_EQ(0xf4136cd4b6224167ull, hash.value());
    EXPECT_LT(took.count(), 20.0) << "under the sanitizers; a Release build takes under a second";
}

// Past the bound every hole bridges along its leftward ray: with the bound
// lowered to nothing or to a few tests, the small shelves over a comb that
// the plain comparison takes bridge otherwise than the rules, and are tiled
// exactly all the same.
TEST(SwfEarClip, HolesPastALoweredBoundAreTiledExactly)
{
    const Paths paths = testsupport::shelvedComb(100, 70);
    const std::vector<float> plain = testsupport::PlainEarClip::triangulate(paths);
    for (int tests : { 0, 1 }) {
        SCOPED_TRACE(tests);
        Triangulation t;
        t.triangles = testsupport::BoundedEarClip::triangulate(paths, tests);
        EXPECT_NE(plain, t.triangles);
        EXPECT_EQ(point_count(paths) - 2 + 2 * int(paths.size() - 1), t.count());
        const double area = testsupport::polygonArea(paths);
        EXPECT_NEAR(area, t.total_area(), area * 1e-6);
        EXPECT_EQ("", vertex_strictly_inside(t, paths));
    }
}

// Long thin ears: spikes whose tip ears reach across the middle, combs whose
// teeth and band make ears spanning the width, with and without a hole, and
// turned so that no edge is straight. Most of their ears meet more reflex
// points than a quick scan takes, so these are tiled through the search
// hierarchy as well as the grid.
TEST(SwfEarClip, LongThinEarsAreTiledExactly)
{
    struct Case
    {
        const char* name;
        Paths paths;
    };
    const Case cases[] = {
        { "spikes", testsupport::spikedPolygon(1500, false, 3) },
        { "spikes around a hole", testsupport::spikedPolygon(1500, true, 12) },
        { "comb", testsupport::combPolygon(1501, false, 6) },
        { "comb with a hole", testsupport::combPolygon(1501, true, 9) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Triangulation t = triangulate(c.paths);
        EXPECT_EQ(point_count(c.paths) - 2 + 2 * int(c.paths.size() - 1), t.count());
        const double area = testsupport::polygonArea(c.paths);
        EXPECT_NEAR(area, t.total_area(), area * 1e-5);
        EXPECT_EQ("", vertex_strictly_inside(t, c.paths));
    }
}

// -0 and +0 are one coordinate: an outline whose left edge mixes them has
// the triangulation of the same outline with +0 only, triangle for triangle,
// whether few points are ordered by buckets of x or many by the bits of
// their coordinates.
TEST(SwfEarClip, SignedZerosTriangulateAlike)
{
    for (int top : { 80, 1100 }) {
        SCOPED_TRACE(top);
        const float height = 5.0f * float(top);
        Paths mixed{ { 100, 0, 100, height } }, positive{ { 100, 0, 100, height } };
        for (int k = top; k >= 0; k--) {
            const float x = k % 2 ? 5.0f : 0.0f;
            mixed[0].insert(mixed[0].end(), { k % 4 == 0 ? -x : x, 5.0f * float(k) });
            positive[0].insert(positive[0].end(), { x, 5.0f * float(k) });
        }
        const Triangulation t = triangulate(mixed);
        EXPECT_EQ(point_count(mixed) - 2, t.count());
        EXPECT_EQ(triangulate(positive).triangles, t.triangles);
    }
}

// The sort after bridges leaves equal ranks in the order the standard sort
// leaves them, which decided which of a bridge's copies comes first when the
// triangulations above were made: sorted ranks with copies behind them (as
// bridges make them, deep enough for its heap sort), few distinct ranks,
// and sizes around its threshold.
TEST(SwfEarClip, RankSortOrdersTiesAsTheStandardSort)
{
#ifndef __GLIBCXX__
    GTEST_SKIP() << "the order of ties is libstdc++'s";
#endif
    struct Case
    {
        const char* name;
        int sorted, copies;
        uint32_t rank_step; // 1 in rank_step sorted entries starts a new rank
    };
    const Case cases[] = {
        { "bridges' copies", 1600, 100, 1 }, { "coincident points and copies", 1700, 300, 3 },
        { "all equal", 500, 0, 1000 },       { "one range", 16, 0, 4 },
        { "just above it", 17, 2, 2 },       { "empty", 0, 0, 1 },
    };
    uint32_t seed = 99;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        array<swfplayer::ear_clip::rank_entry> entries;
        uint32_t rank = 0;
        for (int i = 0; i < c.sorted; i++) {
            rank += i > 0 && next() % c.rank_step == 0;
            entries.push_back({ rank, i });
        }
        for (int i = 0; i < c.copies; i++)
            entries.push_back({ entries[int(next() % uint32_t(c.sorted))].m_rank, c.sorted + i });
        std::vector<swfplayer::ear_clip::rank_entry> expected(entries.begin(), entries.end());
        std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.m_rank < b.m_rank; });
        std::vector<int> placed(expected.size(), -1);
        array<int> starts;
        swfplayer::ear_clip::rank_sort::sort(&entries, rank + 1, &starts,
                                             [&placed](int i, int index) { placed[size_t(i)] = index; });
        for (size_t i = 0; i < expected.size(); i++)
            ASSERT_EQ(expected[i].m_index, placed[i]) << i;
    }
}

namespace {

// The outlines snapped to multiples of step: points meet, runs of them fall
// on one line and holes touch or cross their outline.
Paths snapped(Paths paths, float step)
{
    for (std::vector<float>& path : paths)
        for (float& c : path)
            c = std::round(c / step) * step;
    return paths;
}

// Outlines of points of a coarse grid: every kind of degeneracy at once.
Paths gridPoints(std::mt19937& rng, int outlines, int points)
{
    const int grid = 2 + int(rng() % 11);
    Paths paths(static_cast<size_t>(outlines));
    for (std::vector<float>& path : paths) {
        const int count = int(rng() % uint32_t(points + 1));
        for (int k = 0; k < 2 * count; k++)
            path.push_back(float(int(rng() % uint32_t(grid)) * 10));
    }
    return paths;
}

struct ComparedShape
{
    std::string name;
    Paths paths;
    int halt; // with debug output when not 0
};

// Star outlines with 0 to 8 holes, the same snapped to grids, outlines of
// grid points, and star outlines with 17 to 64 small holes (the bridges'
// searches then read the edges in strips), of up to 600 points (most small,
// one in sixteen large); one in eight halted with debug output, one in eight
// with markers only.
std::vector<ComparedShape> comparedShapes(int count)
{
    std::vector<ComparedShape> shapes{
        { "holes whose nearest candidates another hole hides",
          { { 0, 0, 100, 0, 100, 100, 0, 100 }, { 78, 29, 90, 22, 87, 17 }, { 83, 72, 72, 71, 76, 76 } },
          0 },
        { "square with a hole", kSquareWithHole, 0 },
        // The bridges' searches spend their passes over the edges and build
        // a grid of them.
        { "shelves over a comb", testsupport::shelvedComb(100, 70), 0 },
    };
    std::mt19937 rng(2024);
    for (int i = 0; i < count; i++) {
        const bool large = rng() % 16 == 0;
        const int kind = i % 4;
        const int holes = kind == 3 ? 17 + int(rng() % 48) : int(rng() % 9);
        const int hole_points = 3 + int(rng() % (kind == 3 ? 3 : large ? 40 : 8));
        const int outer = 3 + int(rng() % uint32_t(large ? std::max(60, 600 - holes * (hole_points + 10)) : 60));
        ComparedShape shape;
        shape.name = "shape " + std::to_string(i);
        if (kind == 2) {
            shape.paths = gridPoints(rng, 1 + holes, large ? 64 : 12);
        } else {
            shape.paths = testsupport::randomPolygonWithHoles(rng(), outer, holes, hole_points);
            if (kind == 1 || (kind == 3 && rng() % 2 == 0))
                shape.paths = snapped(shape.paths, 20000.0f / float(4 + rng() % 60));
        }
        shape.halt = i % 8 == 0 ? 1 + int(rng() % uint32_t(point_count(shape.paths) + 1)) : i % 8 == 4 ? -1 : 0;
        shapes.push_back(shape);
    }
    return shapes;
}

// Where two lists of floats first differ bit for bit, as text; empty when
// they do not.
std::string firstDifference(const std::vector<float>& expected, const std::vector<float>& actual)
{
    for (size_t i = 0; i < std::max(expected.size(), actual.size()); i++) {
        if (i >= expected.size() || i >= actual.size())
            return "lengths " + std::to_string(expected.size()) + " and " + std::to_string(actual.size());
        if (std::memcmp(&expected[i], &actual[i], sizeof(float)) != 0)
            return "float " + std::to_string(i) + ": " + std::to_string(expected[i]) + " and " +
                std::to_string(actual[i]);
    }
    return "";
}

} // namespace

// The triangulator's search structures only speed up the rules: the
// bridges, the order of equal points and the ears are those of a plain
// triangulator that tests every candidate, edge and reflex point in turn,
// float for float, debug output and markers included.
TEST(SwfEarClip, TrianglesAreThoseOfThePlainRules)
{
    for (const ComparedShape& shape : comparedShapes(2000)) {
        SCOPED_TRACE(shape.name);
        std::vector<float> expected_debug;
        const std::vector<float> expected = testsupport::PlainEarClip::triangulate(
            shape.paths, shape.halt, shape.halt != 0 ? &expected_debug : nullptr);
        const Triangulation t = triangulate(shape.paths, shape.halt != 0 ? shape.halt : -1, shape.halt != 0);
        ASSERT_EQ("", firstDifference(expected, t.triangles));
        ASSERT_EQ("", firstDifference(expected_debug, t.debug_edges));
    }
}

// Staggered slits across a box: the more slits, the more candidates each
// hole's search tests, but each costs an edge test or two, so the searches
// stay within their bound and 500 to 4,000 slits triangulate as the rules
// give, float for float: against the plain triangulator where it is quick
// enough, against the search with its bound lifted above that.
TEST(SwfEarClip, StaggeredSlitsAreThoseOfThePlainRules)
{
    struct Case
    {
        int slits;
        uint32_t seed;
        bool plain;
    };
    const Case cases[] = {
        { 500, 1, true }, { 800, 2, true }, { 1000, 3, true }, { 2000, 4, false }, { 4000, 5, false }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slits) + " slits, seed " + std::to_string(c.seed));
        const Paths paths = testsupport::staggeredSlits(c.seed, c.slits);
        const std::vector<float> expected = c.plain
            ? testsupport::PlainEarClip::triangulate(paths)
            : testsupport::BoundedEarClip::triangulate(paths, testsupport::BoundedEarClip::kLifted);
        ASSERT_EQ("", firstDifference(expected, triangulate(paths).triangles));
    }
}
