// Feeds arbitrary polygons through the polygon clipper.
//
// The first byte picks the operation; then each of the two polygons reads a
// contour count (up to 4) and per contour a vertex count (up to 16) and its
// coordinates. A coordinate byte below 200 is a point of a coarse grid (so
// shared vertices and collinear edges are common), 200 to 247 one of eight
// special values (NaN, infinities, +-3e38, zeros, the smallest denormal),
// and 248 and above takes the next four bytes as a raw float. The arena is
// reset before the call; the result must lie in the arena, be finite and lie
// inside the box of the inputs' finite coordinates, with every vertex count
// given back.

#include "swfplayer/gpc.h"
#include "swfplayer/gpc_nodes.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace swfplayer;

namespace {

enum
{
    MAX_CONTOURS = 4,
    MAX_VERTICES = 16
};

class Bytes
{
public:
    Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) { }

    uint8_t next() { return m_at < m_size ? m_data[m_at++] : 0; }

    float coordinate()
    {
        static const float special[8] = { NAN, INFINITY, -INFINITY, 3e38f, -3e38f, 0.0f, -0.0f, 1e-45f };
        const uint8_t tag = next();
        if (tag < 200)
            return float(tag % 50) * 8.0f;
        if (tag < 248)
            return special[tag % 8];
        uint8_t raw[4] = { next(), next(), next(), next() };
        float value;
        std::memcpy(&value, raw, sizeof value);
        return value;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

struct Input
{
    std::vector<std::vector<point>> points;
    std::vector<gpc_contour> contours;
    gpc_polygon polygon = { 0, nullptr, nullptr };

    void read(Bytes* bytes)
    {
        points.resize(bytes->next() % (MAX_CONTOURS + 1));
        for (std::vector<point>& contour : points) {
            contour.resize(bytes->next() % (MAX_VERTICES + 1));
            for (point& p : contour) {
                p.m_x = bytes->coordinate();
                p.m_y = bytes->coordinate();
            }
        }
        for (std::vector<point>& contour : points)
            contours.push_back({ int(contour.size()), contour.data() });
        polygon.num_contours = int(contours.size());
        polygon.contours = contours.data();
    }

    bool counts_intact() const
    {
        for (size_t i = 0; i < points.size(); i++) {
            if (contours[i].num_vertices != int(points[i].size()))
                return false;
        }
        return true;
    }
};

struct Box
{
    float x_min = FLT_MAX, y_min = FLT_MAX, x_max = -FLT_MAX, y_max = -FLT_MAX;

    void add(const Input& input)
    {
        for (const std::vector<point>& contour : input.points) {
            for (const point& p : contour) {
                if (std::isfinite(p.m_x) && std::isfinite(p.m_y)) {
                    x_min = std::fmin(x_min, p.m_x);
                    y_min = std::fmin(y_min, p.m_y);
                    x_max = std::fmax(x_max, p.m_x);
                    y_max = std::fmax(y_max, p.m_y);
                }
            }
        }
    }

    bool holds(const point& p) const { return p.m_x >= x_min && p.m_x <= x_max && p.m_y >= y_min && p.m_y <= y_max; }
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool in_arena(const void* block, size_t bytes)
{
    const uint8_t* p = static_cast<const uint8_t*>(block);
    return p >= s_gpc_stack_heap && p + bytes <= s_gpc_stack_heap + s_gpc_stack_offset;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes bytes(data, size);
    const gpc_op op = gpc_op(bytes.next() % 4);
    Input subject, clip;
    subject.read(&bytes);
    clip.read(&bytes);
    Box box;
    box.add(subject);
    box.add(clip);

    s_gpc_stack_offset = 0;
    gpc_tristrip result = { -1, nullptr };
    gpc_tristrip_clip(op, &subject.polygon, &clip.polygon, &result);

    check(subject.counts_intact() && clip.counts_intact());
    check(s_gpc_stack_offset >= 0 && s_gpc_stack_offset <= GPC_STACK_CAPACITY);
    check(result.num_strips >= 0 && (result.num_strips == 0) == (result.strips == nullptr));
    check(result.num_strips == 0 || in_arena(result.strips, sizeof(gpc_contour) * size_t(result.num_strips)));
    for (int s = 0; s < result.num_strips; s++) {
        const gpc_contour& strip = result.strips[s];
        check(strip.num_vertices > 2 && in_arena(strip.vertices, sizeof(point) * size_t(strip.num_vertices)));
        for (int i = 0; i < strip.num_vertices; i++)
            check(std::isfinite(strip.vertices[i].m_x) && std::isfinite(strip.vertices[i].m_y) &&
                  box.holds(strip.vertices[i]));
    }
    return 0;
}
