/*
 * Keeps a list of batches, each with a buffer shared by its segments, and one common segment array
 * in which a batch owns the consecutive range from FirstSegment up to, but not including,
 * SegmentEnd. A mesh is filled through addBatch(), addSegment(), setBuffer() and
 * setSegmentCompileInfo(), where a segment with a dynamic source keeps a reference to it. sort()
 * must follow the filling: it puts solid batches before transparent ones and static segments
 * before dynamic ones, and sets the counts that the box and quantizing code relies on. Boxes are
 * computed on demand, from the segments' vertices or from their dynamic sources.
 */
#include "scene/CBatchMeshBase.h"

#include "CProcessBufferHeap.h"
#include "os/Printer.h"
#include "os/Timer.h"
#include "scene/CBatchBuffer.h"
#include "scene/IMeshBuffer.h"
#include "video/IBatchBinding.h"
#include "video/IMaterialRenderer.h"
#include "video/IVideoDriver.h"

#include <cstring>

namespace engine {
namespace scene {
namespace detail {

namespace {

// A block of the process-buffer heap for the length of a scope.
template <class T>
class ScratchArray
{
public:
    // The memory is raw: no constructor runs, so elements must be written before they are read. A
    // count of 0 allocates nothing and leaves Data null.
    explicit ScratchArray(u32 count)
        : Data(count ? static_cast<T*>(allocProcessBuffer(count * sizeof(T))) : nullptr) { }
    ~ScratchArray() { releaseProcessBuffer(Data); }
    // A copy would release the same block a second time.
    ScratchArray(const ScratchArray&) = delete;
    ScratchArray& operator=(const ScratchArray&) = delete;

    T& operator[](u32 i) { return Data[i]; }
    T* get() { return Data; }

private:
    T* Data;
};

const core::aabbox3df DefaultBox;

// A missing driver, buffer or renderer counts as solid.
bool isTransparent(video::IVideoDriver* driver, const CBatchBuffer* buffer)
{
    if (!driver || !buffer)
        return false;
    const video::IMaterialRenderer* renderer = driver->getMaterialRenderer(buffer->getMaterial().getMaterialType());
    return renderer && renderer->isTransparent();
}

// The first box replaces the total instead of widening it, so a default box held there before does
// not leak into the result.
void fold(core::aabbox3df& total, const core::aabbox3df& box, bool& first)
{
    if (first)
        total = box;
    else
        total.addInternalBox(box);
    first = false;
}

} // namespace

// clear() empties Batches, so after release() this loop finds nothing and no buffer is dropped
// twice.
CBatchMeshBase::~CBatchMeshBase()
{
    // The derived mesh has released everything through release(); only
    // buffers of a mesh that never had segments could be left.
    for (u32 i = 0; i < Batches.size(); ++i)
        if (Batches[i].Buffer)
            Batches[i].Buffer->drop();
}

void CBatchMeshBase::release()
{
    // The qualified call runs this class's clear() even where a derived class has its own.
    CBatchMeshBase::clear();
}

IMeshBuffer* CBatchMeshBase::getMeshBuffer(u32 index) const
{
    return Batches[index].Buffer;
}

IMeshBuffer* CBatchMeshBase::getMeshBuffer(const video::SMaterial& material) const
{
    // Both hash values are refreshed before the materials are compared, as either material may
    // have changed since its hash was last computed.
    material.updateHashValue();
    for (u32 i = 0; i < Batches.size(); ++i) {
        CBatchBuffer* buffer = Batches[i].Buffer;
        if (!buffer)
            continue;
        buffer->getMaterial().updateHashValue();
        if (buffer->getMaterial() == material)
            return buffer;
    }
    return nullptr;
}

const core::aabbox3df& CBatchMeshBase::getBoundingBox() const
{
    updateBoxesWhenStale();
    return MeshBox;
}

// The tick stamp makes the box count as current for this tick. It is still computed anew if
// BoxDirty is set, or on a later tick if the mesh has dynamic batches.
void CBatchMeshBase::setBoundingBox(const core::aabbox3df& box)
{
    MeshBox = box;
    BoxTick = os::Timer::TickCount;
}

u32 CBatchMeshBase::addBatch()
{
    SBatch batch;
    // The new batch starts as an empty range at the end of the segment array: after 5 segments it
    // covers 5 up to 5, and addSegment() moves the end.
    batch.FirstSegment = batch.SegmentEnd = getTotalSegmentCount();
    Batches.push_back(batch);
    return Batches.size() - 1;
}

u32 CBatchMeshBase::addSegment(u32 batch, u16 firstVertex, u16 vertexEnd, u32 firstIndex, u32 indexEnd)
{
    // Segments go to the newest batch only, which keeps every batch's
    // segments consecutive.
    if (batch + 1 != Batches.size()) {
        os::Printer::log("Segment added to a batch other than the newest, ignored", ELL_ERROR);
        return 0xFFFFFFFF;
    }
    SBoundedSegment& segment = appendSegment();
    segment.FirstVertex = firstVertex;
    // At first a segment's room is exactly its content. Later updates may shrink the content, but
    // the capacity ends keep the full room.
    segment.VertexEnd = segment.VertexCapacityEnd = vertexEnd;
    segment.FirstIndex = firstIndex;
    segment.IndexEnd = segment.IndexCapacityEnd = indexEnd;
    SBatch& record = Batches[batch];
    // The result is the index within the batch: with FirstSegment 5 and SegmentEnd 7 it is 2, and
    // SegmentEnd becomes 8.
    return record.SegmentEnd++ - record.FirstSegment;
}

void CBatchMeshBase::setBuffer(u32 batch, CBatchBuffer* buffer)
{
    // Grabbing before dropping keeps the buffer alive when the batch is given the one it already
    // holds.
    if (buffer)
        buffer->grab();
    if (Batches[batch].Buffer)
        Batches[batch].Buffer->drop();
    Batches[batch].Buffer = buffer;
}

u32 CBatchMeshBase::getSegmentCount(u32 batch) const
{
    return Batches[batch].SegmentEnd - Batches[batch].FirstSegment;
}

const SBoundedSegment& CBatchMeshBase::segmentOf(u32 batch, u32 segment) const
{
    return segmentAt(Batches[batch].FirstSegment + segment);
}

SBoundedSegment& CBatchMeshBase::getBoundedSegment(u32 batch, u32 segment)
{
    return segmentAt(Batches[batch].FirstSegment + segment);
}

const SBoundedSegment& CBatchMeshBase::getBoundedSegment(u32 batch, u32 segment) const
{
    return segmentOf(batch, segment);
}

void CBatchMeshBase::getSegmentVertexRange(u32 batch, u32 segment, u16& first, u16& end) const
{
    const SBoundedSegment& s = segmentOf(batch, segment);
    first = s.FirstVertex;
    end = s.VertexEnd;
}

void CBatchMeshBase::getSegmentIndexRange(u32 batch, u32 segment, u32& first, u32& end) const
{
    const SBoundedSegment& s = segmentOf(batch, segment);
    first = s.FirstIndex;
    end = s.IndexEnd;
}

// The box covers the vertices in use, not the spare room behind them. Without a buffer it is a
// zero box at the origin.
void CBatchMeshBase::getSegmentBoundingBox(u32 batch, u32 segment, core::aabbox3df& box) const
{
    const SBoundedSegment& s = segmentOf(batch, segment);
    box = core::aabbox3df(0, 0, 0, 0, 0, 0);
    if (const CBatchBuffer* buffer = Batches[batch].Buffer)
        buffer->getBoundingBox(s.FirstVertex, s.VertexEnd, box);
}

// A segment with a dynamic source takes the source's box through the stored pointer; others are
// measured from their vertices in the batch buffer.
core::aabbox3df CBatchMeshBase::segmentBox(u32 batch, u32 segment) const
{
    const SBoundedSegment& s = segmentOf(batch, segment);
    if (s.Box)
        return *s.Box;
    core::aabbox3df box;
    getSegmentBoundingBox(batch, segment, box);
    return box;
}

core::vector3df CBatchMeshBase::getSegmentCenter(u32 batch, u32 segment) const
{
    return segmentBox(batch, segment).getCenter();
}

// Only dynamic sources are remembered, and a non-null Source is what marks a segment as dynamic in
// sort(). The static and dynamic counts are not touched here, so they change only with the next
// sort().
void CBatchMeshBase::setSegmentCompileInfo(u32 batch, u32 segment, const SCompileInfo& info)
{
    IBatchList::setSegmentCompileInfo(batch, segment, info);
    const IMeshBuffer* source = info.MeshBuffer;
    if (!source || !source->isDynamic())
        return;
    SBoundedSegment& s = getBoundedSegment(batch, segment);
    // The new source is grabbed before the old one is dropped, and giving the same source again
    // leaves its reference count alone.
    if (s.Source != source) {
        source->grab();
        if (s.Source)
            s.Source->drop();
        s.Source = source;
    }
    // Box points at the source's own box rather than a copy, so it is usable only while the
    // reference in Source is held; clear() resets both together.
    s.Box = &source->getBoundingBox();
}

// Batches with a dynamic segment are left out, because updateSegmentContent() goes on writing into
// their buffers.
void CBatchMeshBase::quantizeComponents(bool normals16, bool positions)
{
    for (u32 i = 0; i < Batches.size(); ++i)
        if (Batches[i].Buffer && Batches[i].StaticCount == getSegmentCount(i))
            Batches[i].Buffer->quantizeComponents(normals16, positions);
}

void CBatchMeshBase::updateBoxesWhenStale() const
{
    // Meshes with dynamic segments follow their sources once per frame.
    if (BoxDirty || (DynamicBatchCount && BoxTick != os::Timer::TickCount))
        const_cast<CBatchMeshBase*>(this)->updateBoundingBox();
}

const core::aabbox3df& CBatchMeshBase::getBatchBoundingBox(u32 batch) const
{
    updateBoxesWhenStale();
    const CBatchBuffer* buffer = Batches[batch].Buffer;
    return buffer ? buffer->getBoundingBox() : Batches[batch].StaticBox;
}

void CBatchMeshBase::updateBoundingBox()
{
    // The static boxes come first, since updateDynamicBoxes() starts from StaticBox of the mesh
    // and of each batch.
    if (BoxDirty)
        updateStaticBoxes();
    if (DynamicBatchCount)
        updateDynamicBoxes();
}

// Batches without static segments stay out of the static box, so that their
// placeholder box does not widen it.
void CBatchMeshBase::updateStaticBoxes()
{
    StaticBox = DefaultBox;
    bool first = true;
    for (u32 i = 0; i < Batches.size(); ++i) {
        SBatch& batch = Batches[i];
        core::aabbox3df box;
        // After sort() the static segments are the first StaticCount of the batch, so this range
        // needs no test for a source.
        for (u32 j = 0; j < batch.StaticCount; ++j) {
            if (j == 0)
                box = segmentBox(i, j);
            else
                box.addInternalBox(segmentBox(i, j));
        }
        batch.StaticBox = box;
        if (batch.Buffer)
            batch.Buffer->setBoundingBox(box);
        if (batch.StaticCount)
            fold(StaticBox, box, first);
    }
    // This is the final box for a wholly static mesh; otherwise updateDynamicBoxes() builds on it.
    MeshBox = StaticBox;
    BoxTick = os::Timer::TickCount;
    BoxDirty = false;
}

void CBatchMeshBase::updateDynamicBoxes()
{
    bool first = true;
    // first stays true only if no batch has a static segment. Then StaticBox is a mere default and
    // the first dynamic box must replace it instead of widening it.
    for (u32 i = 0; i < Batches.size() && first; ++i)
        first = Batches[i].StaticCount == 0;
    MeshBox = StaticBox;
    for (u32 i = 0; i < Batches.size(); ++i) {
        const SBatch& batch = Batches[i];
        const u32 count = getSegmentCount(i);
        if (batch.StaticCount == count)
            continue;
        // The box starts from the static part of the batch. With no static segments j starts at 0,
        // and the first source box replaces that placeholder.
        core::aabbox3df box = batch.StaticBox;
        for (u32 j = batch.StaticCount; j < count; ++j) {
            const SBoundedSegment& s = segmentOf(i, j);
            // A segment without a source can occur here when sort() could not re-lay a mixed batch
            // and counted all of it as dynamic.
            const core::aabbox3df source = s.Source ? s.Source->getBoundingBox() : segmentBox(i, j);
            if (j == 0)
                box = source;
            else
                box.addInternalBox(source);
        }
        if (batch.Buffer)
            batch.Buffer->setBoundingBox(box);
        fold(MeshBox, box, first);
    }
    BoxTick = os::Timer::TickCount;
}

void CBatchMeshBase::clear()
{
    // Bindings hang on the source buffers, so they are detached while the segments still hold
    // their references.
    detachBindings();
    for (u32 i = 0; i < getTotalSegmentCount(); ++i) {
        SBoundedSegment& s = segmentAt(i);
        if (s.Source)
            s.Source->drop();
        s.Source = nullptr;
        s.Box = nullptr;
    }
    for (u32 i = 0; i < Batches.size(); ++i)
        if (Batches[i].Buffer)
            Batches[i].Buffer->drop();
    Batches.clear();
    clearSegments();
    DynamicBatchCount = 0;
}

// A source whose driver binding is absent or of another kind is passed over, as the cast then
// gives null.
void CBatchMeshBase::setBinding(const IMeshBuffer* buffer, u32 batch, u32 segment)
{
    if (auto* binding = dynamic_cast<video::IBatchBinding*>(buffer->getDriverBinding()))
        binding->attach(this, batch, segment);
}

// Returns the number of solid batches, which is also the index of the first transparent one. Batch
// and segment indices obtained before the call may be out of date after it; sortCallback() and the
// bindings carry the changes to those who keep them.
u32 CBatchMeshBase::sort(video::IVideoDriver* driver)
{
    DynamicBatchCount = 0;
    BoxDirty = true;
    const u32 count = Batches.size();
    if (count == 0)
        return 0;

    // Solid batches to the front; order[new place] is the former place.
    ScratchArray<u32> order(count);
    for (u32 i = 0; i < count; ++i)
        order[i] = i;
    u32 end = count;
    // Transparent batches are swapped to the back, and i stays put because the batch swapped in is
    // still untested. For transparent, solid, transparent, order goes from {0, 1, 2} to {2, 1, 0}
    // and then {1, 2, 0}, and end is 1. The former order within a group is not kept.
    for (u32 i = 0; i < end;) {
        if (!isTransparent(driver, Batches[i].Buffer)) {
            ++i;
            continue;
        }
        --end;
        // The segment range travels with its batch, so the segment array itself stays as it is.
        // StaticBox needs no swap because BoxDirty makes the next box query compute it again.
        SBatch& a = Batches[i];
        SBatch& b = Batches[end];
        std::swap(a.Buffer, b.Buffer);
        std::swap(a.FirstSegment, b.FirstSegment);
        std::swap(a.SegmentEnd, b.SegmentEnd);
        std::swap(a.StaticCount, b.StaticCount);
        std::swap(order[i], order[end]);
    }

    // A batch's records keep their range of the segment array; within it,
    // newSegment[range start + former segment] is the segment's new index.
    ScratchArray<u32> newSegment(getTotalSegmentCount());
    for (u32 i = 0; i < count; ++i) {
        SBatch& batch = Batches[i];
        const u32 segments = getSegmentCount(i);
        batch.StaticCount = 0;
        if (segments == 0)
            continue;
        ScratchArray<u32> items(segments);
        u32 statics = 0;
        for (u32 j = 0; j < segments; ++j) {
            items[j] = j;
            statics += segmentOf(i, j).Source ? 0 : 1;
        }
        batch.StaticCount = statics;
        if (statics < segments)
            ++DynamicBatchCount;
        // Only a mixed batch needs reordering; one that is wholly static or wholly dynamic is
        // already grouped.
        if (statics > 0 && statics < segments && !sortSegments(i, items.get())) {
            // Data that cannot be re-laid stays in place, all of it treated as dynamic.
            batch.StaticCount = 0;
            // sortSegments() has filled items before it fails, so the identity order must be
            // restored for the loops below.
            for (u32 j = 0; j < segments; ++j)
                items[j] = j;
        }
        // This inverts items. For sources dynamic, static, static, items is {1, 2, 0}; with the
        // range starting at 5, entries 6, 7 and 5 become 0, 1 and 2.
        for (u32 j = 0; j < segments; ++j)
            newSegment[batch.FirstSegment + items[j]] = j;
        // The arguments are former batch, former segment, new batch and new segment. A segment
        // that keeps its index gets no call, even if its batch has moved.
        for (u32 j = 0; j < segments; ++j)
            if (items[j] != j)
                sortCallback(order[i], items[j], i, j);
    }
    // Existing bindings still carry former indices and must be translated before bindSources()
    // attaches with new ones; in the reverse order the new indices would be translated again.
    renumberBindings(order.get(), newSegment.get());
    for (u32 i = 0; i < count; ++i)
        bindSources(i);
    return end;
}

void CBatchMeshBase::renumberBindings(const u32* order, const u32* newSegment)
{
    const u32 count = Batches.size();
    ScratchArray<u32> newBatch(count);
    // Inverts order, so {1, 2, 0} gives newBatch {2, 0, 1}: former batch 0 is now batch 2.
    for (u32 i = 0; i < count; ++i)
        newBatch[order[i]] = i;
    forEachBinding([&](video::IBatchBinding& binding) {
        const u32 batch = binding.Batch < count ? newBatch[binding.Batch] : count;
        // A binding whose batch or segment does not exist in this mesh has no new place and is
        // detached.
        if (batch == count || binding.Segment >= getSegmentCount(batch)) {
            binding.detach();
            return;
        }
        binding.attach(this, batch, newSegment[Batches[batch].FirstSegment + binding.Segment]);
    });
}

// Static segments first, each group in its former order; items[new] = former.
bool CBatchMeshBase::sortSegments(u32 batch, u32* items)
{
    const u32 segments = getSegmentCount(batch);
    u32 next = 0;
    // Pass 0 collects the segments without a source, pass 1 those with one.
    for (u32 pass = 0; pass < 2; ++pass)
        for (u32 j = 0; j < segments; ++j)
            if ((segmentOf(batch, j).Source != nullptr) == (pass == 1))
                items[next++] = j;
    // The buffer is re-laid while the records still stand in their former order, because
    // relayBuffer() looks them up by former index. If it fails, the records are not permuted
    // either.
    if (Batches[batch].Buffer && !relayBuffer(batch, items))
        return false;
    permuteSegments(Batches[batch].FirstSegment, segments, items);
    return true;
}

// Moves every segment's vertices and indices (with the room it owns) into
// the new segment order, re-basing the indices it uses.
bool CBatchMeshBase::relayBuffer(u32 batch, const u32* items)
{
    CBatchBuffer* buffer = Batches[batch].Buffer;
    const u32 segments = getSegmentCount(batch);
    u32 vertexBase = 0xFFFFFFFF;
    u32 indexBase = 0xFFFFFFFF;
    u32 vertexTop = 0;
    u32 indexTop = 0;
    // Finds the span of the buffer that the segments own, spare room included, so that only this
    // span is copied and rewritten.
    for (u32 j = 0; j < segments; ++j) {
        const SBoundedSegment& s = segmentOf(batch, j);
        vertexBase = s.FirstVertex < vertexBase ? s.FirstVertex : vertexBase;
        indexBase = s.FirstIndex < indexBase ? s.FirstIndex : indexBase;
        vertexTop = s.VertexCapacityEnd > vertexTop ? s.VertexCapacityEnd : vertexTop;
        indexTop = s.IndexCapacityEnd > indexTop ? s.IndexCapacityEnd : indexTop;
    }
    const u32 stride = buffer->getVertexSize();
    // This is checked before anything is written, so a refusal leaves both the buffer and the
    // segment records unchanged.
    if (vertexTop > buffer->getVertexCount() || indexTop > buffer->getIndexCount()) {
        os::Printer::log("Batch segments outside their buffer, not re-laid", ELL_ERROR);
        return false;
    }

    ScratchArray<u8> vertices((vertexTop - vertexBase) * stride);
    ScratchArray<u16> indices(indexTop - indexBase);
    u8* vertexBlock = buffer->getVertexBlock();
    u16* indexBlock = buffer->getIndices();
    // Segments are written over the places of others that have not moved yet, so they are read
    // from a copy of the whole span.
    std::memcpy(vertices.get(), vertexBlock + vertexBase * stride, (vertexTop - vertexBase) * stride);
    std::memcpy(indices.get(), indexBlock + indexBase, (indexTop - indexBase) * sizeof(u16));

    u32 vertexCursor = vertexBase;
    u32 indexCursor = indexBase;
    for (u32 j = 0; j < segments; ++j) {
        SBoundedSegment& s = getBoundedSegment(batch, items[j]);
        const u32 vertexRoom = s.VertexCapacityEnd - s.FirstVertex;
        const u32 indexRoom = s.IndexCapacityEnd - s.FirstIndex;
        const u32 indexUsed = s.IndexEnd - s.FirstIndex;
        std::memcpy(vertexBlock + vertexCursor * stride, vertices.get() + (s.FirstVertex - vertexBase) * stride,
                    vertexRoom * stride);
        const u16* from = indices.get() + (s.FirstIndex - indexBase);
        // Indices count from the start of the buffer, so they shift with their vertices. If A owns
        // vertices 0 to 3 and B owns 4 to 9, putting B first shifts it by -4 and its index 4
        // becomes 0; A then shifts by 6 and its index 0 becomes 6.
        const s32 shift = s32(vertexCursor) - s32(s.FirstVertex);
        for (u32 k = 0; k < indexUsed; ++k)
            indexBlock[indexCursor + k] = u16(s32(from[k]) + shift);
        // Entries in the spare room refer to no vertices in use, so they are copied without the
        // shift.
        std::memcpy(indexBlock + indexCursor + indexUsed, from + indexUsed, (indexRoom - indexUsed) * sizeof(u16));

        s.FirstVertex = u16(s.FirstVertex + shift);
        s.VertexEnd = u16(s.VertexEnd + shift);
        s.VertexCapacityEnd = u16(s.VertexCapacityEnd + shift);
        // The unsigned difference may wrap when a segment moves forward, but adding it wraps back:
        // from 12 to 0 the shift is 0xFFFFFFF4, and 12 plus that is 0.
        const u32 indexShift = indexCursor - s.FirstIndex;
        s.FirstIndex += indexShift;
        s.IndexEnd += indexShift;
        s.IndexCapacityEnd += indexShift;
        vertexCursor += vertexRoom;
        indexCursor += indexRoom;
    }
    return true;
}

void CBatchMeshBase::bindSources(u32 batch)
{
    for (u32 j = 0; j < getSegmentCount(batch); ++j)
        if (const IMeshBuffer* source = segmentOf(batch, j).Source)
            setBinding(source, batch, j);
}

// Overwrites a segment in place from a buffer with 16-bit indices. A zero mask leaves the vertices
// alone, and indices selects whether the index data is replaced. All checks come before the first
// write, so refused content leaves the segment as it was.
void CBatchMeshBase::updateSegmentContent(u32 batch, u32 segment, const IMeshBuffer* buffer, u32 mask, bool indices,
                                          bool useMaterial)
{
    CBatchBuffer* target = Batches[batch].Buffer;
    if (!buffer || !target || buffer->getIndexType() != video::EIT_16BIT)
        return;
    SBoundedSegment& s = getBoundedSegment(batch, segment);
    const u32 first = buffer->getVertexIndexStart();
    const u32 end = buffer->getVertexIndexEnd();
    const u32 vertexCount = end > first ? end - first : 0;
    // Only whole triangles are taken: of 10 indices, 9 are used.
    const u32 indexCount = indices ? buffer->getIndexCount() - buffer->getIndexCount() % 3 : 0;

    // The new data must fit the room the segment owns, and its indices the
    // vertices it will have.
    const u32 vertexLimit = mask ? vertexCount : u32(s.VertexEnd - s.FirstVertex);
    bool fits = end <= 0xFFFF && (!mask || s.FirstVertex + vertexCount <= s.VertexCapacityEnd) &&
        s.FirstIndex + indexCount <= s.IndexCapacityEnd;
    const u16* source = buffer->getIndices();
    // Indices are checked relative to the first source vertex. With source vertices 30 to 49 the
    // limit is 20, so index 49 passes and 50 is refused.
    for (u32 i = 0; fits && i < indexCount; ++i)
        fits = source[i] >= first && source[i] - first < vertexLimit;
    if (!fits) {
        os::Printer::log("Segment content does not fit its room in the batch, not updated", ELL_ERROR);
        return;
    }

    if (mask) {
        video::S3DVertexComponentArrays arrays;
        arrays.assign(buffer->getVertices(), buffer->getVertexType());
        target->overwrite(arrays, u16(first), u16(end),
                          target->getVertexBlock() + s.FirstVertex * target->getVertexSize(), mask,
                          useMaterial ? &buffer->getMaterial() : nullptr);
        s.VertexEnd = u16(s.FirstVertex + vertexCount);
        target->setDirty(EBT_VERTEX);
    }
    if (indices) {
        // The offset re-bases the indices from the source to the segment: with first 30 and
        // FirstVertex 100 it is 70, and index 30 becomes 100.
        target->overwrite(source, s32(s.FirstVertex) - s32(first), indexCount, EPT_TRIANGLES,
                          target->getIndices() + s.FirstIndex);
        // Only the end of the content moves; IndexCapacityEnd stays, so a larger update can use
        // the room again later.
        s.IndexEnd = s.FirstIndex + indexCount;
    }
    segmentContentUpdateCallback(batch, segment, mask != 0, indices);
}

void CBatchMeshBase::setRenderLayer(u32 batch, u32 segment, s16 layer)
{
    getBoundedSegment(batch, segment).RenderLayer = layer;
}

s16 CBatchMeshBase::getRenderLayer(u32 batch, u32 segment) const
{
    return segmentOf(batch, segment).RenderLayer;
}

} // namespace detail
} // namespace scene
} // namespace engine
