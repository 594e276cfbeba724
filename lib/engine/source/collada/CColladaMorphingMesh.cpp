/*
 * Blends a base geometry with weighted morph targets, writing the result into process memory when
 * a buffer is prepared for drawing. Construction builds the meshes, wraps the base's buffers in
 * proxies and notes which target buffers can be blended into which base buffer. At a draw,
 * onPrepareBufferForRendering asks for memory and, if it is reported as processed, morph adds up
 * the weighted sources there. Targets, weights and sources share one numbering in which entry 0 is
 * the base, so a mesh that failed to build still keeps its place.
 */
#include "CColladaMorphingMesh.h"

#include "CMeshBufferProxy.h"
#include "collada/CColladaFactory.h"
#include "os/Printer.h"
#include "video/IMaterialRenderer.h"
#include "video/IVideoDriver.h"

#include <cstring>

namespace engine {
namespace collada {

namespace {

// to = w from when initialising, else to += w from, over vertices first to
// end - 1; a whole copy when the weight is 1 and both are packed.
void blendInto(const SAccessor& to, const SAccessor& from, f32 w, u32 first, u32 end, bool initialise)
{
    // A stride of 12 means three floats and no gap, so 10 vertices are one copy of 120 bytes. With
    // any other stride a whole copy would carry along or overwrite what lies between the vertices.
    if (initialise && w == 1.0f && to.Stride == 12 && from.Stride == 12) {
        std::memcpy(floatsAt(to, first), floatsAt(from, first), size_t(end - first) * 12);
        return;
    }
    u8* out = elementAt(to, first);
    const u8* in = elementAt(from, first);
    for (u32 v = first; v < end; ++v, out += to.Stride, in += from.Stride) {
        f32* d = reinterpret_cast<f32*>(out);
        const f32* s = reinterpret_cast<const f32*>(in);
        // Assigns instead of adding, so whatever the memory held before does not enter the sum.
        if (initialise) {
            d[0] = w * s[0], d[1] = w * s[1], d[2] = w * s[2];
        } else if (w == 1.0f) {
            d[0] += s[0], d[1] += s[1], d[2] += s[2];
        } else {
            d[0] += w * s[0], d[1] += w * s[1], d[2] += w * s[2];
        }
    }
}

void clearFloats(const SAccessor& to, u32 first, u32 end)
{
    // Clears 12 bytes per vertex and steps by the stride, so other components interleaved with
    // this one are kept.
    for (u8* out = elementAt(to, first); first < end; ++first, out += to.Stride)
        std::memset(out, 0, 12);
}

} // namespace

CColladaMorphingMesh::CColladaMorphingMesh(const CColladaDatabase& db, SController& controller, bool dynamic,
                                           video::IVideoDriver* driver)
    : IColladaMesh(db), m_morph(controller.morph())
{
    // The id comes first because the errors logged by the next two calls name it. The meshes must
    // exist before the buffers are prepared; without a base there are simply no buffers.
    setId(controller.id.c_str());
    instanciateMesh();
    prepareMorphBuffers(dynamic, driver);
}

CColladaMorphingMesh::~CColladaMorphingMesh()
{
    // Proxies go before the meshes, as each was given the address of the base's bounding box.
    // Entries are null for buffers that were left out.
    for (u32 i = 0; i < m_proxies.size(); ++i)
        if (m_proxies[i])
            m_proxies[i]->drop();
    for (u32 e = 0; e < m_targets.size(); ++e)
        if (m_targets[e].Mesh)
            m_targets[e].Mesh->drop();
}

// Targets are built whatever their target-only flag: that is what it is for.
bool CColladaMorphingMesh::instanciateMesh()
{
    const s32 count = m_morph->targets.count;
    // One more than the targets, for the base.
    m_targets.reallocate(u32(count) + 1);
    const c8* baseId = referencedId(m_morph->base);
    scene::IColladaMesh* baseMesh = m_database.constructGeometry(baseId, nullptr);
    if (!baseMesh)
        os::Printer::log(m_database.getController(baseId) ? "Morph base is a controller, which is not blended"
                                                          : "Morph base not found",
                         getId(), ELL_ERROR);
    // Added even when null, so entry 0 exists in every case and target t is entry t + 1.
    m_targets.push_back(STarget{ baseMesh, 1.0f });
    const f32* weights = m_morph->weights.get();
    for (s32 t = 0; t < count; ++t) {
        SGeometry* geometry = m_morph->targets[t].get();
        scene::IColladaMesh* mesh = geometry ? m_database.getFactory()->createGeometry(m_database, geometry) : nullptr;
        // A target that could not be built is kept as a null mesh to hold the numbering. Without a
        // weight list each target starts at 0 and adds nothing.
        m_targets.push_back(STarget{ mesh, weights ? weights[t] : 0.0f });
    }
    m_weights.set_used(m_targets.size());
    const u32 buffers = baseMesh ? baseMesh->getMeshBufferCount() : 0;
    MaterialBindings.set_used(buffers);
    for (u32 i = 0; i < buffers; ++i)
        MaterialBindings[i] = nullptr;
    return baseMesh != nullptr;
}

void CColladaMorphingMesh::prepareMorphBuffers(bool dynamic, video::IVideoDriver* driver)
{
    scene::IColladaMesh* baseMesh = base();
    const u32 count = baseMesh ? baseMesh->getMeshBufferCount() : 0;
    m_proxies.set_used(count);
    // A refused buffer stays as a null entry, so proxy i still stands for the base's buffer i.
    for (u32 i = 0; i < count; ++i)
        m_proxies[i] = proxyOf(baseMesh->getMeshBuffer(i));
    // Needs the proxies made above, and must run before maskOf below, which looks at the base's
    // normals through the sources.
    prepareSources();
    for (u32 i = 0; i < count; ++i) {
        if (!m_proxies[i])
            continue;
        // With a driver and a mesh that is not dynamic, persistent memory is requested now;
        // otherwise it is left to the prepare step of each draw.
        if (dynamic || !driver) {
            m_proxies[i]->clearComputedData();
        } else {
            grantProcessMemory(driver, *m_proxies[i], maskOf(i), video::EPBT_PERSISTENT, true);
            ProcessBufferInUse = true;
        }
    }
}

// Each draw is granted process memory for the buffer's whole vertex range.
// The file's check passes an undrawn buffer with an inverted range, and such
// a 16-bit range read as unsigned indices spans some four billion vertices.
CMeshBufferProxy* CColladaMorphingMesh::proxyOf(scene::IMeshBuffer* buffer)
{
    if (!buffer)
        return nullptr;
    // A buffer whose range ends at 200 but which has 150 vertices is left out, since morph would
    // read past its data. An empty range passes whatever its end is.
    if (vertexRangeOf(*buffer) > 0 && buffer->getVertexIndexEnd() > buffer->getVertexCount()) {
        os::Printer::log("Morph base buffer left out: its vertex range passes its vertices", getId(), ELL_ERROR);
        return nullptr;
    }
    return new CMeshBufferProxy(buffer, &base()->getBoundingBox());
}

// A target takes part in a buffer when its buffer covers the base's vertex
// range exactly.
void CColladaMorphingMesh::prepareSources()
{
    const u32 buffers = m_proxies.size();
    // One source per entry and buffer, entry after entry: with 3 buffers, entry 2 and buffer 1 are
    // at 2 * 3 + 1 = 7. Pairs that do not match are added too, or later ones would shift.
    m_sources.reallocate(m_targets.size() * buffers);
    for (u32 e = 0; e < m_targets.size(); ++e) {
        scene::IColladaMesh* mesh = m_targets[e].Mesh;
        bool refused = false;
        for (u32 i = 0; i < buffers; ++i) {
            const scene::IMeshBuffer* base = m_proxies[i] ? m_proxies[i]->getSource() : nullptr;
            const scene::IMeshBuffer* own = mesh && i < mesh->getMeshBufferCount() ? mesh->getMeshBuffer(i) : nullptr;
            // Both ends must agree because morph uses the base's vertex indices on every source.
            // Entry 0 is compared with its own buffers and so matches wherever there is a proxy.
            const bool matches = base && own && own->getVertexIndexStart() == base->getVertexIndexStart() &&
                own->getVertexIndexEnd() == base->getVertexIndexEnd();
            // Only buffers the base takes part in count, so a base buffer left out earlier is not
            // blamed on the target.
            refused = refused || (base && !matches);
            m_sources.push_back(CFloatComponents(matches ? own : nullptr));
        }
        // At most one message per target, however many buffers it misses. Entry 0 is passed over,
        // as a missing base was logged when the meshes were built.
        if (e > 0 && !mesh)
            os::Printer::log("Morph target not built", getId(), ELL_ERROR);
        else if (refused && e > 0)
            os::Printer::log("Morph target left out of buffers whose vertex range differs from the base's", getId(),
                             ELL_ERROR);
    }
}

scene::IMeshBuffer* CColladaMorphingMesh::getMeshBuffer(u32 index) const
{
    // index must be below the buffer count, and the result is null for a buffer that was left out.
    return m_proxies[index];
}

const core::aabbox3df& CColladaMorphingMesh::getBoundingBox() const
{
    // This is the base's box alone; weights and targets do not change it.
    return base() ? base()->getBoundingBox() : m_noBox;
}

u32 CColladaMorphingMesh::maskOf(u32 buffer) const
{
    const bool lit = m_proxies[buffer]->getMaterial().getFlag(video::EMF_LIGHTING);
    // The base decides for the whole blend: without normals in entry 0 none are requested, even if
    // a target has them. The buffer must have a proxy.
    return lit && sourceOf(0, buffer).normals().Data ? video::EVA_POSITION | video::EVA_NORMAL : video::EVA_POSITION;
}

// Drawing --------------------------------------------------------------------------

u32 CColladaMorphingMesh::onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver,
                                                      u32 buffer)
{
    CMeshBufferProxy* proxy = buffer < m_proxies.size() ? m_proxies[buffer] : nullptr;
    if (!proxy)
        return video::EPBR_NONE;
    const video::E_PROCESS_BUFFER_TYPE type = step == EPBS_REGISTER ? video::EPBT_PERSISTENT : video::EPBT_SCRATCH;
    const u32 result = grantProcessMemory(driver, *proxy, maskOf(buffer), type, false);
    // The blend is run only when the grant reports EPBR_PROCESSED; otherwise the result is passed
    // on and nothing is written.
    if (result & EPBR_PROCESSED) {
        ProcessBufferInUse = true;
        morph(buffer);
    }
    return result;
}

void CColladaMorphingMesh::releaseProcessBuffer(video::IVideoDriver* driver, u32 buffer)
{
    // Unlike the prepare step this checks nothing, so buffer must name an existing proxy.
    collada::releaseProcessMemory(driver, *m_proxies[buffer]);
    ProcessBufferInUse = false;
}

void CColladaMorphingMesh::currentWeights()
{
    // Copied afresh for each blend, so a weight changed in m_targets counts from the next one on.
    for (u32 e = 0; e < m_targets.size(); ++e)
        m_weights[e] = m_targets[e].Weight;
    m_weights[0] = 1.0f;
    if (m_morph->method != SMorphData::NORMALIZED)
        return;
    // The base takes what the targets leave: weights 0.3 and 0.2 give it 0.5, and 0.8 and 0.6 give
    // it -0.4, which is used as it is. With the other method it stays at 1.
    for (u32 e = 1; e < m_targets.size(); ++e)
        m_weights[0] -= m_weights[e];
}

// The first contributing entry initialises the memory, so nothing needs
// clearing first; normals follow only when it has them. Memory no entry
// writes is cleared rather than left as it was granted.
void CColladaMorphingMesh::morph(u32 buffer)
{
    CMeshBufferProxy* proxy = m_proxies[buffer];
    const u32 first = proxy->getVertexIndexStart();
    const u32 end = proxy->getVertexIndexEnd();
    // Also catches an inverted range, whose unsigned length would be enormous.
    if (end <= first)
        return;
    const SAccessor to = proxy->getArrays().Position;
    const SAccessor toNormals = proxy->getArrays().Normal;
    currentWeights();
    bool started = false;
    bool normals = false;
    for (u32 e = 0; e < m_targets.size(); ++e) {
        const CFloatComponents& source = sourceOf(e, buffer);
        const SAccessor from = source.positions();
        const f32 w = m_weights[e];
        // A skipped entry does not count as the first: if normalized targets add up to exactly 1,
        // the base has weight 0 and the first target with a weight initialises the memory.
        if (w == 0.0f || !from.Data)
            continue;
        const SAccessor fromNormals = source.normals();
        // Settled once, by the entry that initialises. A later entry cannot bring in normals, as
        // it would add to memory that was not set.
        if (!started)
            normals = toNormals.Data && fromNormals.Data;
        blendInto(to, from, w, first, end, !started);
        if (normals && fromNormals.Data)
            blendInto(toNormals, fromNormals, w, first, end, !started);
        // Only after both blends, since positions and normals each need the initialising pass.
        started = true;
    }
    if (!started)
        clearFloats(to, first, end);
    // Also reached when no entry contributed, as normals is still false then.
    if (toNormals.Data && !normals)
        clearFloats(toNormals, first, end);
}

} // namespace collada
} // namespace engine
