#pragma once
// The hardware-mapping hints and change counters of a scene-file mesh
// buffer: buffer type 1 or 3 names the vertices, 2 or 3 the indices.
// Counters start at 1, hints at "never".

#include "scene/EHardwareBufferFlags.h"

namespace engine {
namespace scene {

struct SBufferChanges
{
    void setHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE bufferType)
    {
        if (bufferType == EBT_VERTEX || bufferType == EBT_VERTEX_AND_INDEX)
            VertexHint = hint;
        if (bufferType == EBT_INDEX || bufferType == EBT_VERTEX_AND_INDEX)
            IndexHint = hint;
    }
    void markChanged(E_BUFFER_TYPE bufferType)
    {
        if (bufferType == EBT_VERTEX || bufferType == EBT_VERTEX_AND_INDEX)
            ++VertexChanges;
        if (bufferType == EBT_INDEX || bufferType == EBT_VERTEX_AND_INDEX)
            ++IndexChanges;
    }

    u32 VertexChanges = 1;
    u32 IndexChanges = 1;
    E_HARDWARE_MAPPING VertexHint = EHM_NEVER;
    E_HARDWARE_MAPPING IndexHint = EHM_NEVER;
};

} // namespace scene
} // namespace engine
