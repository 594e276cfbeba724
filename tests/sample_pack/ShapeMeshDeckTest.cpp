// The shop's deck shape: every triangle faces out of the slab (a drawing
// that culls back faces keeps them all), the top shows the texture's cell
// once from rail to rail and from tail to nose, and the ends lift past the
// flat middle.

#include "packkit/ShapeMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Vec
{
    float x, y, z;
};

std::vector<Vec> Vectors(const packkit::bdae::Stream& stream)
{
    std::vector<Vec> out(stream.data.size() / sizeof(Vec));
    std::memcpy(out.data(), stream.data.data(), out.size() * sizeof(Vec));
    return out;
}

TEST(ShapeMeshDeck, FacesOutAndShowsItsCellOnceOnTop)
{
    constexpr float kHalfWidth = 10, kHalfLength = 43, kFlat = 26, kKick = 0.3f;
    packkit::ShapeMesh mesh;
    mesh.deck(0, { 0, 0, 0 }, kHalfWidth, kHalfLength, 2, kFlat, kKick, 0);
    const packkit::bdae::Geometry geometry = mesh.geometry("deck");
    const std::vector<Vec> positions = Vectors(geometry.streams[0]);
    const std::vector<Vec> normals = Vectors(geometry.streams[1]);
    std::vector<float> uv(geometry.streams[2].data.size() / sizeof(float));
    std::memcpy(uv.data(), geometry.streams[2].data.data(), uv.size() * sizeof(float));

    const std::vector<uint16_t>& indices = geometry.buffers[0].indices;
    for (size_t t = 0; t < indices.size(); t += 3) {
        const Vec a = positions[indices[t]], b = positions[indices[t + 1]], c = positions[indices[t + 2]];
        const Vec n = normals[indices[t]];
        const Vec u{ b.x - a.x, b.y - a.y, b.z - a.z }, v{ c.x - a.x, c.y - a.y, c.z - a.z };
        const float facing =
            (u.y * v.z - u.z * v.y) * n.x + (u.z * v.x - u.x * v.z) * n.y + (u.x * v.y - u.y * v.x) * n.z;
        EXPECT_GE(facing, -1e-4f) << "triangle " << t / 3;
    }

    // The top: the cell's window (its margin kept) over the whole outline.
    float lowU = 1, highU = 0, lowV = 1, highV = 0, highY = 0, tipZ = 0, bendZ = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        if (normals[i].z < 0.9f)
            continue;
        lowU = std::min(lowU, uv[2 * i]), highU = std::max(highU, uv[2 * i]);
        lowV = std::min(lowV, uv[2 * i + 1]), highV = std::max(highV, uv[2 * i + 1]);
        highY = std::max(highY, positions[i].y);
        if (positions[i].y > kHalfLength - 0.01f)
            tipZ = positions[i].z;
        if (positions[i].y == kFlat)
            bendZ = positions[i].z;
    }
    EXPECT_NEAR(lowU, 0.1f, 1e-4f);
    EXPECT_NEAR(highU, 0.9f, 1e-4f);
    EXPECT_NEAR(lowV, 0.1f, 1e-4f);
    EXPECT_NEAR(highV, 0.9f, 1e-4f);
    EXPECT_NEAR(highY, kHalfLength, 1e-4f);
    EXPECT_NEAR(tipZ, 1 + (kHalfLength - kFlat) * kKick, 1e-4f) << "the nose lifted";
    EXPECT_EQ(bendZ, 1) << "flat up to where the kick starts";
}

} // namespace
