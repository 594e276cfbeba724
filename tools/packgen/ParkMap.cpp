/*
 * Draws a square top-down picture of the park from the same pieces and rail bars that the layout
 * table holds, so the map follows any change to that table. Picture gathers the triangles of
 * pieces placed within the map's square, each moved to world coordinates and shaded once by slope
 * and height. It then sorts them by mean height and paints them in that order on a canvas without
 * a depth buffer, so sorting has to come before painting. The two dots, for the start and the
 * teleport spawn, go on last so that no piece hides them.
 */
#include "ParkMap.h"

#include "ParkLayout.h"
#include "ParkTextures.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace park_map {

namespace {

using park_layout::Point;
using Colour = ride_layout::Fill;

// The square the map shows: the park's, +-2000 around the origin.
constexpr float kHalf = 2000.0f;
constexpr float kDotRadius = 0.02f; // of the picture's side

struct Triangle
{
    std::array<Point, 3> corners;
    Colour colour;
    float height; // the mean of the corners', for the painter's order
};

uint8_t Channel(float value)
{
    // Clamped first because Shaded's factor can exceed 1, and converting an out-of-range float to
    // uint8_t is undefined.
    return uint8_t(std::clamp(value, 0.0f, 255.0f));
}

// The finish's colour as the face shows it from above.
Colour Shaded(Colour colour, const std::array<Point, 3>& p)
{
    const float ux = p[1][0] - p[0][0], uy = p[1][1] - p[0][1], uz = p[1][2] - p[0][2];
    const float vx = p[2][0] - p[0][0], vy = p[2][1] - p[0][1], vz = p[2][2] - p[0][2];
    const float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    // The absolute value makes both windings shade alike: 1 for a level face, 0 for a vertical
    // one.
    const float up = std::fabs(nz) / std::sqrt(nx * nx + ny * ny + nz * nz);
    const float height = (p[0][2] + p[1][2] + p[2][2]) / 3.0f;
    // A level face at height 0 keeps its colour (k = 1), one at 300 or above gets k = 1.5, and a
    // vertical one starts from 0.6.
    const float k = (0.6f + 0.4f * up) * (1.0f + std::min(height, 300.0f) / 600.0f);
    return { Channel(colour.red * k), Channel(colour.green * k), Channel(colour.blue * k) };
}

void Collect(const park_layout::Piece& piece, const std::vector<park_layout::Scene::Buffer>& buffers, Colour colour,
             std::vector<Triangle>& out)
{
    for (const auto& buffer : buffers) {
        // The loop below reads the indices as separate triples, so buffers of another primitive
        // are passed over.
        if (buffer.primitive != 0)
            continue;
        for (size_t i = 0; i + 2 < buffer.indices.size(); i += 3) {
            Triangle t;
            for (int c = 0; c < 3; ++c) {
                const float* v = &buffer.positions[3 * buffer.indices[i + c]];
                t.corners[c] = { v[0] + piece.at[0], v[1] + piece.at[1], v[2] + piece.at[2] };
            }
            t.colour = Shaded(colour, t.corners);
            t.height = (t.corners[0][2] + t.corners[1][2] + t.corners[2][2]) / 3.0f;
            out.push_back(t);
        }
    }
}

class Canvas
{
public:
    // Every byte starts at 255, so pixels nothing paints stay opaque white.
    explicit Canvas(int size) : m_size(size), m_argb(size_t(4 * size * size), 255) { }

    // World x, y to the picture's pixels.
    float Column(float x) const { return (x + kHalf) / (2 * kHalf) * float(m_size); }
    // Rows count downwards while y grows north, hence the flip: at size 512 the start's y of -1000
    // lands on row 384.
    float Row(float y) const { return (kHalf - y) / (2 * kHalf) * float(m_size); }

    void Paint(const Triangle& t)
    {
        float x[3], y[3];
        for (int c = 0; c < 3; ++c)
            x[c] = Column(t.corners[c][0]), y[c] = Row(t.corners[c][1]);
        // Twice the signed area in pixels; faces seen edge-on, such as upright walls, come to
        // about zero and are dropped before the divisions below.
        const float area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
        if (std::fabs(area) < 1e-6f)
            return;
        const int left = std::max(0, int(std::floor(std::min({ x[0], x[1], x[2] }))));
        const int right = std::min(m_size - 1, int(std::ceil(std::max({ x[0], x[1], x[2] }))));
        const int top = std::max(0, int(std::floor(std::min({ y[0], y[1], y[2] }))));
        const int bottom = std::min(m_size - 1, int(std::ceil(std::max({ y[0], y[1], y[2] }))));
        for (int py = top; py <= bottom; ++py) {
            for (int px = left; px <= right; ++px) {
                const float cx = float(px) + 0.5f, cy = float(py) + 0.5f;
                // Weights of the pixel's centre for the first two corners, the third being 1 - w0
                // - w1. Dividing by the signed area cancels its sign, so either winding fills.
                const float w0 = ((x[1] - cx) * (y[2] - cy) - (x[2] - cx) * (y[1] - cy)) / area;
                const float w1 = ((x[2] - cx) * (y[0] - cy) - (x[0] - cx) * (y[2] - cy)) / area;
                if (w0 >= 0.0f && w1 >= 0.0f && w0 + w1 <= 1.0f)
                    Put(px, py, t.colour);
            }
        }
    }

    // A dot of `colour` ringed in dark at world (x, y).
    void Dot(float x, float y, Colour colour)
    {
        // At size 512 r is 10.24; the colour fills to r - 1 and the dark ring runs on to r + 1.
        const float r = std::max(2.0f, kDotRadius * float(m_size));
        const float cx = Column(x), cy = Row(y);
        for (int py = int(cy - r - 1); py <= int(cy + r + 1); ++py) {
            for (int px = int(cx - r - 1); px <= int(cx + r + 1); ++px) {
                const float d = std::hypot(float(px) + 0.5f - cx, float(py) + 0.5f - cy);
                if (px >= 0 && py >= 0 && px < m_size && py < m_size && d <= r + 1.0f)
                    Put(px, py, d <= r - 1.0f ? colour : Colour{ 20, 20, 30 });
            }
        }
    }

    std::vector<uint8_t> Pixels() && { return std::move(m_argb); }

private:
    void Put(int x, int y, Colour colour)
    {
        // Byte 0 of each pixel is alpha and keeps its initial 255.
        uint8_t* p = &m_argb[size_t(4 * (y * m_size + x))];
        p[1] = colour.red, p[2] = colour.green, p[3] = colour.blue;
    }

    int m_size;
    std::vector<uint8_t> m_argb;
};

} // namespace

std::vector<uint8_t> Picture(int size)
{
    std::vector<Triangle> triangles;
    for (const park_layout::Piece& piece : park_layout::Pieces()) {
        if (std::fabs(piece.at[0]) > kHalf || std::fabs(piece.at[1]) > kHalf)
            continue; // off the park
        Collect(piece, piece.shape, park_textures::ColourOf(piece.finish), triangles);
        Collect(piece, park_layout::RailBars(piece), park_textures::ColourOf(park_layout::Finish::Metal), triangles);
    }
    // Painted from the lowest up: what stands higher covers what lies under.
    std::stable_sort(triangles.begin(), triangles.end(),
                     [](const Triangle& a, const Triangle& b) { return a.height < b.height; });
    Canvas canvas(size);
    for (const Triangle& t : triangles)
        canvas.Paint(t);
    canvas.Dot(park_layout::kStart[0], park_layout::kStart[1], { 250, 250, 250 });
    canvas.Dot(park_layout::kTeleportSpawn[0], park_layout::kTeleportSpawn[1], { 250, 210, 40 });
    return std::move(canvas).Pixels();
}

} // namespace park_map
