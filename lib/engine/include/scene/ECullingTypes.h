#pragma once
// Automatic culling modes of a scene node; the scene manager runs the tests.

#include "EngineTypes.h"

namespace engine {
namespace scene {

enum E_CULLING_TYPE : s32
{
    EAC_OFF = 0,
    EAC_BOX = 1,
    // The box against all six frustum planes.
    EAC_FRUSTUM_BOX = 2,
    // Named in files, never tested: does not cull.
    EAC_FRUSTUM_SPHERE = 3,
    // The box against the left, right and far planes only.
    EAC_FRUSTUM_BOX_3 = 8
};

// Names of the modes in attribute files, by position: "false", "box",
// "frustum_box", "frustum_sphere", "frustum_box_3". A name reads back as its
// position, so "frustum_sphere" and "frustum_box_3" give 3 and 4, which do
// not cull: the three-plane test is a mode set in code. Null-terminated.
extern const c8* const AutomaticCullingNames[];

// The name position a mode is written as: EAC_FRUSTUM_BOX_3 as
// "frustum_box_3", modes without a name as "false".
s32 cullingNameIndex(s32 cullingType);

} // namespace scene
} // namespace engine
