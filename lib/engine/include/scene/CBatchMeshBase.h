#pragma once
// The batch mesh without its segment storage: batches, boxes, sorting,
// segment rewriting and the bindings of source mesh buffers. CBatchMesh
// adds the segment records of the type it is instantiated over and answers
// the storage hooks below.
//
// Ownership: one reference on every batch buffer and on every source mesh
// buffer of a dynamic segment, given back by clear() and destruction, which
// also detach every binding that names this list (static sources' too).

#include "core/array.h"
#include "scene/IBatchMesh.h"
#include "scene/SBoundedSegment.h"

namespace engine {
namespace scene {
namespace detail {

class CBatchMeshBase : public IBatchMesh
{
public:
    CBatchMeshBase() = default;
    ~CBatchMeshBase() override;
    CBatchMeshBase(const CBatchMeshBase&) = delete;
    CBatchMeshBase& operator=(const CBatchMeshBase&) = delete;

    // IMesh
    u32 getMeshBufferCount() const override { return Batches.size(); }
    IMeshBuffer* getMeshBuffer(u32 index) const override;
    IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
    const core::aabbox3df& getBoundingBox() const override;
    void setBoundingBox(const core::aabbox3df& box) override;
    // The batches keep the materials they were compiled with.
    void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value) override { }

    // IBatchList
    u32 addBatch() override;
    u32 addSegment(u32 batch, u16 firstVertex, u16 vertexEnd, u32 firstIndex, u32 indexEnd) override;
    u32 getBatchCount() const override { return Batches.size(); }
    void setBuffer(u32 batch, CBatchBuffer* buffer) override;
    CBatchBuffer* getBuffer(u32 batch) const override { return Batches[batch].Buffer; }
    u32 getSegmentCount(u32 batch) const override;
    void getSegmentVertexRange(u32 batch, u32 segment, u16& first, u16& end) const override;
    void getSegmentIndexRange(u32 batch, u32 segment, u32& first, u32& end) const override;
    void getSegmentBoundingBox(u32 batch, u32 segment, core::aabbox3df& box) const override;
    core::vector3df getSegmentCenter(u32 batch, u32 segment) const override;
    void setSegmentCompileInfo(u32 batch, u32 segment, const SCompileInfo& info) override;
    // Batches with dynamic segments keep their float data.
    void quantizeComponents(bool normals16, bool positions) override;

    // IBatchMesh
    void updateBoundingBox() override;
    const core::aabbox3df& getBatchBoundingBox(u32 batch) const override;
    void clear() override;
    u32 sort(video::IVideoDriver* driver) override;
    void updateSegmentContent(u32 batch, u32 segment, const IMeshBuffer* buffer, u32 mask, bool indices,
                              bool useMaterial) override;
    void setRenderLayer(u32 batch, u32 segment, s16 layer) override;
    s16 getRenderLayer(u32 batch, u32 segment) const override;
    SBoundedSegment& getBoundedSegment(u32 batch, u32 segment) override;
    const SBoundedSegment& getBoundedSegment(u32 batch, u32 segment) const override;

    u32 getBatchFirstSegment(u32 batch) const { return Batches[batch].FirstSegment; }
    // Batches holding at least one dynamic segment.
    u32 getDynamicBatchCount() const { return DynamicBatchCount; }
    u32 getStaticSegmentCount(u32 batch) const { return Batches[batch].StaticCount; }

protected:
    // Segment storage, by index over all batches.
    virtual u32 getTotalSegmentCount() const = 0;
    virtual SBoundedSegment& segmentAt(u32 index) = 0;
    virtual const SBoundedSegment& segmentAt(u32 index) const = 0;
    // Appends a record with its own fields at their initial values and
    // returns it for the common fields to be filled.
    virtual SBoundedSegment& appendSegment() = 0;
    // Reorders the records [first, first + count): position j receives the
    // record that was at first + source[j].
    virtual void permuteSegments(u32 first, u32 count, const u32* source) = 0;
    virtual void clearSegments() = 0;

    // The destructor of the derived mesh calls this while its records exist.
    void release();

private:
    struct SBatch
    {
        CBatchBuffer* Buffer = nullptr;
        u32 FirstSegment = 0;
        u32 SegmentEnd = 0;
        u32 StaticCount = 0;
        core::aabbox3df StaticBox;
    };

    const SBoundedSegment& segmentOf(u32 batch, u32 segment) const;
    // The segment's own box pointer when it has one, else its vertex box.
    core::aabbox3df segmentBox(u32 batch, u32 segment) const;
    void updateBoxesWhenStale() const;
    void updateStaticBoxes();
    void updateDynamicBoxes();
    // False, with nothing changed, when the buffer does not hold the
    // segments' data.
    bool sortSegments(u32 batch, u32* items);
    bool relayBuffer(u32 batch, const u32* items);
    // order[new batch] = former batch; newSegment as sort() fills it.
    void renumberBindings(const u32* order, const u32* newSegment);
    void bindSources(u32 batch);
    void setBinding(const IMeshBuffer* buffer, u32 batch, u32 segment);

    core::array<SBatch> Batches;
    core::aabbox3df StaticBox;
    core::aabbox3df MeshBox;
    u32 DynamicBatchCount = 0;
    u32 BoxTick = 0xFFFFFFFF;
    bool BoxDirty = true;
};

} // namespace detail
} // namespace scene
} // namespace engine
