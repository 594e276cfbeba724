#pragma once
// Operations on whole scene subtrees: searches, material, texture, culling
// and id changes on every node, group boxes rebuilt from their children,
// and removal of nodes a loaded scene does not need at run time. Each takes
// an existing node; none keeps state.

#include "scene/ECullingTypes.h"
#include "video/EMaterialFlags.h"
#include "video/EMaterialTypes.h"

namespace engine {
namespace scene {
class ISceneNode;
}
namespace video {
class ITexture;
}
} // namespace engine

class SceneNodeTraverseTools
{
public:
    // The first descendant (never root itself), in pre-order, whose name
    // equals name ignoring ASCII case; null when none.
    static engine::scene::ISceneNode* FindSceneNode(engine::scene::ISceneNode* root, const char* name);
    // node itself when it is a camera (engine or scene-file), else the first
    // camera below it, depth first; null when none.
    static engine::scene::ISceneNode* FindSceneCamera(engine::scene::ISceneNode* node);

    static void SetMaterialFlag(engine::scene::ISceneNode* node, engine::video::E_MATERIAL_FLAG flag, bool on);
    static void SetMaterialType(engine::scene::ISceneNode* node, engine::video::E_MATERIAL_TYPE type);
    // Every node below root (root too) whose user properties have a line
    // beginning with word gets the type on its whole subtree.
    static void SetMaterialTypeWhere(engine::scene::ISceneNode* root, const char* word,
                                     engine::video::E_MATERIAL_TYPE type);
    // Trilinear filtering and the bias for every layer-0 texture with
    // mipmaps; only what changes is marked for the driver.
    static void SetMipmapLodBias(engine::scene::ISceneNode* node, float bias);
    // In the materials of mesh nodes (static and skinned), layers 0 to 3 up
    // to the first empty one: each texture whose name contains name becomes
    // texture. An empty name changes nothing.
    static void ReplaceTexture(engine::scene::ISceneNode* node, const char* name, engine::video::ITexture* texture);
    static void SetCulling(engine::scene::ISceneNode* node, engine::scene::E_CULLING_TYPE type);
    static void SetID(engine::scene::ISceneNode* node, int id);

    // Each node with children gets the box of its descendants' world boxes,
    // relative to its absolute position (its own rotation and scale left
    // out); nodes without children keep theirs.
    static void ReconstructBoundingBox(engine::scene::ISceneNode* node);
    // Removes, children first, lights, engine cameras, and "_PIVOT" nodes
    // left without children.
    static void RemoveUselessNodes(engine::scene::ISceneNode* node);
};
