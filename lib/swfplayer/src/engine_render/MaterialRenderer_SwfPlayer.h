#pragma once
// The material renderer of the Flash blend modes multiply (3), screen (4)
// and overlay (13), which the engine's material types cannot draw. The mode
// comes in the material's first parameter. Texture unit 0 modulates the
// texture by the vertex colour, a combiner on unit 1 (bound to the same
// texture so that it runs) premultiplies the colour by its alpha, and the
// blend function realises the mode. Registered once per driver under NAME;
// the driver's reference keeps it for later handlers.

#include "video/CCommonGLMaterialRenderer.h"

namespace engine {
namespace video {
class IVideoDriver;
} // namespace video
} // namespace engine

namespace swfplayer {

class MaterialRenderer_SwfPlayer : public engine::video::CCommonGLMaterialRenderer
{
public:
    static constexpr const char* NAME = "MaterialRenderer_SwfPlayer";

    // On a driver that is not the GL driver the renderer sets nothing.
    explicit MaterialRenderer_SwfPlayer(engine::video::IVideoDriver* driver);

    void onSetMaterial(const engine::video::SMaterial& material, const engine::video::SMaterial& lastMaterial,
                       bool resetAllRenderstates, engine::video::IMaterialRendererServices* services) override;
    void onUnsetMaterial() override;
    // Position, colour and the first texture coordinates.
    engine::u32 getVertexAttributeMask() const override { return 0x15; }

    // Whether the renderer draws blend mode id.
    static bool handles(int id) { return id >= 0 && id < 14 && ((0x2018 >> id) & 1); }
};

} // namespace swfplayer
