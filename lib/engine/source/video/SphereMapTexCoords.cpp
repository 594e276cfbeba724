/*
 * Computes sphere-map coordinates on the CPU, one vertex at a time. The full form reflects the
 * direction from the eye to the vertex about the normal and maps the reflection into the unit
 * square; the simple form only scales and shifts the normal's x and y. Both write through store,
 * which applies the orientation. start and end give just the number of vertices, as reading and
 * writing begin at the pointers themselves.
 */
#include "video/SphereMapTexCoords.h"

#include <cmath>
#include <cstring>

namespace engine {
namespace video {

namespace {

struct Vec
{
    f32 X, Y, Z;

    f32 dot(const Vec& o) const { return X * o.X + Y * o.Y + Z * o.Z; }
    f32 length() const { return std::sqrt(dot(*this)); }
    // A zero vector comes back unchanged, which avoids a division by zero.
    Vec normalizedIfNonZero() const
    {
        const f32 l = length();
        return l != 0.0f ? Vec{ X / l, Y / l, Z / l } : *this;
    }
};

Vec load(const void* base, u32 stride, u32 index)
{
    f32 v[3];
    // Copying the bytes lets the base and stride be unaligned for f32.
    std::memcpy(v, static_cast<const u8*>(base) + size_t(stride) * index, sizeof v);
    return { v[0], v[1], v[2] };
}

// Row-vector order: m[0], m[4], m[8] (and m[12]) make the new X.
Vec rotate(const f32* m, const Vec& v)
{
    // Uses the 3x3 part only, since a normal must not pick up the translation that transform adds
    // for positions.
    return { v.X * m[0] + v.Y * m[4] + v.Z * m[8], v.X * m[1] + v.Y * m[5] + v.Z * m[9],
             v.X * m[2] + v.Y * m[6] + v.Z * m[10] };
}

Vec transform(const f32* m, const Vec& v)
{
    const Vec r = rotate(m, v);
    return { r.X + m[12], r.Y + m[13], r.Z + m[14] };
}

// For s = 0.2 and t = 0.7, EOO_90 stores (0.7, 0.8), EOO_180 (0.2, 0.3) and EOO_270 (0.7, 0.2).
void store(void* base, u32 stride, u32 index, f32 s, f32 t, E_ORTHO_ORIENTATION orientation)
{
    f32 st[2];
    switch (orientation) {
    case EOO_90:
        st[0] = t;
        st[1] = 1.0f - s;
        break;
    case EOO_180:
        st[0] = s;
        st[1] = 1.0f - t;
        break;
    case EOO_270:
        st[0] = t;
        st[1] = s;
        break;
    default:
        st[0] = s;
        st[1] = t;
        break;
    }
    std::memcpy(static_cast<u8*>(base) + size_t(stride) * index, st, sizeof st);
}

} // namespace

void computeSphereMapTexCoords(const core::matrix4& modelView, const core::matrix4* normalMatrix, u32 start, u32 end,
                               const void* positions, u32 positionStride, const void* normals, u32 normalStride,
                               void* out, u32 outStride, E_ORTHO_ORIENTATION orientation)
{
    const f32* mv = modelView.pointer();
    // The test keeps an end below start from wrapping to a huge unsigned count.
    const u32 count = end > start ? end - start : 0;
    for (u32 i = 0; i < count; ++i) {
        // The eye sits at the origin of eye space, so the normalised position is the viewing
        // direction.
        const Vec e = transform(mv, load(positions, positionStride, i)).normalizedIfNonZero();
        const Vec normal = load(normals, normalStride, i);
        const Vec n = normalMatrix ? rotate(normalMatrix->pointer(), normal).normalizedIfNonZero() : rotate(mv, normal);
        // With e = (0, 0, -1) and n = (0.6, 0, 0.8), twice is -1.6, r is (0.96, 0, 0.28) and m is
        // 3.2, which gives s = 0.8 and t = 0.5.
        const f32 twice = 2.0f * e.dot(n);
        const Vec r{ e.X - twice * n.X, e.Y - twice * n.Y, e.Z - twice * n.Z };
        const f32 m = 2.0f * std::sqrt(r.X * r.X + r.Y * r.Y + (r.Z + 1.0f) * (r.Z + 1.0f));
        // A reflection straight into the screen (0, 0, -1) has no direction
        // on the map; it takes the centre rather than a division by zero.
        const f32 s = m != 0.0f ? 0.5f + r.X / m : 0.5f;
        const f32 t = m != 0.0f ? 0.5f + r.Y / m : 0.5f;
        store(out, outStride, i, s, t, orientation);
    }
}

void computeSimpleSphereMapTexCoords(const core::matrix4& modelView, u32 start, u32 end, const void* normals,
                                     u32 normalStride, void* out, u32 outStride, bool normalize,
                                     E_ORTHO_ORIENTATION orientation)
{
    const f32* mv = modelView.pointer();
    const u32 count = end > start ? end - start : 0;
    for (u32 i = 0; i < count; ++i) {
        // Unit normals keep both coordinates within 0 to 1; longer ones, left so without
        // normalize, can go beyond.
        Vec n = rotate(mv, load(normals, normalStride, i));
        if (normalize)
            n = n.normalizedIfNonZero();
        store(out, outStride, i, 0.5f + 0.5f * n.X, 0.5f + 0.5f * n.Y, orientation);
    }
}

} // namespace video
} // namespace engine
