#pragma once
// The scene manager as the scene nodes see it: the driver they draw with,
// the active camera, and the registration of what they want drawn. The
// manager itself declares its other operations here too.

#include "IReferenceCounted.h"
#include "core/vector3d.h"
#include "scene/ESceneNodeRenderPass.h"

namespace engine {
namespace video {
class IVideoDriver;
class SMaterial;
} // namespace video

namespace scene {

class ICameraSceneNode;
class ISceneNode;

class ISceneManager : public virtual IReferenceCounted {
public:
    // Null when the driver could not be created.
    virtual video::IVideoDriver* getVideoDriver() = 0;

    // Null when no camera is active.
    virtual ICameraSceneNode* getActiveCamera() const = 0;

    // Asks for node to be drawn in pass: its render(data) is called then.
    // material is null for nodes without one of their own; position null
    // unless the pass sorts by it; layer NODE_OWN_RENDERING_LAYER defers to
    // the node's own layer. True when an entry was appended.
    virtual bool registerNodeForRendering(ISceneNode* node, const video::SMaterial* material, void* data,
                                          E_SCENE_NODE_RENDER_PASS pass, const core::vector3df* position,
                                          s32 layer) = 0;
};

} // namespace scene
} // namespace engine
