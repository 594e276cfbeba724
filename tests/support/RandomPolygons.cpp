#include "support/RandomPolygons.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace testsupport {

namespace {

// A star-shaped outline around (cx, cy): one jittered angle in each of
// points equal sectors (so every gap is below a half turn and the centre sees
// every vertex), radii in [inner, outer].
std::vector<float> starOutline(std::mt19937& rng, float cx, float cy, float inner, float outer, int points,
                               bool clockwise)
{
    std::uniform_real_distribution<double> jitter(0, 0.4);
    std::uniform_real_distribution<double> radius(inner, outer);
    std::vector<float> out;
    for (int i = 0; i < points; i++) {
        const int k = clockwise ? points - 1 - i : i;
        const double a = (k + jitter(rng)) * 2 * M_PI / points;
        const double r = radius(rng);
        out.push_back(float(cx + r * std::cos(a)));
        out.push_back(float(cy + r * std::sin(a)));
    }
    return out;
}

// A clockwise circle of `points` vertices: a hole.
std::vector<float> roundHole(float cx, float cy, float radius, int points)
{
    std::vector<float> hole;
    for (int i = 0; i < points; i++) {
        const float a = -2 * float(M_PI) * float(i) / float(points);
        hole.push_back(cx + radius * std::cos(a));
        hole.push_back(cy + radius * std::sin(a));
    }
    return hole;
}

std::vector<std::vector<float>> turned(std::vector<std::vector<float>> paths, float degrees)
{
    const float c = std::cos(degrees * float(M_PI) / 180), s = std::sin(degrees * float(M_PI) / 180);
    for (std::vector<float>& path : paths)
        for (size_t i = 0; i + 1 < path.size(); i += 2) {
            const float x = path[i], y = path[i + 1];
            path[i] = c * x - s * y;
            path[i + 1] = s * x + c * y;
        }
    return paths;
}

} // namespace

std::vector<std::vector<float>> randomPolygonWithHoles(uint32_t seed, int outer_points, int holes, int hole_points)
{
    std::mt19937 rng(seed);
    const float radius = 10000;
    std::vector<std::vector<float>> paths;
    paths.push_back(starOutline(rng, 0, 0, 0.6f * radius, radius, outer_points, false));

    // Holes in the cells of a grid over the square inscribed in the inner disk.
    const int side = int(std::ceil(std::sqrt(double(holes))));
    const float extent = 0.8f * radius;
    const float cell = extent / std::max(side, 1);
    std::uniform_int_distribution<int> jitter(-hole_points / 4, hole_points / 4);
    for (int i = 0; i < holes; i++) {
        const float cx = -extent / 2 + cell * (i % side + 0.5f);
        const float cy = -extent / 2 + cell * (i / side + 0.5f);
        const int n = std::max(3, hole_points + jitter(rng));
        paths.push_back(starOutline(rng, cx, cy, 0.15f * cell, 0.4f * cell, n, true));
    }
    return paths;
}

std::vector<std::vector<float>> spikedPolygon(int n, bool hole, float degrees)
{
    std::vector<float> outline;
    for (int i = 0; i < n; i++) {
        const float a = 2 * float(M_PI) * float(i) / float(n);
        const float r = i % 2 ? 2000.0f : 10000.0f;
        outline.push_back(r * std::cos(a));
        outline.push_back(r * std::sin(a));
    }
    std::vector<std::vector<float>> paths{ outline };
    if (hole)
        paths.push_back(roundHole(0, 0, 1000, 64));
    return turned(paths, degrees);
}

std::vector<std::vector<float>> combPolygon(int n, bool hole, float degrees)
{
    const float width = 20000, height = 20000, band = 2000;
    std::vector<float> outline{ width, 0, width, band };
    for (int i = n - 3; i >= 0; i--) {
        outline.push_back(width * float(i) / float(n - 2));
        outline.push_back(i % 2 ? height : band);
    }
    outline.push_back(0);
    outline.push_back(0);
    std::vector<std::vector<float>> paths{ outline };
    if (hole)
        paths.push_back(roundHole(width / 2, band / 2, band / 4, 64));
    return turned(paths, degrees);
}

std::vector<std::vector<float>> shelvedComb(int teeth, int pockets)
{
    const float width = 100000, tooth = 100, pitch = 20, thickness = 10, left = 1000, right = 99000;
    std::vector<float> outline;
    for (int k = 0; k < teeth; k++) {
        outline.push_back(width * float(k) / float(teeth - 1));
        outline.push_back(k % 2 ? tooth : 0);
    }
    const float top = tooth + pitch * float(2 * pockets + 3);
    outline.insert(outline.end(), { width, top, 0, top });
    std::vector<std::vector<float>> paths{ outline };
    for (int j = 0; j <= 2 * pockets; j++) {
        const float y = tooth + pitch * float(j + 1);
        if (j % 2 == 0) {
            // The spike ends just under the leftward ray of the pocket above
            // in a point, or on it in a flat top with a sheer right side,
            // by turns.
            const float top = y + thickness, ray = y + pitch + thickness / 2;
            std::vector<float> shelf{ left, y, left, top, left + 100, top };
            if (j % 4 == 0)
                shelf.insert(shelf.end(), { left + 110, ray - 1, left + 120, top });
            else
                shelf.insert(shelf.end(), { left + 105, ray, left + 115, ray, left + 115, top });
            shelf.insert(shelf.end(), { right, top, right, y });
            paths.push_back(shelf);
            // Right of a flat top, a dart whose point lies on the ray: its
            // bridge runs along the ray to the flat top's corner.
            if (j % 4 != 0)
                paths.push_back({ left + 140, ray, left + 150, ray - 2, left + 150, ray - 4 });
            continue;
        }
        // Spread over the width by the golden ratio's multiples.
        const double at = std::fmod(j * 0.6180339887, 1.0);
        const float x = std::floor(float(left + 100 + (right - left - 200) * at));
        paths.push_back({ x, y + thickness / 2, x + 50, y + thickness, x + 50, y });
    }
    return paths;
}

std::vector<std::vector<float>> staggeredSlits(uint32_t seed, int slits)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> left(1000, 41000), right(60000, 99000);
    const float width = 100000, pitch = 20, height = 8, top = pitch * float(slits + 1);
    std::vector<std::vector<float>> paths{ { 0, 0, width, 0, width, top, 0, top } };
    for (int i = 1; i <= slits; i++) {
        const float y = pitch * float(i) - height / 2, l = float(left(rng)), r = float(right(rng));
        paths.push_back({ l, y, l, y + height, r, y + height, r, y });
    }
    return paths;
}

double polygonArea(const std::vector<std::vector<float>>& paths)
{
    double twice = 0;
    for (const std::vector<float>& p : paths) {
        const size_t n = p.size() / 2;
        for (size_t i = 0; i < n; i++) {
            const size_t j = (i + 1) % n;
            twice += double(p[2 * i]) * p[2 * j + 1] - double(p[2 * j]) * p[2 * i + 1];
        }
    }
    return twice / 2;
}

} // namespace testsupport
