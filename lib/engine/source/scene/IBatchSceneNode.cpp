/*
 * Compiles a scene subtree into the batches of one mesh and draws the segments of them that are
 * visible. compile records the subtree's draws into the mesh, and postCompile lays out the
 * per-batch records, without which nothing is registered or drawn. In a frame registerForFrame
 * culls batches and segments into visible lists and registers them with the manager, which hands
 * render a number packed into its data pointer. A solid batch draws its whole list at once, while
 * transparent segments arrive singly and are gathered again into runs. Batches below
 * SolidBatchCount are solid, and both passes rely on that order.
 */
#include "scene/IBatchSceneNode.h"

#include "CProcessBufferHeap.h"
#include "io/IAttributes.h"
#include "scene/CBatchBuffer.h"
#include "scene/IBatchMesh.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"
#include "scene/SBoundedSegment.h"
#include "scene/SViewFrustum.h"
#include "video/CBatchListCompileData.h"
#include "video/IMaterialRenderer.h"
#include "video/IVideoDriver.h"

#include <cassert>
#include <cstdint>
#include <cstring>

namespace engine {
namespace scene {

namespace {

// getBoundingBox returns this by reference while there is no mesh, so it has to outlive the call.
const core::aabbox3df EmptyBox(0, 0, 0, 0, 0, 0);
// Asks invalidateVisibleIndexCache to lay out the whole cache anew instead of marking one batch.
constexpr u32 AllBatches = 0xFFFFFFFF;

// Stores, for every segment the driver reports while compiling, the layer
// of the node being drawn, then hands on to the callback it replaced.
class SSetSegmentLayerCompileCallback : public IBatchCompileCallback
{
public:
    SSetSegmentLayerCompileCallback(ISceneManager* manager, IBatchMesh* mesh, IBatchCompileCallback* previous)
        : Manager(manager), Mesh(mesh), Previous(previous)
    {
    }

    // The layer stored here is read back by registerTransparentBatches, which registers each
    // transparent segment under it. Solid batches go in with NODE_OWN_RENDERING_LAYER instead.
    void operator()(IBatchList* list, u32 batch, u32 segment, const SCompileInfo& info) override
    {
        s32 layer = 0;
        Manager->getCurrentRenderedNode(nullptr, &layer);
        Mesh->setRenderLayer(batch, segment, s16(layer));
        if (Previous)
            (*Previous)(list, batch, segment, info);
    }

    ISceneManager* Manager;
    IBatchMesh* Mesh;
    IBatchCompileCallback* Previous;
};

// The result carries a number, not an address: render converts it back, and it must never be
// dereferenced.
void* dataOf(u32 value)
{
    return reinterpret_cast<void*>(std::uintptr_t(value));
}

// Outward normals: the box is wholly outside when its corner nearest the
// inside is still outside.
bool isOutside(const core::plane3df& plane, const core::aabbox3df& box)
{
    // With normal (1, 0, 0) and D = -10, a box spanning 12 to 15 in X gives 12 - 10 = 2 and is
    // outside; one spanning 8 to 15 gives -2 and is kept, as is one that just touches the plane.
    const core::vector3df corner(plane.Normal.X < 0 ? box.MaxEdge.X : box.MinEdge.X,
                                 plane.Normal.Y < 0 ? box.MaxEdge.Y : box.MinEdge.Y,
                                 plane.Normal.Z < 0 ? box.MaxEdge.Z : box.MinEdge.Z);
    return plane.Normal.dotProduct(corner) + plane.D > 0;
}

// Segment culling that keeps every segment: off, and 4 (occlusion queries,
// which this engine does not run).
bool keepsEverySegment(s32 culling)
{
    return culling == EAC_OFF || culling == 4;
}

// Boxes that merely touch count as intersecting.
bool intersects(const core::aabbox3df& a, const core::aabbox3df& b)
{
    return a.MinEdge.X <= b.MaxEdge.X && a.MinEdge.Y <= b.MaxEdge.Y && a.MinEdge.Z <= b.MaxEdge.Z &&
        a.MaxEdge.X >= b.MinEdge.X && a.MaxEdge.Y >= b.MinEdge.Y && a.MaxEdge.Z >= b.MinEdge.Z;
}

} // namespace

// The mesh may be null, in which case the first compile allocates one. A given mesh is grabbed
// here to match the drop in the destructor.
IBatchSceneNode::IBatchSceneNode(s32 id, IBatchMesh* mesh, bool registerSolidBatchesOnce)
    : IMeshSceneNode(id), Mesh(mesh), RegisterSolidBatchesOnce(registerSolidBatchesOnce)
{
    if (Mesh)
        Mesh->grab();
}

IBatchSceneNode::~IBatchSceneNode()
{
    freeRecords();
    delete[] VisibleIndexCache;
    if (Mesh)
        Mesh->drop();
}

void IBatchSceneNode::freeRecords()
{
    delete[] BatchRecords;
    BatchRecords = nullptr;
}

IMesh* IBatchSceneNode::getMesh()
{
    return Mesh;
}

// Runs drawPass between beginCompile and endCompile, so that what it draws lands in the mesh. The
// manager's culling and transparent pass settings and the mesh's callback are changed for that
// time and put back afterwards. Without a driver it returns before touching the old batches.
template <class DrawPass>
void IBatchSceneNode::compileWith(DrawPass drawPass, bool skipPostCompile, u32 vertexBytes, u32 indexBytes)
{
    ISceneManager* manager = getSceneManager();
    video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
    if (!driver)
        return;
    // Kept without a grab; the destructor drops it like a mesh that was passed in.
    if (!Mesh)
        Mesh = allocateDefaultBatchMesh();
    // Records of the old batches must not meet the new ones.
    freeRecords();
    Mesh->clear();

    // Everything of the subtree goes in, whatever the camera sees now, and
    // transparent geometry in the same pass and order as solid.
    const bool culling = manager->isCullingEnabled();
    manager->disableCulling();
    const bool transparentAsSolid = manager->isTransparentPassRegisteredAsSolid();
    manager->setRegisterTransparentPassAsSolid(true);
    SSetSegmentLayerCompileCallback callback(manager, Mesh, Mesh->getCompileCallback());
    Mesh->setCompileCallback(&callback);
    video::CBatchListCompileData data(Mesh, vertexBytes, indexBytes);
    driver->beginCompile(&data);
    drawPass(manager);
    driver->endCompile();
    // The temporary callback lives on this stack frame, so the mesh must let go of it before the
    // method returns.
    Mesh->setCompileCallback(callback.Previous);
    manager->setRegisterTransparentPassAsSolid(transparentAsSolid);
    if (culling)
        manager->enableCulling();

    // The value from sort is taken as the number of solid batches, which is also the index of the
    // first transparent one.
    SolidBatchCount = CurrentTransparentBatch = s32(Mesh->sort(driver));
    Mesh->updateBoundingBox();
    // When this is skipped the records stay freed, and the node registers and draws no batches
    // until postCompile is called.
    if (!skipPostCompile)
        postCompile();
}

void IBatchSceneNode::compile(ISceneNode* root, bool skipPostCompile, u32 vertexBytes, u32 indexBytes)
{
    // Hidden meanwhile, so that the node does not draw its old batches into the new.
    const bool visible = isVisible();
    setVisible(false);
    compileWith([root](ISceneManager* manager) { manager->drawAll(root ? root : manager->getRootSceneNode()); },
                skipPostCompile, vertexBytes, indexBytes);
    setVisible(visible);
}

void IBatchSceneNode::compile(const core::array<ISceneNode*>& roots, bool skipPostCompile, u32 vertexBytes,
                              u32 indexBytes)
{
    if (roots.empty())
        return;
    compileWith(
        [&roots](ISceneManager* manager) {
            // Leaves out the last root, which drawAll takes below. With three roots, i starts at
            // 2, so roots 1 and 0 are registered in that order and then drawAll gets root 2.
            for (u32 i = roots.size() - 1; i-- > 0;)
                roots[i]->OnRegisterSceneNode();
            manager->drawAll(roots.getLast());
        },
        skipPostCompile, vertexBytes, indexBytes);
}

// Without a driver, a buffer or a material renderer the batch counts as solid.
bool IBatchSceneNode::isTransparentBatch(video::IVideoDriver* driver, u32 batch) const
{
    const CBatchBuffer* buffer = Mesh->getBuffer(batch);
    const video::IMaterialRenderer* renderer =
        driver && buffer ? driver->getMaterialRenderer(buffer->getMaterial().getMaterialType()) : nullptr;
    return renderer && renderer->isTransparent();
}

// Backs the assertion in postCompile. With no driver there is no way to tell the materials apart,
// so the order is accepted.
bool IBatchSceneNode::solidBatchesComeFirst()
{
    ISceneManager* manager = getSceneManager();
    video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
    if (!driver)
        return true;
    for (u32 b = 0; b < Mesh->getBatchCount(); ++b)
        if (isTransparentBatch(driver, b) != (s32(b) >= SolidBatchCount))
            return false;
    return true;
}

// Builds the records that registration and drawing need from the mesh as it is now, so it has to
// run again whenever the batches or their segment counts change. A negative SolidBatchCount means
// not known yet: the solid batches are then counted from the front up to the first transparent
// one.
void IBatchSceneNode::postCompile()
{
    if (!Mesh)
        return;
    const u32 batches = Mesh->getBatchCount();
    if (SolidBatchCount < 0) {
        ISceneManager* manager = getSceneManager();
        video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
        u32 solid = 0;
        while (solid < batches && !isTransparentBatch(driver, solid))
            ++solid;
        SolidBatchCount = CurrentTransparentBatch = s32(solid);
    }
    assert(solidBatchesComeFirst() &&
           "the solid pass draws the batches below SolidBatchCount, the transparent the rest");

    u32 segments = 0;
    for (u32 b = 0; b < batches; ++b)
        segments += Mesh->getSegmentCount(b);
    freeRecords();
    // One block holds the fixed fields of the batches, then one visible list per batch with room
    // for all its segments. For two batches of 3 and 2 segments the lists begin at 2 * ERF_COUNT
    // and 2 * ERF_COUNT + 3, and the block has 2 * ERF_COUNT + 5 entries.
    BatchRecords = new u32[batches * ERF_COUNT + segments];
    u32 list = batches * ERF_COUNT;
    MaxSolidIndexCount = MaxTransparentIndexCount = 0;
    for (u32 b = 0; b < batches; ++b) {
        record(b, ERF_VISIBLE) = record(b, ERF_LAST_DRAWN) = record(b, ERF_STAMP) = 0;
        record(b, ERF_DIRTY) = 1;
        record(b, ERF_LIST) = list;
        list += Mesh->getSegmentCount(b);
        // The largest index count of each kind sizes the scratch memory, so that one size fits
        // every batch of that kind.
        u32& largest = s32(b) < SolidBatchCount ? MaxSolidIndexCount : MaxTransparentIndexCount;
        const u32 indices = Mesh->getBuffer(b) ? Mesh->getBuffer(b)->getIndexCount() : 0;
        largest = indices > largest ? indices : largest;
    }
    invalidateVisibleIndexCache(AllBatches);
}

// Gives each segment without a box one from the array, so that culling need not compute it anew
// for every registration. Boxes set from elsewhere are kept. The segments point into the array, so
// the caller must keep it alive and must not resize it while they are in use.
void IBatchSceneNode::assignStaticBoxes(core::array<core::aabbox3df>& boxes)
{
    if (!Mesh)
        return;
    // Boxes this array gave out before are handed out afresh: the array is
    // sized first and the pointers taken after, so none outlives a resize.
    const core::aabbox3df* begin = boxes.const_pointer();
    const core::aabbox3df* end = begin + boxes.size();
    u32 needed = 0;
    for (u32 b = 0; b < Mesh->getBatchCount(); ++b)
        for (u32 s = 0; s < Mesh->getSegmentCount(b); ++s) {
            SBoundedSegment& segment = Mesh->getBoundedSegment(b, s);
            if (segment.Box >= begin && segment.Box < end)
                segment.Box = nullptr;
            needed += segment.Box ? 0 : 1;
        }
    boxes.set_used(needed);
    u32 next = 0;
    // Visits the segments in the same order and by the same test as the counting loop, so next
    // ends at exactly needed.
    for (u32 b = 0; b < Mesh->getBatchCount(); ++b)
        for (u32 s = 0; s < Mesh->getSegmentCount(b); ++s) {
            SBoundedSegment& segment = Mesh->getBoundedSegment(b, s);
            if (segment.Box)
                continue;
            Mesh->getSegmentBoundingBox(b, s, boxes[next]);
            segment.Box = &boxes[next++];
        }
}

// For one batch this just marks its indices for refilling at the next partial draw. For AllBatches
// it allocates the cache again, which is needed once the number or the size of the solid batches
// changes. Without records it does nothing; postCompile calls it again when they exist.
void IBatchSceneNode::invalidateVisibleIndexCache(u32 batch)
{
    if (!HasVisibleIndexCache || !BatchRecords)
        return;
    if (batch != AllBatches) {
        if (batch < Mesh->getBatchCount())
            record(batch, ERF_DIRTY) = 1;
        return;
    }
    if (SolidBatchCount <= 0)
        return;
    // Two words of header per solid batch (the cached count and where the
    // batch's indices begin, in indices), then an area per solid batch.
    const u32 solid = u32(SolidBatchCount);
    // Sizes are in u16 units, and the two u32 header words of a batch take four of them. Two solid
    // batches with 300 and 120 indices need 8 + 300 + 120 = 428 units, and their areas begin at 8
    // and 308.
    u32 size = 4 * solid;
    for (u32 b = 0; b < solid; ++b)
        size += Mesh->getBuffer(b) ? Mesh->getBuffer(b)->getIndexCount() : 0;
    delete[] VisibleIndexCache;
    VisibleIndexCache = new u16[size];
    u32* header = reinterpret_cast<u32*>(VisibleIndexCache);
    u32 position = 4 * solid;
    for (u32 b = 0; b < solid; ++b) {
        header[2 * b] = 0;
        header[2 * b + 1] = position;
        position += Mesh->getBuffer(b) ? Mesh->getBuffer(b)->getIndexCount() : 0;
        // The new areas hold no indices yet, so each batch has to be filled before its first draw
        // from the cache.
        record(b, ERF_DIRTY) = 1;
    }
}

// Switching on before the first compile just stores the flag, since the cache is allocated by
// postCompile once the batches are known.
void IBatchSceneNode::setHasVisibleIndexCache(bool on)
{
    if (on == HasVisibleIndexCache)
        return;
    HasVisibleIndexCache = on;
    if (on && Mesh && Mesh->getBatchCount()) {
        invalidateVisibleIndexCache(AllBatches);
    } else if (!on) {
        delete[] VisibleIndexCache;
        VisibleIndexCache = nullptr;
    }
}

void IBatchSceneNode::clearVisibleSegments()
{
    if (!BatchRecords)
        return;
    for (u32 b = 0; b < Mesh->getBatchCount(); ++b)
        record(b, ERF_VISIBLE) = 0;
}

u32 IBatchSceneNode::getVisibleSegmentCount(u32 batch) const
{
    return BatchRecords && batch < Mesh->getBatchCount() ? record(batch, ERF_VISIBLE) : 0;
}

// Clears the visible lists first, so that a culled node leaves no segments of the last frame
// behind. The node is tested as a whole, then batch by batch, then segment by segment, each test
// sparing the finer ones below it. A culled node still runs the base class's registration.
void IBatchSceneNode::registerForFrame()
{
    if (!isVisible())
        return;
    clearVisibleSegments();
    ISceneManager* manager = getSceneManager();
    if (!manager || !BatchRecords || manager->isCulled(this)) {
        ISceneNode::OnRegisterSceneNode();
        return;
    }
    const bool culling = manager->isCullingEnabled();
    const ICameraSceneNode* camera = culling ? manager->getActiveCamera() : nullptr;
    const SViewFrustum* frustum = camera ? camera->getViewFrustum() : nullptr;
    const s32 batchCulling = culling ? BatchCulling : 0;
    const s32 segmentCulling = culling ? SegmentCulling : 0;
    // The entries below are culled here, not again by the manager.
    if (culling)
        manager->disableCulling();

    // The new stamp marks this registration: a segment whose VisibleTick equals it is already
    // listed, and one that carries the batch's older stamp was listed last time.
    ++RegistrationStamp;
    for (u32 b = 0; b < Mesh->getBatchCount(); ++b) {
        if (batchCulling && manager->isCulled(Mesh->getBatchBoundingBox(b), E_CULLING_TYPE(batchCulling)))
            continue;
        collectVisibleSegments(b, segmentCulling, frustum);
    }

    // Either each visible solid batch gets an entry with its own material, or a single entry
    // stands for all of them, and render then draws them in batch order.
    if (!RegisterSolidBatchesOnce)
        registerSolidBatches();
    else if (updateInfo(0, u32(SolidBatchCount)) != 0)
        manager->registerNodeForRendering(this, nullptr, dataOf(AllSolidBatches), ESNRP_AUTOMATIC, nullptr,
                                          NODE_OWN_RENDERING_LAYER);
    registerTransparentBatches();

    // Culling is back on before the base class's registration runs, so that switching it off
    // affects just this node's own entries.
    if (culling)
        manager->enableCulling();
    ISceneNode::OnRegisterSceneNode();
}

// With the index cache on, the segments go through addVisibleSegment even when none is culled,
// because the stamps set there decide whether the cached indices still hold.
void IBatchSceneNode::collectVisibleSegments(u32 batch, s32 culling, const SViewFrustum* frustum)
{
    const u32 segments = Mesh->getSegmentCount(batch);
    if (keepsEverySegment(culling) && !HasVisibleIndexCache) {
        // The whole batch, with its own indices.
        u32* list = visibleList(batch);
        for (u32 s = 0; s < segments; ++s)
            list[s] = s;
        record(batch, ERF_VISIBLE) = segments;
        return;
    }
    for (u32 s = 0; s < segments; ++s)
        if (isSegmentVisible(batch, s, culling, frustum))
            addVisibleSegment(batch, s);
}

bool IBatchSceneNode::isSegmentVisible(u32 batch, u32 segment, s32 culling, const SViewFrustum* frustum) const
{
    const SBoundedSegment& s = Mesh->getBoundedSegment(batch, segment);
    // The stamp test keeps a segment from being listed twice in one registration, which also keeps
    // the list within the room postCompile gave it.
    if (s.VisibleTick == RegistrationStamp || !s.Enabled)
        return false;
    // A segment with a source follows that source's shown state alone; its box is not tested.
    if (s.Source)
        return s.Source->isShown();
    if (keepsEverySegment(culling))
        return true;
    if (culling != EAC_BOX && culling != EAC_FRUSTUM_BOX && culling != EAC_FRUSTUM_BOX_3)
        return false;
    // With no active camera there is nothing to test against, so the segment is kept.
    if (!frustum)
        return true;
    core::aabbox3df computed;
    if (!s.Box)
        Mesh->getSegmentBoundingBox(batch, segment, computed);
    const core::aabbox3df& box = s.Box ? *s.Box : computed;
    if (culling == EAC_BOX)
        return intersects(frustum->boundingBox, box);
    if (culling == EAC_FRUSTUM_BOX) {
        for (const core::plane3df& plane : frustum->planes)
            if (isOutside(plane, box))
                return false;
        return true;
    }
    // Tests just three planes, which is cheaper but keeps boxes that lie wholly above, below or
    // before the view.
    return !isOutside(frustum->planes[SViewFrustum::VF_LEFT_PLANE], box) &&
        !isOutside(frustum->planes[SViewFrustum::VF_RIGHT_PLANE], box) &&
        !isOutside(frustum->planes[SViewFrustum::VF_FAR_PLANE], box);
}

void IBatchSceneNode::addVisibleSegment(u32 batch, u32 segment)
{
    SBoundedSegment& s = Mesh->getBoundedSegment(batch, segment);
    // A segment that was not in the list at the batch's last registration
    // changes the batch's index list.
    if (s.VisibleTick != record(batch, ERF_STAMP))
        record(batch, ERF_DIRTY) = 1;
    // Overwritten after the comparison above, which needs the stamp of the segment's previous
    // listing.
    s.VisibleTick = RegistrationStamp;
    u32& visible = record(batch, ERF_VISIBLE);
    visibleList(batch)[visible++] = segment;
}

// A newcomer already marked its batch dirty in addVisibleSegment; the count comparison here
// catches segments that left. Going from segments 0, 1, 2 to 0, 2 brings no newcomer, but 2
// differs from 3. With no newcomer and an equal count the list is the same, and the cached indices
// can stay.
void IBatchSceneNode::registerSolidBatches()
{
    ISceneManager* manager = getSceneManager();
    for (u32 b = 0; b < u32(SolidBatchCount); ++b) {
        // The number is the batch plus one; render takes the one off again.
        if (record(b, ERF_VISIBLE))
            manager->registerNodeForRendering(this, &Mesh->getBuffer(b)->getMaterial(), dataOf(b + 1), ESNRP_SOLID,
                                              nullptr, NODE_OWN_RENDERING_LAYER);
        record(b, ERF_STAMP) = RegistrationStamp;
        if (record(b, ERF_VISIBLE) != record(b, ERF_LAST_DRAWN))
            record(b, ERF_DIRTY) = 1;
    }
}

// Does the bookkeeping of registerSolidBatches for the single-entry mode and returns the number of
// visible segments, so that an entry is registered just when there is something to draw.
u32 IBatchSceneNode::updateInfo(u32 first, u32 end)
{
    u32 total = 0;
    for (u32 b = first; b < end; ++b) {
        const u32 visible = record(b, ERF_VISIBLE);
        if (!visible)
            continue;
        record(b, ERF_STAMP) = RegistrationStamp;
        if (visible != record(b, ERF_LAST_DRAWN))
            record(b, ERF_DIRTY) = 1;
        total += visible;
    }
    return total;
}

// Registers each visible segment by itself with its center, so that segments of different batches
// and other nodes can be drawn in between one another.
void IBatchSceneNode::registerTransparentBatches()
{
    ISceneManager* manager = getSceneManager();
    for (u32 b = u32(SolidBatchCount); b < Mesh->getBatchCount(); ++b) {
        const video::SMaterial& material = Mesh->getBuffer(b)->getMaterial();
        const u32* list = visibleList(b);
        for (u32 i = 0; i < record(b, ERF_VISIBLE); ++i) {
            const u32 segment = list[i];
            const core::vector3df center = Mesh->getSegmentCenter(b, segment);
            // Batch 3 and segment 5 give 3 + 6 * SegmentDataStep; render gets 3 back as the
            // remainder and 6 - 1 = 5 from the division. The added one keeps the value at or above
            // SegmentDataStep, apart from the solid batch numbers. Batch numbers must stay below
            // SegmentDataStep for this to work.
            manager->registerNodeForRendering(this, &material, dataOf(b + (segment + 1) * SegmentDataStep),
                                              ESNRP_TRANSPARENT, &center, Mesh->getRenderLayer(b, segment));
        }
        record(b, ERF_STAMP) = RegistrationStamp;
        // Refilled in the order the manager draws the segments.
        record(b, ERF_VISIBLE) = 0;
    }
}

// Decodes what the registration packed into data. Solid batches are drawn at once, while a
// transparent segment is put on its batch's list and drawn when its run ends, so that neighbours
// in the manager's order share a draw call.
void IBatchSceneNode::render(void* data)
{
    ISceneManager* manager = getSceneManager();
    video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
    if (!driver || !BatchRecords)
        return;
    driver->setTransform(video::ETS_WORLD, getAbsoluteTransformation());
    const bool batching = driver->getOption(video::EDO_BATCHING);
    if (batching)
        driver->setOption(video::EDO_BATCHING, false);

    const u32 value = u32(reinterpret_cast<std::uintptr_t>(data));
    if (value == AllSolidBatches) {
        for (u32 b = 0; b < u32(SolidBatchCount); ++b)
            renderSolidBatch(driver, b);
    } else if (value < SegmentDataStep) {
        renderSolidBatch(driver, value - 1);
    } else {
        const u32 batch = value % SegmentDataStep;
        const u32 segment = value / SegmentDataStep - 1;
        if (batch < Mesh->getBatchCount() && segment < Mesh->getSegmentCount(batch)) {
            // An empty list means a new run begins, so the run of the batch gathered before is
            // drawn first. For the order A1, B1, A2 the arrival of B1 draws A1 and that of A2
            // draws B1, which keeps the manager's order.
            if (record(batch, ERF_VISIBLE) == 0) {
                flushTransparentBatch(driver);
                CurrentTransparentBatch = s32(batch);
            }
            visibleList(batch)[record(batch, ERF_VISIBLE)++] = segment;
            // The run must be drawn before another node's turn comes, and also at the end, when no
            // further call would draw it.
            if (manager->getNextRenderedNode() != this)
                flushTransparentBatch(driver);
        }
    }

    if (batching)
        driver->setOption(video::EDO_BATCHING, true);
}

// Joins the index ranges of the visible segments in the buffer's present block, which must have
// room for them. Ranges 0 to 6 and 12 to 18 become 12 indices in a row. The values are copied
// unchanged, as the vertices stay where they are. sourceIndices must be the batch's own indices,
// taken before the block was swapped.
void IBatchSceneNode::fillIndices(u32 batch, CBatchBuffer* buffer, const u16* sourceIndices)
{
    CBatchBuffer::SIndexBlock block = buffer->getIndexBlock();
    block.End = block.Begin;
    const u32* list = visibleList(batch);
    for (u32 i = 0; i < record(batch, ERF_VISIBLE); ++i) {
        const SBoundedSegment& s = Mesh->getBoundedSegment(batch, list[i]);
        const u32 count = s.IndexEnd - s.FirstIndex;
        std::memcpy(block.End, sourceIndices + s.FirstIndex, count * sizeof(u16));
        block.End += count;
    }
    buffer->setIndexBlock(block);
    record(batch, ERF_DIRTY) = 0;
}

// Draws a fully visible batch from its own indices and a partly visible one from a joined copy,
// held in the cache or in scratch memory. The bounds test also rejects the wrapped value that
// render's subtraction makes of zero.
void IBatchSceneNode::renderSolidBatch(video::IVideoDriver* driver, u32 batch)
{
    if (batch >= u32(SolidBatchCount) || batch >= Mesh->getBatchCount())
        return;
    const u32 visible = record(batch, ERF_VISIBLE);
    // Stored even when nothing is visible, so that the next registration compares against zero and
    // marks the batch dirty if segments come back.
    record(batch, ERF_LAST_DRAWN) = visible;
    if (visible == 0)
        return;
    CBatchBuffer* buffer = Mesh->getBuffer(batch);
    // Remembered because the buffer's block is swapped for the draw and has to be put back after
    // it.
    const CBatchBuffer::SIndexBlock own = buffer->getIndexBlock();
    u16* scratch = nullptr;
    if (visible < Mesh->getSegmentCount(batch)) {
        // The flag can be on while no cache is allocated yet; the scratch path then serves.
        if (HasVisibleIndexCache && VisibleIndexCache) {
            u32* header = reinterpret_cast<u32*>(VisibleIndexCache) + 2 * batch;
            u16* area = VisibleIndexCache + header[1];
            // The block ends after the indices cached so far, with room for the full batch. A
            // clean batch is drawn from it without copying.
            buffer->setIndexBlock({ area, area + header[0], area + (own.End - own.Begin), false });
            if (record(batch, ERF_DIRTY)) {
                fillIndices(batch, buffer, own.Begin);
                header[0] = buffer->getIndexCount();
            }
        } else {
            // The size is in bytes, two for each index.
            scratch = static_cast<u16*>(allocProcessBuffer(2 * size_t(MaxSolidIndexCount)));
            buffer->setIndexBlock({ scratch, scratch, scratch + MaxSolidIndexCount, false });
            fillIndices(batch, buffer, own.Begin);
        }
    }
    driver->setMaterial(buffer->getMaterial());
    driver->drawMeshBuffer(buffer);
    buffer->setIndexBlock(own);
    releaseProcessBuffer(scratch);
}

// Draws the gathered run of the current transparent batch. It may be called with no run pending,
// since an index out of range or an empty list makes it return.
void IBatchSceneNode::flushTransparentBatch(video::IVideoDriver* driver)
{
    if (CurrentTransparentBatch < 0 || u32(CurrentTransparentBatch) >= Mesh->getBatchCount())
        return;
    const u32 batch = u32(CurrentTransparentBatch);
    const u32 visible = record(batch, ERF_VISIBLE);
    if (visible == 0)
        return;
    CBatchBuffer* buffer = Mesh->getBuffer(batch);
    const CBatchBuffer::SIndexBlock own = buffer->getIndexBlock();
    u16* scratch = nullptr;
    if (visible == 1) {
        // One segment draws from its own range of the buffer's indices.
        const SBoundedSegment& s = Mesh->getBoundedSegment(batch, visibleList(batch)[0]);
        buffer->setIndexBlock({ own.Begin + s.FirstIndex, own.Begin + s.IndexEnd, own.Begin + s.IndexEnd, false });
    } else {
        scratch = static_cast<u16*>(allocProcessBuffer(2 * size_t(MaxTransparentIndexCount)));
        buffer->setIndexBlock({ scratch, scratch, scratch + MaxTransparentIndexCount, false });
        fillIndices(batch, buffer, own.Begin);
    }
    driver->setMaterial(buffer->getMaterial());
    driver->drawMeshBuffer(buffer);
    buffer->setIndexBlock(own);
    // Emptying the list tells render that the next segment of this batch begins a new run.
    record(batch, ERF_VISIBLE) = 0;
    releaseProcessBuffer(scratch);
}

const core::aabbox3df& IBatchSceneNode::getBoundingBox() const
{
    return Mesh ? Mesh->getBoundingBox() : EmptyBox;
}

u32 IBatchSceneNode::getMaterialCount() const
{
    return Mesh ? Mesh->getBatchCount() : 0;
}

// Materials are numbered like the batches; an index without a buffer goes to the base class.
video::SMaterial& IBatchSceneNode::getMaterial(u32 index)
{
    if (index < getMaterialCount() && Mesh->getBuffer(index))
        return Mesh->getBuffer(index)->getMaterial();
    return ISceneNode::getMaterial(index);
}

void IBatchSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    if (!out)
        return;
    out->addEnum("SegmentAutomaticCulling", cullingNameIndex(SegmentCulling), AutomaticCullingNames);
    out->addBool("RegisterSolidBatchesOnce", RegisterSolidBatchesOnce);
    out->addBool("HasVisibleIndexCache", HasVisibleIndexCache);
    // The index and batch counts are derived from the mesh by compiling, so they are written for
    // information and not read back.
    out->addInt("Max index count (solid)", s32(MaxSolidIndexCount));
    out->addInt("Max index count (transparent)", s32(MaxTransparentIndexCount));
    out->addInt("Solid batch count", SolidBatchCount);
}

void IBatchSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    ISceneNode::deserializeAttributes(in, options);
    if (!in)
        return;
    const s32 culling = in->getAttributeAsEnumeration("SegmentAutomaticCulling", AutomaticCullingNames);
    // A negative result leaves the present culling as it is.
    if (culling >= 0)
        SegmentCulling = culling;
    if (in->existsAttribute("RegisterSolidBatchesOnce"))
        RegisterSolidBatchesOnce = in->getAttributeAsBool("RegisterSolidBatchesOnce");
    // Goes through the setter so that the cache is allocated or freed along with the flag.
    if (in->existsAttribute("HasVisibleIndexCache"))
        setHasVisibleIndexCache(in->getAttributeAsBool("HasVisibleIndexCache"));
}

} // namespace scene
} // namespace engine
