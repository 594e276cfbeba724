/*
 * Keeps batches and their segments in nested vectors, where the index returned by an add call is
 * the handle for later calls. Each batch holds one reference on its buffer, taken in setBuffer and
 * released on replacement or destruction. Only getBuffer and getSegmentCount tolerate an unknown
 * batch; the other lookups use at(), which throws std::out_of_range.
 */
#include "support/RecordingBatchList.h"

#include "scene/CBatchBuffer.h"

namespace testsupport {

using namespace engine;

RecordingBatchList::~RecordingBatchList()
{
    for (Batch& batch : Batches) {
        if (batch.Buffer)
            batch.Buffer->drop();
    }
}

u32 RecordingBatchList::addBatch()
{
    Batches.emplace_back();
    return u32(Batches.size() - 1);
}

u32 RecordingBatchList::addSegment(u32 batch, u16 firstVertex, u16 vertexEnd, u32 firstIndex, u32 indexEnd)
{
    Batches.at(batch).Segments.push_back({ firstVertex, vertexEnd, firstIndex, indexEnd });
    return u32(Batches[batch].Segments.size() - 1);
}

void RecordingBatchList::setBuffer(u32 batch, scene::CBatchBuffer* buffer)
{
    // The new buffer is grabbed before the old one is dropped, so setting the same buffer again
    // cannot release its last reference in between. Null just detaches the current one.
    if (buffer)
        buffer->grab();
    if (Batches.at(batch).Buffer)
        Batches[batch].Buffer->drop();
    Batches[batch].Buffer = buffer;
}

scene::CBatchBuffer* RecordingBatchList::getBuffer(u32 batch) const
{
    return batch < Batches.size() ? Batches[batch].Buffer : nullptr;
}

u32 RecordingBatchList::getSegmentCount(u32 batch) const
{
    return batch < Batches.size() ? u32(Batches[batch].Segments.size()) : 0;
}

void RecordingBatchList::getSegmentVertexRange(u32 batch, u32 segment, u16& first, u16& end) const
{
    const Segment& s = Batches.at(batch).Segments.at(segment);
    first = s.FirstVertex;
    end = s.VertexEnd;
}

void RecordingBatchList::getSegmentIndexRange(u32 batch, u32 segment, u32& first, u32& end) const
{
    const Segment& s = Batches.at(batch).Segments.at(segment);
    first = s.FirstIndex;
    end = s.IndexEnd;
}

void* RecordingBatchList::getSegmentData(u32 batch, u32 segment)
{
    // Hands out the stored Segment itself; adding another segment to the batch may move it and
    // leave the pointer dangling.
    return &Batches.at(batch).Segments.at(segment);
}

const void* RecordingBatchList::getSegmentData(u32 batch, u32 segment) const
{
    return &Batches.at(batch).Segments.at(segment);
}

void RecordingBatchList::getSegmentBoundingBox(u32 batch, u32 segment, core::aabbox3df& box) const
{
    const Segment& s = Batches.at(batch).Segments.at(segment);
    // Without a buffer the caller's box is left as it was, so getSegmentCenter then returns the
    // centre of a default-constructed box.
    if (const scene::CBatchBuffer* buffer = Batches[batch].Buffer)
        buffer->getBoundingBox(s.FirstVertex, s.VertexEnd, box);
}

core::vector3df RecordingBatchList::getSegmentCenter(u32 batch, u32 segment) const
{
    core::aabbox3df box;
    getSegmentBoundingBox(batch, segment, box);
    return box.getCenter();
}

void RecordingBatchList::setSegmentCompileInfo(u32 batch, u32 segment, const scene::SCompileInfo& info)
{
    // The source is noted here before the base class handles the same call.
    Batches.at(batch).Segments.at(segment).Source = info.MeshBuffer;
    IBatchList::setSegmentCompileInfo(batch, segment, info);
}

} // namespace testsupport
