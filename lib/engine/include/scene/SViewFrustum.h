#pragma once
// The volume a camera sees: six planes that culling tests against, a world
// box around it, and the camera's matrices from which both are built.
//
// Planes face outwards: a point p is inside when N.p + D <= 0 for all six.

#include "core/CMatrix4.h"
#include "core/aabbox3d.h"
#include "core/plane3d.h"
#include "video/EDriverTypes.h"

namespace engine {
namespace scene {

struct SViewFrustum
{
    enum VFPLANES
    {
        VF_FAR_PLANE = 0,
        VF_NEAR_PLANE,
        VF_LEFT_PLANE,
        VF_RIGHT_PLANE,
        VF_BOTTOM_PLANE,
        VF_TOP_PLANE,
        VF_PLANE_COUNT
    };

    // Indexes of matrices: the first three are the driver's transformation
    // states (view, world, projection).
    enum E_MATRIX
    {
        EM_VIEW = video::ETS_VIEW,
        EM_WORLD = video::ETS_WORLD,
        EM_PROJECTION = video::ETS_PROJECTION,
        EM_VIEW_PROJECTION = 3,
        EM_INVERSE_VIEW = 4,
        EM_VIEW_PROJECTION_WORLD = 5,
        EM_COUNT = 6
    };

    // Refreshes what depends on the given matrix: the view-projection and
    // inverse view for the view, the view-projection-world for the world;
    // nothing for any other state.
    void setTransformState(video::E_TRANSFORMATION_STATE state);

    // The planes and box from the view-projection matrix, with the camera
    // at cameraPosition.
    void recalculatePlanesAndBox(const core::vector3df& position);

    core::vector3df getFarLeftUp() const;
    core::vector3df getFarRightUp() const;
    core::vector3df getFarLeftDown() const;
    core::vector3df getFarRightDown() const;

    core::vector3df cameraPosition;
    core::plane3df planes[VF_PLANE_COUNT];
    core::aabbox3df boundingBox;
    core::matrix4 matrices[EM_COUNT];

private:
    // The point shared by three planes, the origin when there is none.
    core::vector3df corner(VFPLANES a, VFPLANES b, VFPLANES c) const;
};

} // namespace scene
} // namespace engine
