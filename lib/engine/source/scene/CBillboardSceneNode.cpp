/*
 * Draws a textured rectangle that faces along the active camera's view direction, with one colour
 * for its top edge and one for its bottom edge. The constructor fixes the texture coordinates, the
 * setters store size and colours, and render() computes the corner positions and normals anew from
 * the camera each time. OnRegisterSceneNode() queues the node with its material, and drawing needs
 * a scene manager with a driver and an active camera.
 */
#include "scene/CBillboardSceneNode.h"

#include "io/IAttributes.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

#include <cmath>

namespace engine {
namespace scene {

namespace {

// Taking the vector by value lets the caller's original stay unchanged.
core::vector3df normalized(core::vector3df v)
{
    return v.normalize();
}

// The offset turned by q as the node's relative matrix turns vectors.
core::vector3df rotated(const core::vector3df& offset, const core::quaternion& q)
{
    return q * offset;
}

} // namespace

CBillboardSceneNode::CBillboardSceneNode(s32 id, const core::vector3df& position, const core::dimension2df& size,
                                         video::SColor colorTop, video::SColor colorBottom)
    : IBillboardSceneNode(id, position)
{
    // The corners run bottom right, top right, top left, bottom left, the same order as the
    // offsets in render(); the two tables must be changed together.
    const f32 tcoords[4][2] = { { 1, 1 }, { 1, 0 }, { 0, 0 }, { 0, 1 } };
    for (u32 i = 0; i < 4; ++i)
        m_vertices[i].TCoords.set(tcoords[i][0], tcoords[i][1]);
    setColor(colorTop, colorBottom);
    setSize(size);
}

// Signs are dropped and a zero side becomes 1, so render() always has an area to span. The box is
// a cube, independent of the direction the rectangle faces, with half its edge at a sixth of width
// plus height: a size of 6 by 12 gives 3.
void CBillboardSceneNode::setSize(const core::dimension2df& size)
{
    const f32 width = std::fabs(size.Width);
    const f32 height = std::fabs(size.Height);
    m_size.set(width == 0.0f ? 1.0f : width, height == 0.0f ? 1.0f : height);
    const f32 extent = (width + height) / 6.0f;
    m_box = core::aabbox3df(-extent, -extent, -extent, extent, extent, extent);
}

void CBillboardSceneNode::setColor(const video::SColor& color)
{
    setColor(color, color);
}

void CBillboardSceneNode::setColor(const video::SColor& top, const video::SColor& bottom)
{
    m_vertices[TopRight].Color = top;
    m_vertices[TopLeft].Color = top;
    m_vertices[BottomRight].Color = bottom;
    m_vertices[BottomLeft].Color = bottom;
}

void CBillboardSceneNode::getColor(video::SColor& top, video::SColor& bottom) const
{
    top = m_vertices[TopRight].Color;
    bottom = m_vertices[BottomRight].Color;
}

// The node has a single material, so every index returns the same one.
video::SMaterial& CBillboardSceneNode::getMaterial(u32 index)
{
    (void)index;
    return m_material;
}

void CBillboardSceneNode::OnRegisterSceneNode()
{
    // The value 1 is a mark and not an address: render() only tests data for null and never reads
    // through it.
    if (isVisible() && m_sceneManager)
        m_sceneManager->registerNodeForRendering(this, &m_material, reinterpret_cast<void*>(1), ESNRP_AUTOMATIC,
                                                 nullptr, NODE_OWN_RENDERING_LAYER);
    ISceneNode::OnRegisterSceneNode();
}

// Uses the node's absolute position, its own rotation and m_size; the node's scale does not enter.
// With null data the corners are updated but nothing is drawn.
void CBillboardSceneNode::render(void* data)
{
    video::IVideoDriver* driver = m_sceneManager ? m_sceneManager->getVideoDriver() : nullptr;
    ICameraSceneNode* camera = m_sceneManager ? m_sceneManager->getActiveCamera() : nullptr;
    if (!driver || !camera)
        return;

    const core::vector3df position = getAbsolutePosition();
    const core::vector3df view = normalized(camera->getTarget() - camera->getAbsolutePosition());
    // For view (0, 0, 1) and up (0, 1, 0) horizontal is (-1, 0, 0) and vertical becomes (0, -1,
    // 0), which points down the screen. Hence adding vertical gives the bottom corners.
    core::vector3df horizontal = view.crossProduct(camera->getUpVector());
    if (horizontal.getLengthSQ() == 0.0f)
        horizontal = camera->getUpVector();
    horizontal = normalized(horizontal) * (0.5f * m_size.Width);
    const core::vector3df vertical = normalized(view.crossProduct(horizontal)) * (0.5f * m_size.Height);

    const core::vector3df offsets[4] = { horizontal + vertical, horizontal - vertical, -horizontal - vertical,
                                         -horizontal + vertical };
    for (u32 i = 0; i < 4; ++i) {
        // Only the offset is rotated, so the rectangle turns about its centre and the centre stays
        // at the node's position.
        m_vertices[i].Pos = position + rotated(offsets[i], m_rotation);
        m_vertices[i].Normal = -view;
    }

    if (!data)
        return;
    // The corners are already in world space, so the world transform must be the identity or the
    // position would be applied twice.
    driver->setTransform(video::ETS_WORLD, core::matrix4());
    driver->setMaterial(m_material);
    driver->drawVertexPrimitiveList(m_vertices, m_indices, 0, 4, 2, video::EVT_STANDARD, EPT_TRIANGLES,
                                    video::EIT_16BIT, nullptr);
}

ISceneNode* CBillboardSceneNode::clone()
{
    CBillboardSceneNode* copy = new CBillboardSceneNode(m_id, m_position, m_size);
    copy->cloneMembers(this);
    copy->m_material = m_material;
    // Only the colours are copied per corner: the constructor sets the texture coordinates, and
    // render() fills in positions and normals.
    for (u32 i = 0; i < 4; ++i)
        copy->m_vertices[i].Color = m_vertices[i].Color;
    return copy;
}

void CBillboardSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    ISceneNode::serializeAttributes(out, options);
    out->addFloat("Width", m_size.Width);
    out->addFloat("Height", m_size.Height);
    out->addColor("Shade_Top", m_vertices[TopRight].Color);
    out->addColor("Shade_Down", m_vertices[BottomRight].Color);
}

void CBillboardSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    ISceneNode::deserializeAttributes(in, options);
    const core::dimension2df size(in->getAttributeAsFloat("Width"), in->getAttributeAsFloat("Height"));
    m_vertices[TopRight].Color = in->getAttributeAsColor("Shade_Top");
    m_vertices[BottomRight].Color = in->getAttributeAsColor("Shade_Down");
    // Going through setSize() applies its rules to stored values as well, so a width of 0 becomes
    // 1, and it updates the box.
    setSize(size);
}

} // namespace scene
} // namespace engine
