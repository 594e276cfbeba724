/*
 * Turns the 24 corner vertices of a box mesh into six planes and tests points against them by
 * signed distance.
 */
#include "Game/World/ZoneInformation.h"

void ZonePlanes::Build(const engine::core::vector3df (&vertices)[kVertexCount])
{
    for (int k = 0; k < kFaceCount; ++k) {
        const engine::core::vector3df& a = vertices[kFaceVertices * k];
        const engine::core::vector3df& b = vertices[kFaceVertices * k + 1];
        const engine::core::vector3df& c = vertices[kFaceVertices * k + 2];
        engine::core::vector3df normal = (b - a).crossProduct(c - a);
        // A face whose corners coincide or lie in line keeps its zero normal; its D is then zero
        // too, so it excludes no point.
        if (normal.getLengthSQ() != 0.0f)
            normal.normalize();
        planes[k].Normal = normal;
        planes[k].D = -normal.dotProduct(a);
    }
}

bool ZonePlanes::Contains(const engine::core::vector3df& point) const
{
    for (const engine::core::plane3df& plane : planes)
        if (plane.Normal.dotProduct(point) + plane.D > 0.000001f)
            return false;
    return true;
}
