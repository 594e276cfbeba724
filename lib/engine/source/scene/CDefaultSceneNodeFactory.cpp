/*
 * Maps node kinds, given as an enum value or a name, to the scene manager's creation calls. One
 * table pairs types with names and serves the name lookup, the listing by index and the reverse
 * lookup. A name is first resolved to a type, then takes the same switch as a direct request.
 */
#include "scene/CDefaultSceneNodeFactory.h"

#include "scene/ICameraSceneNode.h"
#include "scene/ILightSceneNode.h"
#include "scene/ISceneManager.h"

#include <strings.h>

namespace engine {
namespace scene {

namespace {

struct SNodeKind
{
    ESCENE_NODE_TYPE type;
    const c8* name;
};

// Row order is the index order callers see. A new row also needs a case in addSceneNode, or the
// kind is listed but creating it gives null.
const SNodeKind Kinds[] = {
    { ESNT_EMPTY, "empty" },
    { ESNT_CAMERA, "camera" },
    { ESNT_LIGHT, "light" },
    { ESNT_BILLBOARD, "billboard" },
    { ESNT_PARTICLE_SYSTEM, "particleSystem" },
};

constexpr u32 KindCount = sizeof(Kinds) / sizeof(Kinds[0]);

} // namespace

ISceneNode* CDefaultSceneNodeFactory::addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent)
{
    switch (type) {
    case ESNT_EMPTY:
        return m_manager->addEmptySceneNode(parent);
    case ESNT_CAMERA:
        return m_manager->addCameraSceneNode(parent);
    case ESNT_LIGHT:
        return m_manager->addLightSceneNode(parent);
    case ESNT_BILLBOARD:
        return m_manager->addBillboardSceneNode(parent);
    case ESNT_PARTICLE_SYSTEM:
        return m_manager->addParticleSystemSceneNode(false, parent);
    default:
        return nullptr;
    }
}

ISceneNode* CDefaultSceneNodeFactory::addSceneNode(const c8* typeName, ISceneNode* parent)
{
    if (!typeName)
        return nullptr;
    // Case is ignored, so "Camera" finds "camera"; an unknown name falls through to null.
    for (const SNodeKind& kind : Kinds)
        if (strcasecmp(kind.name, typeName) == 0)
            return addSceneNode(kind.type, parent);
    return nullptr;
}

u32 CDefaultSceneNodeFactory::getCreatableSceneNodeTypeCount() const
{
    return KindCount;
}

ESCENE_NODE_TYPE CDefaultSceneNodeFactory::getCreateableSceneNodeType(u32 index) const
{
    // With five rows, index 4 is the last valid one and 5 gives ESNT_UNKNOWN.
    return index < KindCount ? Kinds[index].type : ESNT_UNKNOWN;
}

const c8* CDefaultSceneNodeFactory::getCreateableSceneNodeTypeName(u32 index) const
{
    return index < KindCount ? Kinds[index].name : nullptr;
}

const c8* CDefaultSceneNodeFactory::getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const
{
    for (const SNodeKind& kind : Kinds)
        if (kind.type == type)
            return kind.name;
    return nullptr;
}

} // namespace scene
} // namespace engine
