#pragma once
// The hardware-mapping hints and change counters of a scene-file mesh
// buffer that keeps its own (file buffers, merged modular buffers): buffer
// type 1 or 3 names the vertices, 2 or 3 the indices. Counters start at 1,
// hints at "never".

#include "scene/EHardwareBufferFlags.h"

namespace engine {
namespace scene {

template <class Buffer>
class TChangeTrackedBuffer : public Buffer
{
public:
    E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return m_vertexHint; }
    E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return m_indexHint; }
    void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE bufferType) override
    {
        if (bufferType == EBT_VERTEX || bufferType == EBT_VERTEX_AND_INDEX)
            m_vertexHint = hint;
        if (bufferType == EBT_INDEX || bufferType == EBT_VERTEX_AND_INDEX)
            m_indexHint = hint;
    }
    void setDirty(E_BUFFER_TYPE bufferType) override
    {
        if (bufferType == EBT_VERTEX || bufferType == EBT_VERTEX_AND_INDEX)
            ++m_vertexChanges;
        if (bufferType == EBT_INDEX || bufferType == EBT_VERTEX_AND_INDEX)
            ++m_indexChanges;
    }
    u32 getChangedID_Vertex() const override { return m_vertexChanges; }
    u32 getChangedID_Index() const override { return m_indexChanges; }

private:
    u32 m_vertexChanges = 1;
    u32 m_indexChanges = 1;
    E_HARDWARE_MAPPING m_vertexHint = EHM_NEVER;
    E_HARDWARE_MAPPING m_indexHint = EHM_NEVER;
};

} // namespace scene
} // namespace engine
