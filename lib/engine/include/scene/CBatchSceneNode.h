#pragma once
// The batched node over a segment record: its mesh is a CBatchMesh of that
// record, and static segments get boxes of their own, kept by the node. The
// world derives its batched node from the instance over its record.

#include "scene/CBatchMesh.h"
#include "scene/IBatchSceneNode.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

namespace engine {
namespace scene {

template <class Segment>
class CBatchSceneNode : public IBatchSceneNode
{
public:
    static constexpr u32 TypeCode = makeNodeTypeCode('b', 'a', 's', 'n');

    CBatchSceneNode(s32 id, IBatchMesh* mesh, bool registerSolidBatchesOnce)
        : IBatchSceneNode(id, mesh, registerSolidBatchesOnce)
    {
    }

    void OnRegisterSceneNode() override { registerForFrame(); }
    ESCENE_NODE_TYPE getType() const override { return ESCENE_NODE_TYPE(TypeCode); }
    IBatchMesh* allocateDefaultBatchMesh() const override { return new CBatchMesh<Segment>(); }

    void postCompile() override
    {
        IBatchSceneNode::postCompile();
        assignStaticBoxes(StaticBoxes);
    }

    // Debug drawing: the batch's box in red, its visible segments' in green.
    void renderBatchBBoxes(video::IVideoDriver* driver, u32 batch) override
    {
        IBatchMesh* mesh = getBatchMesh();
        if (!driver || !mesh || batch >= mesh->getBatchCount())
            return;
        video::SMaterial material;
        material.setFlag(video::EMF_LIGHTING, false);
        driver->setMaterial(material);
        driver->draw3DBox(mesh->getBatchBoundingBox(batch), video::SColor(255, 255, 0, 0));
        const u32 visible = getVisibleSegmentCount(batch);
        for (u32 i = 0; i < visible; ++i) {
            core::aabbox3df box;
            mesh->getSegmentBoundingBox(batch, getVisibleSegment(batch, i), box);
            driver->draw3DBox(box, video::SColor(255, 0, 255, 0));
        }
    }

private:
    core::array<core::aabbox3df> StaticBoxes;
};

} // namespace scene
} // namespace engine
