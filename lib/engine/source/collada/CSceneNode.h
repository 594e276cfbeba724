#pragma once
// The node of one scene-file node record: its ids, user properties and rest
// transform are read from the record for as long as the node lives.

#include "collada/IObject.h"
#include "scene/CEmptySceneNode.h"

namespace engine {
namespace collada {

// The type codes of the scene-file nodes.
enum : u32
{
    ESNT_COLLADA_NODE = scene::makeNodeTypeCode('d', 'a', 'e', 'n'),
    ESNT_COLLADA_ROOT = scene::makeNodeTypeCode('d', 'a', 'e', 'r'),
    ESNT_COLLADA_CAMERA = scene::makeNodeTypeCode('d', 'a', 'e', 'c'),
    ESNT_COLLADA_MESH = scene::makeNodeTypeCode('d', 'a', 'e', 'm'),
    ESNT_COLLADA_SKIN = scene::makeNodeTypeCode('d', 'a', 'e', 's'),
    ESNT_COLLADA_MODULAR_SKIN = scene::makeNodeTypeCode('d', 'a', 'e', 'M')
};

class CSceneNode : public scene::CEmptySceneNode, public IObject
{
public:
    // Takes name and transform from node, which may be null.
    CSceneNode(const CColladaDatabase& database, SNode* node);

    const c8* getUID() const override;
    const c8* getScopeID() const override;
    const void* getUserProperty() const override;
    const c8* getUserPropertyStr() const override;
    scene::ESCENE_NODE_TYPE getType() const override { return scene::ESCENE_NODE_TYPE(ESNT_COLLADA_NODE); }
    // Restores the record's transform; recursive resets every child, whose
    // own reset decides how far it goes.
    void resetTransform(bool recursive) override;

    // The union of the boxes of the mesh nodes below (through plain nodes);
    // false, box unchanged, when there are none.
    bool computeBoundingBox(core::aabbox3df& box) const;

    SNode* getRecord() const { return m_record; }

protected:
    void applyRecordTransform();

    SNode* m_record;
};

} // namespace collada
} // namespace engine
