// Feeds arbitrary outlines to the Flash player's triangulator.
//
// The first byte holds the outline count (1 to 8, low three bits) and a debug
// halt step (high four bits, 0 for none); each outline then reads a point
// count byte (up to 64) and its coordinate bytes. A coordinate below 240 is a
// point of a 24 by 10 grid scaled by 10, so coincident points, hairlines and
// holes touching outlines are common; 240 to 255 pick a far or non-finite
// value. Whatever the outlines, the triangulation ends, emits whole
// triangles, at most one per point and two per bridge, and every corner is
// an input point.

#include "base/ear_clip_triangulate.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

float coordinate(uint8_t byte)
{
    static const float far[16] = { NAN,   INFINITY, -INFINITY, 3e38f, -3e38f,      1e-45f, -1e-45f,  1e7f,
                                   -1e7f, 0.5f,     0.25f,     1e-3f, 16777217.0f, -0.0f,  65536.0f, 1e20f };
    return byte < 240 ? float(byte % 24) * 10.0f : far[byte - 240];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    size_t at = 0;
    const auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
    const uint8_t head = next();
    const int outlines = 1 + (head & 7);
    const int halt = head >> 4;
    std::vector<swfplayer::array<float>> paths(outlines);
    std::set<std::pair<float, float>> points;
    int count = 0;
    for (swfplayer::array<float>& path : paths) {
        const int n = next() % 65;
        for (int i = 0; i < n; i++) {
            const float x = coordinate(next()), y = coordinate(next());
            path.push_back(x);
            path.push_back(y);
            if (std::isfinite(x) && std::isfinite(y))
                points.insert({ x, y });
        }
        count += n;
    }
    swfplayer::array<float> triangles, debug;
    swfplayer::ear_clip_triangulate::compute(&triangles, outlines, paths.data(), halt > 0 ? halt : -1,
                                             halt > 0 ? &debug : nullptr);
    if (triangles.size() % 6 != 0 || triangles.size() / 6 > count + 2 * outlines)
        std::abort();
    for (int i = 0; i < triangles.size(); i += 2)
        if (!points.count({ triangles[i], triangles[i + 1] }))
            std::abort(); // a corner that is no input point
    return 0;
}
