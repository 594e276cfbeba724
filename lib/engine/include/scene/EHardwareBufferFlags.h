#pragma once
// Hardware mapping hints of mesh buffers and the buffer parts they apply to.

#include "EngineTypes.h"

namespace engine {
namespace scene {

enum E_HARDWARE_MAPPING : s32
{
    EHM_NEVER = 0,
    EHM_STATIC,
    EHM_DYNAMIC
};

enum E_BUFFER_TYPE : s32
{
    EBT_NONE = 0,
    EBT_VERTEX = 1,
    EBT_INDEX = 2,
    EBT_VERTEX_AND_INDEX = 3
};

} // namespace scene
} // namespace engine
