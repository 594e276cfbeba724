#pragma once
// A node that draws a subtree of static scenery as a few large batches.
//
// Compiling runs the scene manager's drawing of the subtree once with the
// driver in compile mode, so every draw lands in the node's batch mesh as a
// segment of a per-material batch, in world space. Each frame the node culls
// batches and segments against the camera, keeps per batch the list of its
// visible segments, and registers its solid batches (each, or all at once)
// and every visible transparent segment. Drawing a solid batch takes one
// call, with an index list rebuilt only when its visible set changed; runs of
// transparent segments of one batch that the scene manager draws one after
// another share one call.
//
// Per-batch records, five words each, then the visible-list slots of all
// segments: visible count, count when last drawn, registration stamp, dirty
// bit, position of the batch's visible list. Visibility is stamped per
// registration, not per frame, so that a frame may draw the scene twice.

#include "core/array.h"
#include "scene/IMeshSceneNode.h"

namespace engine {
namespace video {
class IVideoDriver;
}
namespace scene {

class CBatchBuffer;
class IBatchMesh;
struct SViewFrustum;

class IBatchSceneNode : public IMeshSceneNode
{
public:
    // Data of the registration that draws every solid batch at once.
    static constexpr u32 AllSolidBatches = 0;
    // Transparent entries carry batch + (segment + 1) * SegmentDataStep.
    static constexpr u32 SegmentDataStep = 65536;

    // Identity transform; the mesh is grabbed when given.
    IBatchSceneNode(s32 id, IBatchMesh* mesh, bool registerSolidBatchesOnce);
    ~IBatchSceneNode() override;

    // Compiles the subtree below root (the scene when null) into the mesh.
    // Until postCompile (which runs here unless skipped) the node draws
    // nothing.
    virtual void compile(ISceneNode* root, bool skipPostCompile, u32 vertexBytes, u32 indexBytes);
    // Compiles several subtrees in one drawing pass.
    virtual void compile(const core::array<ISceneNode*>& roots, bool skipPostCompile, u32 vertexBytes, u32 indexBytes);
    // Sizes the per-batch records and the visible-index cache for the mesh.
    virtual void postCompile();
    virtual void renderBatchBBoxes(video::IVideoDriver* driver, u32 batch) = 0;
    // A new empty mesh over the node's segment record, one reference.
    virtual IBatchMesh* allocateDefaultBatchMesh() const = 0;

    IMesh* getMesh() override;
    void setMesh(IMesh* mesh) override { }
    void setReadOnlyMaterials(bool readOnly) override { }
    bool isReadOnlyMaterials() const override { return true; }
    IBatchMesh* getBatchMesh() const { return Mesh; }

    const core::aabbox3df& getBoundingBox() const override;
    // The batches are in world space already.
    const core::aabbox3df& getTransformedBoundingBox() const override { return getBoundingBox(); }
    u32 getMaterialCount() const override;
    video::SMaterial& getMaterial(u32 index) override;
    void render(void* data) override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

    // Marks one batch's cached index list stale; ~0u rebuilds the cache.
    void invalidateVisibleIndexCache(u32 batch);
    void clearVisibleSegments();
    void registerSolidBatches();
    void registerTransparentBatches();
    // The registration bookkeeping of the solid batches [first, end) that
    // have visible segments; returns their total visible count.
    u32 updateInfo(u32 first, u32 end);
    void renderSolidBatch(video::IVideoDriver* driver, u32 batch);
    void flushTransparentBatch(video::IVideoDriver* driver);

    s32 getSolidBatchCount() const { return SolidBatchCount; }
    u32 getVisibleSegmentCount(u32 batch) const;
    // The segment at a position of the batch's visible list.
    u32 getVisibleSegment(u32 batch, u32 index) const { return visibleList(batch)[index]; }
    void setBatchCulling(s32 culling) { BatchCulling = culling; }
    void setSegmentCulling(s32 culling) { SegmentCulling = culling; }
    bool hasVisibleIndexCache() const { return HasVisibleIndexCache; }
    void setHasVisibleIndexCache(bool on);

protected:
    // The frame's registration: culling, visible lists, scene entries.
    void registerForFrame();
    // Points every segment without a box of its own at an entry of boxes,
    // holding its vertex box.
    void assignStaticBoxes(core::array<core::aabbox3df>& boxes);

private:
    enum E_RECORD_FIELD : u32
    {
        ERF_VISIBLE = 0,
        ERF_LAST_DRAWN,
        ERF_STAMP,
        ERF_DIRTY,
        ERF_LIST,
        ERF_COUNT
    };

    template <class DrawPass>
    void compileWith(DrawPass drawPass, bool skipPostCompile, u32 vertexBytes, u32 indexBytes);
    u32& record(u32 batch, E_RECORD_FIELD field) const { return BatchRecords[batch * ERF_COUNT + field]; }
    u32* visibleList(u32 batch) const { return BatchRecords + record(batch, ERF_LIST); }
    bool isTransparentBatch(video::IVideoDriver* driver, u32 batch) const;
    // Every batch below SolidBatchCount solid and every other transparent
    // (true without a driver to ask).
    bool solidBatchesComeFirst();
    void collectVisibleSegments(u32 batch, s32 culling, const SViewFrustum* frustum);
    bool isSegmentVisible(u32 batch, u32 segment, s32 culling, const SViewFrustum* frustum) const;
    void addVisibleSegment(u32 batch, u32 segment);
    void fillIndices(u32 batch, CBatchBuffer* buffer, const u16* sourceIndices);
    void freeRecords();

    IBatchMesh* Mesh = nullptr;
    s32 BatchCulling = 2;
    s32 SegmentCulling = 2;
    u32 MaxSolidIndexCount = 0;
    u32 MaxTransparentIndexCount = 0;
    s32 SolidBatchCount = -1;
    bool RegisterSolidBatchesOnce;
    bool HasVisibleIndexCache = true;
    u16* VisibleIndexCache = nullptr;
    u32* BatchRecords = nullptr;
    s32 CurrentTransparentBatch = -1;
    u32 RegistrationStamp = 0;
};

} // namespace scene
} // namespace engine
