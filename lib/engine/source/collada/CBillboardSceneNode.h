#pragma once
// A scene-file node whose content turns towards the active camera each time
// its absolute transformation is updated: freely (spherical: axis A points
// at the camera, axis B stays along the camera's up) or only about axis B
// (axial). Without an active camera its transformation is left as it was.

#include "collada/CSceneNode.h"

namespace engine {
namespace scene {
class ICameraSceneNode;
}
namespace collada {

class CBillboardSceneNode : public CSceneNode
{
public:
    // node carries a billboard record.
    CBillboardSceneNode(const CColladaDatabase& database, SNode* node) : CSceneNode(database, node) { }

    void updateAbsolutePosition(bool recursive) override;

private:
    // The turn L that faces the camera, in world axes.
    core::matrix4 facing(const core::matrix4& parentRotation, const core::vector3df& position,
                         const scene::ICameraSceneNode& camera) const;
};

} // namespace collada
} // namespace engine
