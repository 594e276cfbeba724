#pragma once
// A scene node drawing one quad, 4 x 4 units from (x, y) at depth z in
// world space, with a material of its own: static scenery for the batching
// tests and benchmarks.

#include "scene/CMeshBuffer.h"
#include "scene/ISceneNode.h"

namespace testsupport {

class QuadSceneNode : public engine::scene::ISceneNode
{
public:
    QuadSceneNode(engine::f32 x, engine::f32 y, engine::f32 z, engine::video::SColor color,
                  engine::video::E_MATERIAL_TYPE type, engine::video::ITexture* texture = nullptr);

    void OnRegisterSceneNode() override;
    void render(void* data) override;
    const engine::core::aabbox3df& getBoundingBox() const override { return Buffer.getBoundingBox(); }

    engine::scene::CMeshBuffer<engine::video::S3DVertex> Buffer;
};

} // namespace testsupport
