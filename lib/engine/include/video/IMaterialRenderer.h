#pragma once
// Turns a material type into GPU state. The driver calls onSetMaterial for
// every material it sets and onUnsetMaterial when the type changes.

#include "EngineTypes.h"
#include "IReferenceCounted.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"

namespace engine {
namespace video {

class IMaterialRendererServices;

// Bits of getVertexAttributeMask.
enum E_VERTEX_ATTRIBUTE : u32
{
    EVA_POSITION = 1,
    EVA_NORMAL = 2,
    EVA_COLOR = 4,
    EVA_TEXCOORD0 = 16, // 16 << i for texture-coordinate set i
    EVA_TEXCOORD1 = 32
};

class IMaterialRenderer : public virtual IReferenceCounted
{
public:
    virtual void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
                               IMaterialRendererServices* services)
    {
    }
    // False skips the draw.
    virtual bool onRender(IMaterialRendererServices* services, E_VERTEX_TYPE vertexType) { return true; }
    virtual void onUnsetMaterial() { }
    // Transparent materials draw in the transparent pass without depth writing.
    virtual bool isTransparent() const { return false; }
    // The vertex streams the material needs (E_VERTEX_ATTRIBUTE bits).
    virtual u32 getVertexAttributeMask() const = 0;
    // 0 when the material can be drawn, 1 when it cannot.
    virtual s32 getRenderCapability() const { return 0; }
};

} // namespace video
} // namespace engine
