#pragma once
// A scene node that draws a mesh.

#include "scene/ISceneNode.h"

namespace engine {
namespace scene {

class IMesh;

class IMeshSceneNode : public ISceneNode
{
public:
    using ISceneNode::ISceneNode;

    virtual void setMesh(IMesh* mesh) = 0;
    virtual IMesh* getMesh() = 0;
    // With read-only materials the node draws the mesh's own materials.
    virtual void setReadOnlyMaterials(bool readOnly) = 0;
    virtual bool isReadOnlyMaterials() const = 0;
};

} // namespace scene
} // namespace engine
