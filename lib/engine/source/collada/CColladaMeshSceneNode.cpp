/*
 * Draws a mesh one buffer at a time. On registration the node refreshes its transparency cache,
 * then hands each buffer that is ready to the scene manager, with the buffer's number packed into
 * the render data. The scene manager passes that data back to render, which unpacks it, has the
 * mesh prepare the buffer if needed, and draws. prepareMaterial fills the list of shared
 * materials, and materialOf chooses between those and a buffer's own.
 */
#include "scene/CColladaMeshSceneNode.h"

#include "CSceneNode.h"
#include "collada/CMaterial.h"
#include "collada/IRootSceneNode.h"
#include "scene/IColladaMesh.h"
#include "scene/IMeshBuffer.h"
#include "scene/ISceneManager.h"
#include "video/IMaterialRenderer.h"
#include "video/IVideoDriver.h"
#include "video/S3DVertexComponentArrays.h"

#include <cstdint>

namespace engine {
namespace scene {

namespace {

// Render data carries the buffer index + 1, so 0 names no buffer.
void* renderDataOf(u32 buffer)
{
    // Buffer 0 travels as 1 and buffer 3 as 4.
    return reinterpret_cast<void*>(uintptr_t(buffer) + 1);
}

u32 bufferOf(void* data)
{
    // Null data wraps round to the largest u32, which getMeshBuffer turns down as out of range.
    return u32(reinterpret_cast<uintptr_t>(data) - 1);
}

bool hasPositions(const IMeshBuffer& buffer)
{
    // Only component arrays can lack positions; other vertex types count as having them.
    return buffer.getVertexType() != video::EVT_COMPONENT_ARRAYS ||
        static_cast<const video::S3DVertexComponentArrays*>(buffer.getVertices())->Position.Data;
}

// A null material, or a material type without a renderer, counts as solid.
bool isTransparent(video::IVideoDriver* driver, const video::SMaterial* material)
{
    video::IMaterialRenderer* renderer = material ? driver->getMaterialRenderer(material->getMaterialType()) : nullptr;
    return renderer && renderer->isTransparent();
}

} // namespace

CColladaMeshSceneNode::CColladaMeshSceneNode(IColladaMesh* mesh, collada::IRootSceneNode* root, collada::SNode* record,
                                             s32 id, const core::vector3df& position, const core::quaternion& rotation,
                                             const core::vector3df& scale)
    : IMeshSceneNode(id, position, rotation, scale), m_mesh(mesh), m_root(root), m_record(record)
{
    // This reference is paired with the drop in the destructor. The root and the record are kept
    // as plain pointers, so they must outlive their use here.
    if (m_mesh)
        m_mesh->grab();
}

CColladaMeshSceneNode::~CColladaMeshSceneNode()
{
    if (m_mesh)
        m_mesh->drop();
    for (u32 i = 0; i < m_materials.size(); ++i)
        if (m_materials[i])
            m_materials[i]->drop();
}

ESCENE_NODE_TYPE CColladaMeshSceneNode::getType() const
{
    return ESCENE_NODE_TYPE(collada::ESNT_COLLADA_MESH);
}

IMesh* CColladaMeshSceneNode::getMesh()
{
    return m_mesh;
}

IMeshBuffer* CColladaMeshSceneNode::getMeshBuffer(u32 index) const
{
    // Null has three causes: no mesh, an index out of range, or a buffer that the mesh left out.
    return m_mesh && index < m_mesh->getMeshBufferCount() ? m_mesh->getMeshBuffer(index) : nullptr;
}

const c8* CColladaMeshSceneNode::getUID() const
{
    // The id of the scene record comes first; a node made without one answers with its mesh's id.
    if (m_record)
        return m_record->id.c_str();
    return m_mesh ? m_mesh->getId() : "";
}

const core::aabbox3df& CColladaMeshSceneNode::getBoundingBox() const
{
    return m_mesh ? m_mesh->getBoundingBox() : m_noMeshBox;
}

void CColladaMeshSceneNode::setReadOnlyMaterials(bool)
{
    // The argument is ignored: calling this with false also switches read-only materials on.
    m_readOnlyMaterials = true;
}

// Materials -----------------------------------------------------------------------

// One material per buffer, looked up by id in the root's list (or made
// there): nodes of one root that bind one id share it.
void CColladaMeshSceneNode::prepareMaterial()
{
    // Releases the materials of an earlier call, so the method can be repeated, for instance after
    // the bindings have changed.
    for (u32 i = 0; i < m_materials.size(); ++i)
        if (m_materials[i])
            m_materials[i]->drop();
    m_materials.set_used(0);
    notifyMaterialChanged();
    if (!m_mesh)
        return;
    const u32 count = m_mesh->getMeshBufferCount();
    m_materials.reallocate(count);
    for (u32 i = 0; i < count; ++i) {
        // The list of bindings may be shorter than the list of buffers; the rest count as unbound.
        const collada::SMaterial* binding = i < m_mesh->MaterialBindings.size() ? m_mesh->MaterialBindings[i] : nullptr;
        collada::CMaterial* material = binding && m_root ? m_root->findMaterial(binding->id.c_str()) : nullptr;
        if (material)
            material->grab();
        // Null is stored too, so that the index of a material stays equal to the index of its
        // buffer.
        m_materials.push_back(material);
    }
}

const video::SMaterial* CColladaMeshSceneNode::materialOf(u32 i, IMeshBuffer* buffer)
{
    collada::CMaterial* material = !m_readOnlyMaterials && i < m_materials.size() ? m_materials[i] : nullptr;
    // With read-only materials, or with nothing bound, the buffer's own material is used. The
    // result is null only when there is no buffer either.
    if (!material)
        return buffer ? &buffer->getMaterial() : nullptr;
    material->followImage();
    return &material->Material;
}

video::SMaterial& CColladaMeshSceneNode::getMaterial(u32 index)
{
    // Unlike materialOf, this ignores the read-only setting and gives the bound material whenever
    // there is one.
    if (index < m_materials.size() && m_materials[index]) {
        m_materials[index]->followImage();
        return m_materials[index]->Material;
    }
    IMeshBuffer* buffer = getMeshBuffer(index);
    return buffer ? buffer->getMaterial() : ISceneNode::getMaterial(index);
}

void CColladaMeshSceneNode::onMaterialChanged()
{
    video::IVideoDriver* driver = m_sceneManager ? m_sceneManager->getVideoDriver() : nullptr;
    m_transparentCount = 0;
    m_solidCount = 0;
    const u32 count = m_mesh ? m_mesh->getMeshBufferCount() : 0;
    m_transparency.set_used(count);
    for (u32 i = 0; i < count; ++i) {
        // Without a driver there is no renderer to ask, and every buffer counts as solid.
        const bool transparent = driver && isTransparent(driver, materialOf(i, getMeshBuffer(i)));
        m_transparency[i] = transparent ? 1 : 0;
        // Buffers that were left out are counted as well, so the two counts add up to the number
        // of buffers.
        ++(transparent ? m_transparentCount : m_solidCount);
    }
}

void CColladaMeshSceneNode::refreshMaterialCache()
{
    // Transparency is worked out again only after a change, not on each registration.
    if (!m_materialsDirty)
        return;
    onMaterialChanged();
    m_materialsDirty = false;
}

// Registration and drawing -------------------------------------------------------------

void CColladaMeshSceneNode::clearShownMarks()
{
    const u32 count = m_mesh ? m_mesh->getMeshBufferCount() : 0;
    for (u32 i = 0; i < count; ++i)
        if (IMeshBuffer* buffer = m_mesh->getMeshBuffer(i))
            buffer->setShown(false);
}

void CColladaMeshSceneNode::setVisible(bool visible)
{
    // Hiding the node also clears the shown marks, because a hidden node returns early from
    // registration and would leave them set.
    ISceneNode::setVisible(visible);
    if (!visible)
        clearShownMarks();
}

void CColladaMeshSceneNode::notifyVisibilityChanged(bool visible)
{
    ISceneNode::notifyVisibilityChanged(visible);
    if (!visible)
        clearShownMarks();
}

void CColladaMeshSceneNode::OnAnimate(u32 timeMs)
{
    // A hidden node does not advance its mesh either.
    if (!isVisible())
        return;
    ISceneNode::OnAnimate(timeMs);
    if (m_mesh)
        m_mesh->onAnimate(timeMs);
}

void CColladaMeshSceneNode::OnRegisterSceneNode()
{
    if (!isVisible() || !m_mesh)
        return;
    // Must come before registerBuffers, which picks the render pass from m_transparency.
    refreshMaterialCache();
    video::IVideoDriver* driver = m_sceneManager ? m_sceneManager->getVideoDriver() : nullptr;
    if (!driver)
        return;
    // Culling skips only this node's own buffers; the base class registration below runs in both
    // cases.
    if (m_sceneManager->isCulled(this))
        clearShownMarks();
    else
        registerBuffers(driver);
    ISceneNode::OnRegisterSceneNode();
}

// Culling is off while the buffers register: the node passed as a whole.
void CColladaMeshSceneNode::registerBuffers(video::IVideoDriver* driver)
{
    // The old mode is kept so that it can be put back after the loop.
    const E_CULLING_TYPE culling = getAutomaticCulling();
    setAutomaticCulling(EAC_OFF);
    const u32 count = m_mesh->getMeshBufferCount();
    for (u32 i = 0; i < count; ++i) {
        IMeshBuffer* buffer = m_mesh->getMeshBuffer(i);
        if (!buffer)
            continue;
        buffer->setShown(true);
        const video::SMaterial* material = materialOf(i, buffer);
        const u32 prepared = m_mesh->onPrepareBufferForRendering(IColladaMesh::EPBS_REGISTER, driver, i);
        // Buffers with any other result are not registered for drawing, although they are already
        // marked as shown.
        if (prepared == IColladaMesh::EPBR_PRESENT || prepared == IColladaMesh::EPBR_PROCESSED) {
            const bool transparent = i < m_transparency.size() && m_transparency[i];
            m_sceneManager->registerNodeForRendering(this, material, renderDataOf(i),
                                                     transparent ? ESNRP_TRANSPARENT : ESNRP_SOLID, nullptr,
                                                     NODE_OWN_RENDERING_LAYER);
        } else if (prepared == IColladaMesh::EPBR_HARDWARE) {
            // Brings a skinned mesh's box up to date.
            m_mesh->getBoundingBox();
        }
    }
    setAutomaticCulling(culling);
}

// A mesh that already holds run-time memory for this frame is drawn as it
// stands.
void CColladaMeshSceneNode::render(void* data)
{
    video::IVideoDriver* driver = m_sceneManager ? m_sceneManager->getVideoDriver() : nullptr;
    if (!driver || !m_mesh)
        return;
    driver->setTransform(video::ETS_WORLD, getAbsoluteTransformation());
    // While the process buffer is in use, drawBuffer neither prepares nor releases, so the memory
    // stays with whoever set it up.
    drawBuffer(driver, data, !m_mesh->ProcessBufferInUse);
}

void CColladaMeshSceneNode::drawBuffer(video::IVideoDriver* driver, void* data, bool prepare)
{
    const u32 i = bufferOf(data);
    IMeshBuffer* buffer = getMeshBuffer(i);
    if (!buffer)
        return;
    // The result is tested as a bit, and the buffer is released below only if this very call had
    // it processed.
    const bool release = prepare &&
        (m_mesh->onPrepareBufferForRendering(IColladaMesh::EPBS_DRAW, driver, i) & IColladaMesh::EPBR_PROCESSED);
    // A derived buffer that got no run-time memory has no positions.
    if (hasPositions(*buffer)) {
        // materialOf cannot give null here, since the buffer exists and its own material is the
        // fallback.
        driver->setMaterial(*materialOf(i, buffer));
        driver->drawMeshBuffer(buffer);
    }
    // Stands outside the position test, so prepared memory is given back even when nothing was
    // drawn.
    if (release)
        m_mesh->releaseProcessBuffer(driver, i);
}

s32 CColladaMeshSceneNode::getRenderVertexCount(void* data)
{
    // Takes the same packed data as render; data that names no buffer counts 0 vertices.
    IMeshBuffer* buffer = getMeshBuffer(bufferOf(data));
    return buffer ? s32(buffer->getVertexCount()) : 0;
}

} // namespace scene
} // namespace engine
