#pragma once
// The camera of a scene-file camera record. With a target node it looks at
// the node; without one it looks down its own -z axis.

#include "collada/IObject.h"
#include "scene/CCameraSceneNode.h"

namespace engine {
namespace collada {

class CCameraSceneNode : public scene::CCameraSceneNode, public IObject
{
public:
    CCameraSceneNode(const CColladaDatabase& database, SCamera& camera);
    ~CCameraSceneNode() override;

    void OnRegisterSceneNode() override;
    const c8* getUID() const override { return m_record->id.c_str(); }
    scene::ESCENE_NODE_TYPE getType() const override;
    const scene::ISceneNode* getTargetNode() const override { return m_targetNode; }
    scene::ISceneNode* getTargetNode() override { return m_targetNode; }
    // Holds one reference on node (which may be null), unless the node lies
    // above the camera in its tree.
    void setTargetNode(scene::ISceneNode* node);

    SCamera* getRecord() const { return m_record; }

private:
    void setUpVectorFromFile();
    void releaseTarget();

    SCamera* m_record;
    scene::ISceneNode* m_targetNode = nullptr;
    bool m_targetHeld = false;
};

} // namespace collada
} // namespace engine
