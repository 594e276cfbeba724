// Construction, the check of the influences, and the prepare, draw and
// release protocol; the skeleton and the skinning itself are in
// CColladaSkinnedMesh_Skinning.cpp.
#include "CColladaSkinnedMesh.h"

#include "CMeshBufferProxy.h"
#include "collada/CColladaDatabase.h"
#include "collada/IRootSceneNode.h"
#include "os/Printer.h"
#include "video/IMaterialRenderer.h"
#include "video/IVideoDriver.h"

namespace engine {
namespace scene {

using collada::CMeshBufferProxy;

// The order of these steps matters. The id is set first because the error that instanciateMesh may
// log carries it. The source must be settled and its influences checked before prepareSkinBuffers,
// which adds up influence counts without a bounds check of its own. A refused source still leaves
// a usable object with zero buffers. Joint nodes cannot be found until attach supplies the node to
// search below.
CColladaSkinnedMesh::CColladaSkinnedMesh(const collada::CColladaDatabase& db, collada::SController& controller,
                                         res::vector<collada::String>*, collada::IRootSceneNode* root, bool dynamic,
                                         video::IVideoDriver* driver)
    : IColladaSkinnedMesh(db), m_skin(controller.skin())
{
    setId(controller.id.c_str());
    m_bindShape.setM(m_skin->bindShape);
    m_bindShapeIdentity = m_bindShape.isIdentity();
    instanciateMesh(root);
    prepareSkinBuffers(dynamic, driver);
}

CColladaSkinnedMesh::~CColladaSkinnedMesh()
{
    // Entries that stand for a left-out source buffer have no proxy to drop.
    for (u32 i = 0; i < m_buffers.size(); ++i)
        if (m_buffers[i].Proxy)
            m_buffers[i].Proxy->drop();
    if (m_source)
        m_source->drop();
}

// The source is a geometry, else a morph of that id (a skin of a skin, or
// of itself, is no source).
bool CColladaSkinnedMesh::instanciateMesh(collada::IRootSceneNode* root)
{
    const c8* id = collada::referencedId(m_skin->source);
    m_source = m_database.constructGeometry(id, root);
    // A controller is looked up when no geometry has the id. Without the MORPH test a skin that
    // names itself would construct itself again without end.
    collada::SController* controller = m_source ? nullptr : m_database.getController(id);
    if (controller && controller->type == collada::SController::MORPH)
        m_source = m_database.constructController(controller, root);
    // findInfluenceFault reads m_source, so a missing source has to be ruled out first.
    const c8* fault = m_source ? findInfluenceFault() : "no source";
    if (fault) {
        os::Printer::log((core::stringc("Skin left without geometry (") + fault + ")").c_str(), getId(), ELL_ERROR);
        // The root was handed to the construct calls, so the mesh is taken out of it while the
        // pointer is still valid, before the drop.
        if (m_source && root)
            root->removeMesh(m_source);
        if (m_source)
            m_source->drop();
        m_source = nullptr;
    }
    const u32 buffers = m_source ? m_source->getMeshBufferCount() : 0;
    MaterialBindings.set_used(buffers);
    for (u32 i = 0; i < buffers; ++i)
        MaterialBindings[i] = nullptr;
    if (!m_source)
        return false;
    // A start value: m_boxDirty is still set, so the first getBoundingBox computes the skeleton's
    // box over it.
    m_box = m_source->getBoundingBox();
    const u32 joints = u32(m_skin->joints.count);
    m_jointNodes.set_used(joints);
    for (u32 j = 0; j < joints; ++j)
        m_jointNodes[j] = nullptr;
    // The contents are filled in by prepareSkeletonMtxCache; m_skeletonDirty starts true, so skin
    // calls that before it reads a matrix.
    m_jointMatrices.set_used(16 * joints);
    return true;
}

// Past the vertices the buffers use and those before them (a buffer
// without indices may start past its end).
u32 CColladaSkinnedMesh::sourceVertexEnd() const
{
    // With one buffer of start 40 and end 0 the result is 40, not 0: prepareSkinBuffers adds up
    // the counts of the 40 vertices before the start, so those must exist too.
    u32 end = 0;
    for (u32 i = 0; i < m_source->getMeshBufferCount(); ++i)
        if (const IMeshBuffer* buffer = m_source->getMeshBuffer(i))
            end = core::max_(end, core::max_(buffer->getVertexIndexStart(), buffer->getVertexIndexEnd()));
    return end;
}

// One pass over the influences of every vertex the source's buffers use.
const c8* CColladaSkinnedMesh::findInfluenceFault() const
{
    // The checks build on one another: the counts must cover the vertices before they are summed,
    // and the sum must fit the stored pairs before the pairs are read. skin and computeBoundingBox
    // index these arrays unchecked and rely on this result.
    const s32 joints = m_skin->joints.count;
    if (m_skin->inverseBindMatrices.count < joints)
        return "fewer inverse bind matrices than joints";
    // No joint boxes at all is valid: computeBoundingBox then uses the joints' positions.
    if (m_skin->jointBoxes.count != 0 && m_skin->jointBoxes.count < joints)
        return "fewer joint boxes than joints";
    const u32 vertices = sourceVertexEnd();
    if (u32(m_skin->influenceCounts.count) < vertices)
        return "fewer influence counts than source vertices";
    // Counts 2, 3 and 1 make 6 pairs, which must lie at the front of the influence array. Pairs
    // beyond the sum belong to no used vertex and are not examined.
    u32 pairs = 0;
    for (u32 v = 0; v < vertices; ++v)
        pairs += m_skin->influenceCounts[s32(v)];
    if (pairs > u32(m_skin->influences.count))
        return "more influences than the file holds";
    const collada::SSkinInfluence* influences = m_skin->influences.begin();
    for (u32 k = 0; k < pairs; ++k)
        if (influences[k].joint >= joints || influences[k].weight >= m_skin->weights.count)
            return "influence index out of range";
    return nullptr;
}

void CColladaSkinnedMesh::prepareSkinBuffers(bool dynamic, video::IVideoDriver* driver)
{
    const u32 count = m_source ? m_source->getMeshBufferCount() : 0;
    m_buffers.reallocate(count);
    for (u32 i = 0; i < count; ++i) {
        IMeshBuffer* buffer = m_source->getMeshBuffer(i);
        // Pairs are stored one vertex after another, so the buffer's first pair is the sum of the
        // counts before its start. With counts 2, 3, 1, 4 and start 2 it is 2 + 3 = 5.
        u32 first = 0;
        for (u32 v = 0; buffer && v < buffer->getVertexIndexStart(); ++v)
            first += m_skin->influenceCounts[s32(v)];
        CMeshBufferProxy* proxy = buffer ? new CMeshBufferProxy(buffer, &m_box) : nullptr;
        // A left-out buffer still gets an entry, because the same index is used for m_buffers and
        // for the source's buffers.
        m_buffers.push_back(SBuffer{ proxy, first, collada::CFloatComponents(buffer) });
        if (!proxy)
            continue;
        // Without a driver there is nobody to ask for persistent memory, so the proxy starts empty
        // as in the dynamic case.
        if (dynamic || !driver) {
            proxy->clearComputedData();
            continue;
        }
        // The source's normals are not consulted here. If it has none, skin fills the granted
        // normals with zeros.
        const u32 mask = proxy->getMaterial().getFlag(video::EMF_LIGHTING) ? video::EVA_POSITION | video::EVA_NORMAL
                                                                           : video::EVA_POSITION;
        collada::grantProcessMemory(driver, *proxy, mask, video::EPBT_PERSISTENT, true);
        ProcessBufferInUse = true;
    }
}

void CColladaSkinnedMesh::attach(ISceneNode* node)
{
    // The mesh keeps plain pointers to this node and, through the lookup, to the joints' matrices,
    // so those nodes must live as long as the mesh uses them. With skinning off the lookup is put
    // off and its flag stays set.
    m_attach = node;
    m_skeletonDirty = m_boxDirty = m_jointPointersDirty = true;
    prepareSkeletonMtxPtrCache();
}

IMeshBuffer* CColladaSkinnedMesh::getMeshBuffer(u32 index) const
{
    // Not range checked: index must be below getMeshBufferCount. The result is null for a left-out
    // buffer.
    return m_buffers[index].Proxy;
}

const core::aabbox3df& CColladaSkinnedMesh::getBoundingBox() const
{
    if (m_boxDirty)
        computeBoundingBox();
    return m_box;
}

void CColladaSkinnedMesh::onAnimate(u32 timeMs)
{
    // The source is animated as well, since it may be a morph. The skeleton is merely marked here;
    // the work is done by the first skin or box request afterwards, so the joints' world matrices
    // must be up to date by then.
    if (m_source)
        m_source->onAnimate(timeMs);
    m_skeletonDirty = m_boxDirty = true;
}

// Skinning switches ----------------------------------------------------------------

void CColladaSkinnedMesh::clearProxies()
{
    for (u32 i = 0; i < m_buffers.size(); ++i)
        if (m_buffers[i].Proxy)
            m_buffers[i].Proxy->clearComputedData();
}

// The unskinned source is drawn, its components as floats.
void CColladaSkinnedMesh::pointProxiesAtSource()
{
    for (u32 i = 0; i < m_buffers.size(); ++i) {
        if (!m_buffers[i].Proxy)
            continue;
        video::S3DVertexComponentArrays& arrays = m_buffers[i].Proxy->getArrays();
        arrays.Position = m_buffers[i].Source.positions();
        arrays.Normal = m_buffers[i].Source.normals();
    }
}

// Turning skinning back on looks the joints up again and recomputes them.
void CColladaSkinnedMesh::setIsSkinningEnabled(bool enable)
{
    // This compares with the old state, so it has to run before the base class call at the end.
    if (enable && !SkinningEnabled)
        m_skeletonDirty = m_boxDirty = m_jointPointersDirty = true;
    // While process memory is in use the proxies are left alone; releaseProcessBuffer points them
    // at the source later if skinning is off by then.
    if (!ProcessBufferInUse) {
        if (enable)
            clearProxies();
        else
            pointProxiesAtSource();
    }
    IColladaSkinnedMesh::setIsSkinningEnabled(enable);
}

// Prepare, draw, release ----------------------------------------------------------

// A morph source blends its buffer first, into memory granted before this
// mesh's; the two are given back in reverse order.
u32 CColladaSkinnedMesh::onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver,
                                                     u32 buffer)
{
    CMeshBufferProxy* proxy = buffer < m_buffers.size() ? m_buffers[buffer].Proxy : nullptr;
    if (!proxy)
        return video::EPBR_NONE;
    // The source goes first because skin reads the positions this call may have just blended.
    u32 result = m_source->onPrepareBufferForRendering(step, driver, buffer);
    // One flag serves the whole mesh, so a buffer prepared for drawing must be released before the
    // next one is prepared.
    m_sourceReleasePending = step == EPBS_DRAW && (result & EPBR_PROCESSED);
    // The source's own result is passed on, so a processed morph buffer still gets its release
    // through this mesh.
    if (!SkinningEnabled)
        return result;
    // Normals are asked for when the material is lit and the source has some to skin; otherwise
    // positions suffice.
    const bool normals = proxy->getMaterial().getFlag(video::EMF_LIGHTING) && m_buffers[buffer].Source.normals().Data;
    const u32 mask = normals ? video::EVA_POSITION | video::EVA_NORMAL : video::EVA_POSITION;
    const video::E_PROCESS_BUFFER_TYPE type = step == EPBS_REGISTER ? video::EPBT_PERSISTENT : video::EPBT_SCRATCH;
    result = collada::grantProcessMemory(driver, *proxy, mask, type, false);
    if (result & EPBR_PROCESSED) {
        ProcessBufferInUse = true;
        skin(buffer);
    } else if (m_sourceReleasePending) {
        // Nothing will be released for this draw: the source's memory goes now.
        m_source->releaseProcessBuffer(driver, buffer);
        m_sourceReleasePending = false;
    }
    return result;
}

void CColladaSkinnedMesh::releaseProcessBuffer(video::IVideoDriver* driver, u32 buffer)
{
    // This mesh's memory is given back before the source's, which was granted earlier.
    IColladaSkinnedMesh::releaseProcessBuffer(driver, buffer);
    if (m_sourceReleasePending) {
        m_source->releaseProcessBuffer(driver, buffer);
        m_sourceReleasePending = false;
    }
    // Catches up on a switch-off that came while process memory was in use, when
    // setIsSkinningEnabled left the proxies as they were.
    if (!SkinningEnabled)
        pointProxiesAtSource();
}

} // namespace scene
} // namespace engine
