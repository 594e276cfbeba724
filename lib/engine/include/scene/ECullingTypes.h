#pragma once
// Automatic culling modes of a scene node; the scene manager runs the tests.

#include "EngineTypes.h"

namespace engine {
namespace scene {

enum E_CULLING_TYPE : s32 {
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
// "frustum_box", "frustum_sphere", "frustum_box_3" (the last one stands for
// EAC_FRUSTUM_BOX_3). Null-terminated.
extern const c8* const AutomaticCullingNames[];

// The position of a mode in AutomaticCullingNames, and back. Modes without a
// name are written as "false".
s32 cullingNameIndex(s32 cullingType);
s32 cullingTypeFromNameIndex(s32 index);

} // namespace scene
} // namespace engine
