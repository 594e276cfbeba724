/*
 * Implements the batch list interface over a public vector, so a test can drive the list through
 * the interface and then inspect the results directly. A batch has to be added before its
 * segments, buffer or compile info can be set, and batches and segments are addressed by their
 * position in order of adding.
 */
#pragma once
// A batch list that records what a compiling driver tells it: batches with
// their segments and buffers, and the mesh buffer reported per segment.

#include "scene/IBatchList.h"

#include <vector>

namespace testsupport {

class RecordingBatchList : public engine::scene::IBatchList
{
public:
    struct Segment
    {
        engine::u16 FirstVertex, VertexEnd;
        engine::u32 FirstIndex, IndexEnd;
        // Stays null until setSegmentCompileInfo reports a mesh buffer for this segment; the
        // pointer is stored without taking a reference.
        const engine::scene::IMeshBuffer* Source = nullptr;
    };
    struct Batch
    {
        std::vector<Segment> Segments;
        // Null until setBuffer is called. Assigning it directly would bypass the reference
        // counting that the destructor relies on.
        engine::scene::CBatchBuffer* Buffer = nullptr; // grabbed
    };

    ~RecordingBatchList() override;

    engine::u32 addBatch() override;
    engine::u32 addSegment(engine::u32 batch, engine::u16 firstVertex, engine::u16 vertexEnd, engine::u32 firstIndex,
                           engine::u32 indexEnd) override;
    engine::u32 getBatchCount() const override { return engine::u32(Batches.size()); }
    void setBuffer(engine::u32 batch, engine::scene::CBatchBuffer* buffer) override;
    engine::scene::CBatchBuffer* getBuffer(engine::u32 batch) const override;
    engine::u32 getSegmentCount(engine::u32 batch) const override;
    void getSegmentVertexRange(engine::u32 batch, engine::u32 segment, engine::u16& first,
                               engine::u16& end) const override;
    void getSegmentIndexRange(engine::u32 batch, engine::u32 segment, engine::u32& first,
                              engine::u32& end) const override;
    void* getSegmentData(engine::u32 batch, engine::u32 segment) override;
    const void* getSegmentData(engine::u32 batch, engine::u32 segment) const override;
    void getSegmentBoundingBox(engine::u32 batch, engine::u32 segment, engine::core::aabbox3df& box) const override;
    engine::core::vector3df getSegmentCenter(engine::u32 batch, engine::u32 segment) const override;
    void setSegmentCompileInfo(engine::u32 batch, engine::u32 segment,
                               const engine::scene::SCompileInfo& info) override;
    void quantizeComponents(bool, bool) override { }

    std::vector<Batch> Batches;
};

} // namespace testsupport
