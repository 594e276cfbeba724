/*
 * Draws a 4 by 4 textured square facing negative z, with its low corner at the given point. The
 * constructor builds the mesh buffer and material once; a visible node then registers itself with
 * the scene manager, and render draws that buffer.
 */
#include "support/QuadSceneNode.h"

#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

namespace testsupport {

using namespace engine;

QuadSceneNode::QuadSceneNode(f32 x, f32 y, f32 z, video::SColor color, video::E_MATERIAL_TYPE type,
                             video::ITexture* texture)
    : ISceneNode(-1)
{
    const core::vector3df normal(0, 0, -1);
    const f32 corners[4][2] = { { 0, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 } };
    for (const auto& c : corners)
        Buffer.Vertices.push_back(video::S3DVertex(core::vector3df(x + c[0], y + c[1], z), normal, color,
                                                   core::vector2df(c[0] / 4, c[1] / 4)));
    // Two triangles share the diagonal from corner 0 to corner 2, the first being (0,0), (4,4),
    // (4,0).
    for (u16 i : { 0, 2, 1, 0, 3, 2 })
        Buffer.Indices.push_back(i);
    Buffer.recalculateBoundingBox();
    video::SMaterial& material = Buffer.getMaterial();
    material.setMaterialType(type);
    material.setTexture(0, texture);
    material.setFlag(video::EMF_LIGHTING, false);
    material.setFlag(video::EMF_BACK_FACE_CULLING, false);
    material.setFlag(video::EMF_ZBUFFER, false);
    setAutomaticCulling(scene::EAC_OFF);
}

void QuadSceneNode::OnRegisterSceneNode()
{
    if (isVisible())
        getSceneManager()->registerNodeForRendering(this, &Buffer.getMaterial());
    ISceneNode::OnRegisterSceneNode();
}

void QuadSceneNode::render(void*)
{
    video::IVideoDriver* driver = getSceneManager()->getVideoDriver();
    // The vertices already hold the position given to the constructor, so the node's own
    // transformation does not move the square.
    driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
    driver->setMaterial(Buffer.getMaterial());
    driver->drawMeshBuffer(&Buffer);
}

} // namespace testsupport
