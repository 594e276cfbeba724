// Binding: where each channel type's values go, found below the bound node
// or in the lists of the scene root it belongs to.

#include "collada/CImage.h"
#include "collada/CLightSceneNode.h"
#include "collada/CMaterial.h"
#include "collada/IRootSceneNode.h"
#include "collada/ISceneNodeAnimator.h"
#include "os/Printer.h"
#include "scene/IColladaMesh.h"

#include <cstring>

namespace engine {
namespace collada {

namespace {

// These ranges depend on the order of the SChannel enumerators. The second one stops before
// MATERIAL_EMISSIVE + 5, so MATERIAL_EMISSIVE + 4 is the last value it accepts.
bool isMaterialType(s32 type)
{
    return (type >= SChannel::MATERIAL_DIFFUSE && type <= SChannel::MATERIAL_TRANSPARENCY) ||
        (type >= SChannel::MATERIAL_AMBIENT && type < SChannel::MATERIAL_EMISSIVE + 5) ||
        (type >= SChannel::TEXTURE_OFFSET_U && type <= SChannel::TEXTURE_SCALE_V);
}

// The root of the scene a node belongs to: the node itself or its nearest
// ancestor built as a scene root.
IRootSceneNode* rootOf(scene::ISceneNode* node)
{
    for (; node; node = node->getParent())
        if (IRootSceneNode* root = dynamic_cast<IRootSceneNode*>(node))
            return root;
    return nullptr;
}

// A null id matches nothing, but uri goes straight to strcmp and must not be null.
bool named(const c8* id, const c8* uri)
{
    return id && std::strcmp(id, uri) == 0;
}

f32* morphWeight(IRootSceneNode& root, const c8* uri, u8 subIndex)
{
    // The first mesh with a matching id wins. The weight index is one above the channel's
    // subIndex, so subIndex 0 addresses weight 1.
    for (scene::IColladaMesh* mesh : root.MorphingMeshes)
        if (mesh && named(mesh->getId(), uri))
            return mesh->getWeight(u32(subIndex) + 1);
    return nullptr;
}

// An image the root does not list yet is made and listed there.
s32* imageSlot(IRootSceneNode& root, const c8* uri)
{
    for (CImage* image : root.Images)
        if (image && named(image->getId(), uri))
            return &image->TextureSlot;
    CImage* made = root.getDatabase().getRoot() ? root.getDatabase().constructImage(uri, nullptr) : nullptr;
    if (!made)
        return nullptr;
    // Listing the new image lets a later channel with the same uri find it above and share its
    // slot instead of constructing a second image.
    root.Images.push_back(made);
    return &made->TextureSlot;
}

video::SColorf* lightColor(IRootSceneNode& root, const c8* uri)
{
    for (CLightSceneNode* light : root.Lights)
        if (light && named(light->getLightID()->id.c_str(), uri))
            return &light->getLightData().DiffuseColor;
    return nullptr;
}

// The material first shows its flip-book's current texture.
video::SMaterial* material(IRootSceneNode& root, const c8* uri)
{
    // Materials are matched by the id of their effect, not by an id of their own; where several
    // share an effect, only the first is bound.
    for (CMaterial* material : root.Materials) {
        const SEffect* effect = material ? material->Record->effect.get() : nullptr;
        if (effect && named(effect->id.c_str(), uri)) {
            material->followImage();
            return &material->Material;
        }
    }
    return nullptr;
}

} // namespace

void ISceneNodeAnimator::forceBind()
{
    if (!BoundNode)
        return;
    ValueSlots = false;
    // Without a scene root only the channels that target node fields can still resolve.
    IRootSceneNode* root = rootOf(BoundNode);
    for (s32 i = 0; i < getTargetCount(); ++i) {
        void* target = resolveTarget(i, root);
        if (!target)
            os::Printer::log("Animation target not found; its channel is skipped", getBindURI(i), ELL_WARNING);
        // A null target is passed on as well, so each index gets the outcome of this binding,
        // found or not.
        setTarget(i, target);
    }
}

// Morph, image, light and material channels return early with a pointer found through the root's
// lists. Node channels leave the switch and look their node up below BoundNode.
void* ISceneNodeAnimator::resolveTarget(s32 i, IRootSceneNode* root)
{
    const s32 type = getBindType(i);
    const c8* uri = getBindURI(i);
    u32 animated = 0;
    switch (type) {
    // Single-axis types bind to the whole vector: NODE_POSITION_Y yields the address of the
    // position, not of its y.
    case SChannel::NODE_POSITION:
    case SChannel::NODE_POSITION_X:
    case SChannel::NODE_POSITION_Y:
    case SChannel::NODE_POSITION_Z:
        animated = scene::ESNAF_POSITION;
        break;
    case SChannel::NODE_ROTATION:
    case SChannel::NODE_ROTATION_FROM_ANGLE:
        animated = scene::ESNAF_ROTATION;
        break;
    case SChannel::NODE_SCALE:
    case SChannel::NODE_SCALE_X:
    case SChannel::NODE_SCALE_Y:
    case SChannel::NODE_SCALE_Z:
        animated = scene::ESNAF_SCALE;
        break;
    // Leaving animated at 0 makes the node itself the target, since visibility has no field
    // address to hand out here.
    case SChannel::NODE_VISIBILITY:
        break;
    case SChannel::MORPH_WEIGHT: {
        const SChannel* channel = getAnimationTrack(i);
        return root && channel ? morphWeight(*root, uri, channel->subIndex) : nullptr;
    }
    case SChannel::IMAGE_FILE_LIST:
        return root ? imageSlot(*root, uri) : nullptr;
    case SChannel::LIGHT_COLOR:
        return root ? lightColor(*root, uri) : nullptr;
    default:
        return root && isMaterialType(type) ? material(*root, uri) : nullptr;
    }
    // Node fields: the node keeps the animator while it is pointed into.
    scene::ISceneNode* node = BoundNode->getSceneNodeFromUID(uri);
    if (!node)
        return nullptr;
    node->addBindedAnimator(this);
    if (!animated)
        return node;
    node->setIsAnimated(animated, true);
    // The getters return const references; casting that away lets the animator write straight into
    // the node's own storage, without a call to a setter.
    if (animated == scene::ESNAF_POSITION)
        return const_cast<core::vector3df*>(&node->getPosition());
    if (animated == scene::ESNAF_ROTATION)
        return const_cast<core::quaternion*>(&node->getRotation());
    return const_cast<core::vector3df*>(&node->getScale());
}

} // namespace collada
} // namespace engine
