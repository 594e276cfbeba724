/*
 * Names the culling types in a null-ended table for enumeration attributes; a type outside the
 * handled ones gets the index of "false".
 */
#include "scene/ECullingTypes.h"

namespace engine {
namespace scene {

const c8* const AutomaticCullingNames[] = { "false", "box", "frustum_box", "frustum_sphere", "frustum_box_3", nullptr };

namespace {
constexpr s32 kFrustumBox3NameIndex = 4;
}

s32 cullingNameIndex(s32 cullingType)
{
    if (cullingType == EAC_FRUSTUM_BOX_3)
        return kFrustumBox3NameIndex;
    return cullingType >= EAC_OFF && cullingType <= EAC_FRUSTUM_SPHERE ? cullingType : EAC_OFF;
}

} // namespace scene
} // namespace engine
