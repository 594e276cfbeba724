/*
 * Builds a scene node from a file record and goes on reading its ids, user property and rest
 * transform from there, so the record must outlive the node. A node may also have no record: the
 * getters then give empty strings or null, and a reset leaves its own transform alone. Resets and
 * bounding boxes are worked out by walking down the children.
 */
#include "collada/CSceneNode.h"

namespace engine {
namespace collada {

CSceneNode::CSceneNode(const CColladaDatabase& database, SNode* node)
    : CEmptySceneNode(-1), IObject(database), m_record(node)
{
    if (!node)
        return;
    setId(node->id.c_str());
    setName(node->name.c_str());
    applyRecordTransform();
}

void CSceneNode::applyRecordTransform()
{
    // Needs a record; the constructor and resetTransform both test for one before calling.
    const SNode& n = *m_record;
    setPosition(core::vector3df(n.position[0], n.position[1], n.position[2]));
    setRotation(core::quaternion(n.rotation[0], n.rotation[1], n.rotation[2], n.rotation[3]));
    setScale(core::vector3df(n.scale[0], n.scale[1], n.scale[2]));
}

const c8* CSceneNode::getUID() const
{
    return m_record ? m_record->id.c_str() : "";
}

const c8* CSceneNode::getScopeID() const
{
    return m_record ? m_record->sid.c_str() : "";
}

const void* CSceneNode::getUserProperty() const
{
    return m_record ? m_record->userProperty.get() : nullptr;
}

const c8* CSceneNode::getUserPropertyStr() const
{
    const SUserProperty* property = m_record ? m_record->userProperty.get() : nullptr;
    return property ? property->text.get() : nullptr;
}

void CSceneNode::resetTransform(bool recursive)
{
    if (m_record)
        applyRecordTransform();
    if (!recursive)
        return;
    for (scene::ISceneNode* child : getChildren())
        child->resetTransform(true);
}

// Mesh nodes count with their transformed boxes, plain nodes with what they
// find below; other kinds (cameras, lights, skins) do not count.
bool CSceneNode::computeBoundingBox(core::aabbox3df& box) const
{
    // The first box found replaces whatever the caller passed in, and later ones widen it, so box
    // needs no preparation.
    bool found = false;
    const auto include = [&](const core::aabbox3df& b) {
        if (found)
            box.addInternalBox(b);
        else
            box = b;
        found = true;
    };
    for (scene::ISceneNode* child : getChildren()) {
        const u32 type = child->getType();
        if (type == ESNT_COLLADA_MESH) {
            include(child->getTransformedBoundingBox());
        } else if (type == ESNT_COLLADA_NODE) {
            // Billboards share the plain node's code without being one.
            const CSceneNode* node = dynamic_cast<const CSceneNode*>(child);
            core::aabbox3df inner;
            // When a subtree has no mesh, inner still holds its default box, which must not be
            // merged into the result.
            if (node && node->computeBoundingBox(inner))
                include(inner);
        }
    }
    return found;
}

} // namespace collada
} // namespace engine
