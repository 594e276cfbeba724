#pragma once
// The engine's billboard: four world-space vertices rebuilt at every render
// from the camera's view and up directions, then turned by the node's own
// rotation about its position, so a billboard can spin in the view plane.

#include "scene/IBillboardSceneNode.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"

namespace engine {
namespace scene {

class CBillboardSceneNode : public IBillboardSceneNode
{
public:
    CBillboardSceneNode(s32 id, const core::vector3df& position, const core::dimension2df& size,
                        video::SColor colorTop = video::SColor(255, 255, 255, 255),
                        video::SColor colorBottom = video::SColor(255, 255, 255, 255));

    // Negative sides count by their magnitude; a side of 0 draws as 1.
    void setSize(const core::dimension2df& size) override;
    const core::dimension2df& getSize() const override { return m_size; }
    void setColor(const video::SColor& color) override;
    void setColor(const video::SColor& top, const video::SColor& bottom) override;
    void getColor(video::SColor& top, video::SColor& bottom) const override;

    void OnRegisterSceneNode() override;
    // Rebuilds the quad for the active camera; draws it unless data is null.
    void render(void* data) override;
    const core::aabbox3df& getBoundingBox() const override { return m_box; }
    video::SMaterial& getMaterial(u32 index) override;
    u32 getMaterialCount() const override { return 1; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_BILLBOARD; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

    ISceneNode* clone() override;

    const video::S3DVertex* getVertices() const { return m_vertices; }

private:
    enum
    {
        BottomRight = 0,
        TopRight = 1,
        TopLeft = 2,
        BottomLeft = 3
    };

    core::dimension2df m_size;
    core::aabbox3df m_box;
    video::SMaterial m_material;
    video::S3DVertex m_vertices[4];
    u16 m_indices[6] = { 0, 1, 2, 0, 2, 3 };
};

} // namespace scene
} // namespace engine
