/*
 * Derives the planes, far corners and bounding box of a camera's view from its matrices.
 * setTransformState renews the products after a matrix was replaced, and recalculatePlanesAndBox
 * reads the view-projection product, so the ETS_VIEW step must come first.
 */
#include "scene/SViewFrustum.h"

namespace engine {
namespace scene {

void SViewFrustum::setTransformState(video::E_TRANSFORMATION_STATE state)
{
    switch (state) {
    case video::ETS_VIEW: {
        matrices[EM_VIEW_PROJECTION].setbyproduct_nocheck(matrices[EM_PROJECTION], matrices[EM_VIEW]);
        core::matrix4& inverse = matrices[EM_INVERSE_VIEW];
        inverse = matrices[EM_VIEW];
        // An identity matrix is its own inverse, so the copy above is enough.
        if (!inverse.getDefinitelyIdentityMatrix())
            matrices[EM_VIEW].getInverse(inverse);
        break;
    }
    case video::ETS_WORLD:
        matrices[EM_VIEW_PROJECTION_WORLD].setbyproduct(matrices[EM_VIEW_PROJECTION], matrices[EM_WORLD]);
        break;
    // A new projection matrix enters the product only with the next ETS_VIEW call.
    default:
        break;
    }
}

void SViewFrustum::recalculatePlanesAndBox(const core::vector3df& position)
{
    cameraPosition = position;
    const f32* m = static_cast<const core::matrix4&>(matrices[EM_VIEW_PROJECTION]).pointer();
    // Column c of the matrix as a plane (normal from rows 0-2, D from row 3).
    auto column = [m](u32 c) { return core::plane3df(core::vector3df(m[c], m[4 + c], m[8 + c]), m[12 + c]); };
    const core::plane3df c0 = column(0), c1 = column(1), c2 = column(2), c3 = column(3);
    auto combine = [](const core::plane3df& a, const core::plane3df& b, f32 sign) {
        return core::plane3df(a.Normal + b.Normal * sign, a.D + b.D * sign);
    };
    // A visible point satisfies -w <= x <= w, -w <= y <= w and 0 <= z <= w, and each limit gives a
    // plane: x <= w becomes c3 - c0 >= 0, the right one. Depth starts at 0, so the near plane is
    // c2 alone.
    planes[VF_FAR_PLANE] = combine(c3, c2, -1.0f);
    planes[VF_NEAR_PLANE] = c2;
    planes[VF_LEFT_PLANE] = combine(c3, c0, 1.0f);
    planes[VF_RIGHT_PLANE] = combine(c3, c0, -1.0f);
    planes[VF_BOTTOM_PLANE] = combine(c3, c1, 1.0f);
    planes[VF_TOP_PLANE] = combine(c3, c1, -1.0f);
    for (core::plane3df& plane : planes) {
        const f32 length = plane.Normal.getLength();
        // A degenerate matrix gives no plane; leave it as it came out.
        if (length == 0.0f)
            continue;
        // Scaling normal and D together leaves the plane in place, and the minus sign turns the
        // normal outwards: normal (0, 0, 2) with D = -4 becomes (0, 0, -1) with D = 2.
        const f32 scale = -1.0f / length;
        plane.Normal *= scale;
        plane.D *= scale;
    }

    // In a perspective view the near corners lie between the camera and the far corners, so these
    // five points cover them.
    boundingBox.reset(cameraPosition);
    boundingBox.addInternalPoint(getFarLeftUp());
    boundingBox.addInternalPoint(getFarRightUp());
    boundingBox.addInternalPoint(getFarLeftDown());
    boundingBox.addInternalPoint(getFarRightDown());
}

core::vector3df SViewFrustum::getFarLeftUp() const
{
    return corner(VF_FAR_PLANE, VF_TOP_PLANE, VF_LEFT_PLANE);
}

core::vector3df SViewFrustum::getFarRightUp() const
{
    return corner(VF_FAR_PLANE, VF_TOP_PLANE, VF_RIGHT_PLANE);
}

core::vector3df SViewFrustum::getFarLeftDown() const
{
    return corner(VF_FAR_PLANE, VF_BOTTOM_PLANE, VF_LEFT_PLANE);
}

core::vector3df SViewFrustum::getFarRightDown() const
{
    return corner(VF_FAR_PLANE, VF_BOTTOM_PLANE, VF_RIGHT_PLANE);
}

core::vector3df SViewFrustum::corner(VFPLANES a, VFPLANES b, VFPLANES c) const
{
    core::vector3df point;
    // Planes that do not meet in a single point yield a default vector instead of an error.
    if (!planes[a].getIntersectionWithPlanes(planes[b], planes[c], point))
        return core::vector3df();
    return point;
}

} // namespace scene
} // namespace engine
