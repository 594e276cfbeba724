/*
 * Walks scene subtrees by plain recursion to find nodes, change their materials, textures, culling
 * or ids, rebuild group boxes, or drop nodes. Two private templates carry most of the changes: one
 * hands over each node, the other each material, and both accept a null start. The user-property
 * search goes through TraverseTree and a collector instead, and the box and removal passes recurse
 * by themselves because a parent's result depends on its children being finished. Changes are made
 * directly on the nodes, materials and textures, so no state is kept between calls.
 */
#include "Utils/SceneNodeTraverseTools.h"

#include "Utils/TraverseFunctionCollect.h"
#include "Utils/TraverseTree.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/ISceneNode.h"
#include "video/ITexture.h"
#include "video/SMaterial.h"

#include <cstring>
#include <strings.h>

using engine::u32;
using engine::scene::ISceneNode;
using engine::scene::makeNodeTypeCode;
using engine::video::ITexture;
using engine::video::SMaterial;

namespace {

const u32 COLLADA_MESH = makeNodeTypeCode('d', 'a', 'e', 'm');
const u32 COLLADA_SKIN = makeNodeTypeCode('d', 'a', 'e', 's');
const u32 COLLADA_CAMERA = makeNodeTypeCode('d', 'a', 'e', 'c');

// The cast gives engine node types and the four-character scene-file codes one unsigned type, so
// they compare directly.
u32 typeOf(const ISceneNode* node)
{
    return u32(node->getType());
}

// f on every material of every node of the subtree, the node first.
template <class F>
void forEachMaterial(ISceneNode* node, const F& f)
{
    if (!node)
        return;
    // The count is asked again on every turn, and a node without materials simply passes on to its
    // children.
    for (u32 i = 0; i < node->getMaterialCount(); ++i)
        f(node->getMaterial(i));
    for (ISceneNode* child : node->getChildren())
        forEachMaterial(child, f);
}

// f on the node and every descendant, the node first.
template <class F>
void forEachNode(ISceneNode* node, const F& f)
{
    if (!node)
        return;
    f(node);
    for (ISceneNode* child : node->getChildren())
        forEachNode(child, f);
}

// Looks through a child's whole subtree before its next sibling, which gives pre-order. The
// starting node's own name is never compared, and node must not be null.
ISceneNode* findBelow(ISceneNode* node, const char* name)
{
    for (ISceneNode* child : node->getChildren()) {
        if (strcasecmp(child->getName(), name) == 0)
            return child;
        if (ISceneNode* found = findBelow(child, name))
            return found;
    }
    return nullptr;
}

// The name is matched with letter case, unlike the node search above. A null texture empties a
// matching layer, yet the loop goes on to the next one, since the test for an empty layer reads
// the texture that was there before the change.
void replaceIn(SMaterial& material, const char* name, ITexture* texture)
{
    for (u32 layer = 0; layer < SMaterial::MaxTextureLayers; ++layer) {
        ITexture* present = material.getTexture(layer);
        if (!present)
            return;
        // A layer that already holds the new texture is left alone, even when that texture's own
        // name contains name.
        if (present != texture && std::strstr(present->getName().c_str(), name))
            material.setTexture(layer, texture);
    }
}

} // namespace

ISceneNode* SceneNodeTraverseTools::FindSceneNode(ISceneNode* root, const char* name)
{
    return root && name ? findBelow(root, name) : nullptr;
}

ISceneNode* SceneNodeTraverseTools::FindSceneCamera(ISceneNode* node)
{
    // Unlike most operations here, this one reads the node at once, so the caller must pass one
    // that exists.
    const u32 type = typeOf(node);
    if (type == u32(engine::scene::ESNT_CAMERA) || type == COLLADA_CAMERA)
        return node;
    for (ISceneNode* child : node->getChildren())
        if (ISceneNode* camera = FindSceneCamera(child))
            return camera;
    return nullptr;
}

void SceneNodeTraverseTools::SetMaterialFlag(ISceneNode* node, engine::video::E_MATERIAL_FLAG flag, bool on)
{
    // Nodes without materials are skipped, but their children are still visited.
    forEachNode(node, [flag, on](ISceneNode* each) {
        if (each->getMaterialCount() > 0)
            each->setMaterialFlag(flag, on);
    });
}

void SceneNodeTraverseTools::SetMaterialType(ISceneNode* node, engine::video::E_MATERIAL_TYPE type)
{
    // setMaterialType marks the type changed only when it differs.
    forEachMaterial(node, [type](SMaterial& material) { material.setMaterialType(type); });
}

void SceneNodeTraverseTools::SetMaterialTypeWhere(ISceneNode* root, const char* word,
                                                  engine::video::E_MATERIAL_TYPE type)
{
    if (!root)
        return;
    // The condition keeps only a pointer to this array, and the collector only pointers to the
    // list and the condition, so all of them must live until the walk ends.
    const char* words[] = { word };
    TraverseFunctionCollect::CollectConditionUserPropertyContains has(words, 1);
    engine::core::list<ISceneNode*> nodes;
    TraverseFunctionCollect collect(&nodes, &has);
    TraverseTree(root, &collect);
    // Types change only after the walk has collected its matches. A match inside another match's
    // subtree is set twice, both times to the same type.
    for (ISceneNode* node : nodes)
        SetMaterialType(node, type);
}

// Filters and bias belong to the texture, not to the material, so a texture shared by several
// materials changes for all of them. The comparisons make a second visit to it do nothing.
void SceneNodeTraverseTools::SetMipmapLodBias(ISceneNode* node, float bias)
{
    forEachMaterial(node, [bias](SMaterial& material) {
        ITexture* texture = material.getTexture(0);
        if (!texture || !texture->hasMipMaps())
            return;
        if (texture->LODBias != bias) {
            texture->LODBias = bias;
            texture->PendingParameters |= ITexture::EPP_LOD_BIAS;
        }
        if (texture->MinFilter != ITexture::ETF_LINEAR_MIPMAP_LINEAR) {
            texture->MinFilter = ITexture::ETF_LINEAR_MIPMAP_LINEAR;
            texture->PendingParameters |= ITexture::EPP_MIN_FILTER;
        }
        if (texture->MagFilter != ITexture::ETF_LINEAR) {
            texture->MagFilter = ITexture::ETF_LINEAR;
            texture->PendingParameters |= ITexture::EPP_MAG_FILTER;
        }
    });
}

void SceneNodeTraverseTools::ReplaceTexture(ISceneNode* node, const char* name, ITexture* texture)
{
    // strstr finds an empty text in every name, so without this test an empty name would replace
    // every texture.
    if (!name || !*name)
        return;
    forEachNode(node, [name, texture](ISceneNode* each) {
        const u32 type = typeOf(each);
        if (type != COLLADA_MESH && type != COLLADA_SKIN)
            return;
        for (u32 i = 0; i < each->getMaterialCount(); ++i)
            replaceIn(each->getMaterial(i), name, texture);
    });
}

void SceneNodeTraverseTools::SetCulling(ISceneNode* node, engine::scene::E_CULLING_TYPE type)
{
    forEachNode(node, [type](ISceneNode* each) { each->setAutomaticCulling(type); });
}

void SceneNodeTraverseTools::SetID(ISceneNode* node, int id)
{
    forEachNode(node, [id](ISceneNode* each) { each->setID(id); });
}

// The box getBoundingBox answers is the node's own (a mesh node's is its
// mesh's), written in place as the world's loader expects; the scene
// manager's root has none of its own.
void SceneNodeTraverseTools::ReconstructBoundingBox(ISceneNode* node)
{
    if (!node)
        return;
    if (typeOf(node) == u32(engine::scene::ESNT_SCENE_MANAGER)) {
        for (ISceneNode* child : node->getChildren())
            ReconstructBoundingBox(child);
        return;
    }
    // World positions are used as they stand; nothing here updates them from the parents, so they
    // must be current before the call.
    const engine::core::vector3df origin = node->getAbsolutePosition();
    engine::core::aabbox3df merged;
    bool first = true;
    for (ISceneNode* child : node->getChildren()) {
        // The child comes first because its transformed box is worked out from its own box, which
        // this call may have just rebuilt.
        ReconstructBoundingBox(child);
        engine::core::aabbox3df box = child->getTransformedBoundingBox();
        // Only the position is taken off: a child spanning x 10 to 14 in the world, under a node
        // at x 4, becomes 6 to 10.
        box.MinEdge -= origin;
        box.MaxEdge -= origin;
        // The first box is copied, not merged, so that the values merged starts with never widen
        // the result.
        if (first)
            merged = box;
        else
            merged.addInternalBox(box);
        first = false;
    }
    if (first)
        return;
    const_cast<engine::core::aabbox3df&>(node->getBoundingBox()) = merged;
    // Setting the same transformation marks the cached world box stale.
    node->setAbsoluteTransformation(engine::core::matrix4(node->getAbsoluteTransformation()));
}

void SceneNodeTraverseTools::RemoveUselessNodes(ISceneNode* node)
{
    if (!node)
        return;
    // The loop runs over a copy because a removed child leaves the node's own list.
    const ISceneNode::NodeList children = node->getChildren();
    for (ISceneNode* child : children)
        RemoveUselessNodes(child);
    const u32 type = typeOf(node);
    // Tested after the children are done, so a pivot that held nothing but lights is empty by now
    // and goes too.
    const bool emptyPivot = std::strstr(node->getName(), "_PIVOT") && node->getChildren().empty();
    // Cameras of the scene-file type are not matched and stay. The node itself may be removed
    // here, so a caller should not count on it afterwards.
    if (emptyPivot || type == u32(engine::scene::ESNT_LIGHT) || type == u32(engine::scene::ESNT_CAMERA))
        node->remove();
}
