#pragma once
// One material with one vertex array and one 16-bit index array. The driver
// keeps its per-buffer state in the buffer's binding, which the buffer owns
// and tells before it goes.

#include "EngineTypes.h"
#include "IReferenceCounted.h"
#include "core/aabbox3d.h"
#include "core/vector2d.h"
#include "core/vector3d.h"
#include "scene/EHardwareBufferFlags.h"
#include "scene/EPrimitiveTypes.h"
#include "video/EDriverTypes.h"
#include "video/IDriverBinding.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"

namespace engine {
namespace scene {

class IMeshBuffer : public virtual IReferenceCounted
{
public:
    ~IMeshBuffer() override
    {
        delete Binding;
        Binding = nullptr;
    }

    virtual E_PRIMITIVE_TYPE getPrimitiveType() const = 0;
    virtual video::SMaterial& getMaterial() = 0;
    virtual const video::SMaterial& getMaterial() const = 0;
    virtual video::E_VERTEX_TYPE getVertexType() const = 0;
    virtual const void* getVertices() const = 0;
    virtual void* getVertices() = 0;
    virtual u32 getVertexCount() const = 0;
    // The range of vertices the indices use.
    virtual u32 getVertexIndexStart() const { return 0; }
    virtual u32 getVertexIndexEnd() const { return getVertexCount(); }
    virtual video::E_INDEX_TYPE getIndexType() const = 0;
    virtual const u16* getIndices() const = 0;
    virtual u16* getIndices() = 0;
    virtual u32 getIndexCount() const = 0;
    virtual const core::aabbox3df& getBoundingBox() const = 0;
    virtual void setBoundingBox(const core::aabbox3df& box) = 0;
    virtual void recalculateBoundingBox() = 0;
    virtual const core::vector3df& getPosition(u32 i) const = 0;
    virtual core::vector3df& getPosition(u32 i) = 0;
    virtual const core::vector3df& getNormal(u32 i) const = 0;
    virtual core::vector3df& getNormal(u32 i) = 0;
    virtual const core::vector2df& getTCoords(u32 i, u32 layer) const = 0;
    virtual core::vector2df& getTCoords(u32 i, u32 layer) = 0;
    virtual void append(const void* vertices, u32 vertexCount, const u16* indices, u32 indexCount) = 0;
    virtual void append(const IMeshBuffer* other) = 0;
    virtual E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const = 0;
    virtual E_HARDWARE_MAPPING getHardwareMappingHint_Index() const = 0;
    virtual void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE bufferType) = 0;
    // Marks vertices or indices changed so that hardware copies update.
    virtual void setDirty(E_BUFFER_TYPE bufferType) = 0;
    virtual u32 getChangedID_Vertex() const = 0;
    virtual u32 getChangedID_Index() const = 0;

    // The driver's binding, owned by the buffer (null until the driver makes one).
    video::IDriverBinding* getDriverBinding() const { return Binding; }
    void setDriverBinding(video::IDriverBinding* binding)
    {
        if (binding != Binding)
            delete Binding;
        Binding = binding;
    }

    // Set on buffers whose vertices change every frame (skinned, morphing).
    bool isDynamic() const { return Dynamic; }
    void setDynamic(bool dynamic) { Dynamic = dynamic; }
    // Set while the owning node has the buffer registered for drawing.
    bool isShown() const { return Shown; }
    void setShown(bool shown) { Shown = shown; }

protected:
    void onDelete() override
    {
        if (Binding)
            Binding->onDelete();
    }

private:
    video::IDriverBinding* Binding = nullptr;
    bool Dynamic = false;
    bool Shown = false;
};

} // namespace scene
} // namespace engine
