#pragma once
// A mesh of the sky: never culled, moved to the active camera's position
// as it registers (so the sky is always centred on the eye), and filed once
// a frame in the sky-box pass, which the world's scene manager draws after
// the solid objects. It draws its first buffer only; without an active
// camera it draws nothing.

#include "scene/CColladaMeshSceneNode.h"

class ComplexSkyBoxSceneNode : public engine::scene::CColladaMeshSceneNode
{
public:
    // "sky_" packed low byte first.
    static constexpr engine::u32 TYPE = engine::scene::makeNodeTypeCode('s', 'k', 'y', '_');

    ComplexSkyBoxSceneNode(engine::scene::IColladaMesh* mesh, engine::collada::IRootSceneNode* root,
                           engine::collada::SNode* record, engine::s32 id,
                           const engine::core::vector3df& position = engine::core::vector3df(),
                           const engine::core::quaternion& rotation = engine::core::quaternion(),
                           const engine::core::vector3df& scale = engine::core::vector3df(1.0f));

    // Hidden: nothing, its children neither.
    void OnRegisterSceneNode() override;
    void render(void* data) override;
    engine::scene::ESCENE_NODE_TYPE getType() const override { return engine::scene::ESCENE_NODE_TYPE(TYPE); }
};
