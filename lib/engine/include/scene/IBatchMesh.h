#pragma once
// A mesh made of batches: the container that a compile fills through the
// batch-list interface and that a batched scene node draws. After the
// compile it sorts its batches (solid first) and the segments inside each
// (static first), and keeps boxes per segment, per batch and for the whole.

#include "scene/IBatchList.h"
#include "scene/IMesh.h"

namespace engine {
namespace video {
class IVideoDriver;
}
namespace scene {

class IMeshBuffer;
struct SBoundedSegment;

class IBatchMesh : public IMesh, public IBatchList
{
public:
    // Told of every segment the sort moved (not owned).
    class ISortObserver
    {
    public:
        virtual ~ISortObserver() = default;
        virtual void operator()(u32 oldBatch, u32 oldSegment, u32 newBatch, u32 newSegment) = 0;
    };

    // Told of every segment whose content was rewritten (not owned).
    class IContentObserver
    {
    public:
        virtual ~IContentObserver() = default;
        virtual void operator()(u32 batch, u32 segment, bool vertices, bool indices) = 0;
    };

    // Recomputes the boxes: the static ones when marked dirty, the dynamic
    // ones from their source mesh buffers.
    virtual void updateBoundingBox() = 0;
    virtual const core::aabbox3df& getBatchBoundingBox(u32 batch) const = 0;
    // Drops every batch and segment and detaches the source mesh buffers.
    virtual void clear() = 0;
    // Puts solid batches first and static segments first in each batch;
    // returns the number of solid batches.
    virtual u32 sort(video::IVideoDriver* driver) = 0;
    // Rewrites a segment from a mesh buffer: the components in mask (none
    // when 0) with the driver's current world matrix, and the indices. What
    // does not fit the room the segment owns is refused, with an error logged.
    virtual void updateSegmentContent(u32 batch, u32 segment, const IMeshBuffer* buffer, u32 mask, bool indices,
                                      bool useMaterial) = 0;
    virtual void setRenderLayer(u32 batch, u32 segment, s16 layer) = 0;
    virtual s16 getRenderLayer(u32 batch, u32 segment) const = 0;
    // The segment's common fields.
    virtual SBoundedSegment& getBoundedSegment(u32 batch, u32 segment) = 0;
    virtual const SBoundedSegment& getBoundedSegment(u32 batch, u32 segment) const = 0;

    void setSortObserver(ISortObserver* observer) { SortObserver = observer; }
    void setContentObserver(IContentObserver* observer) { ContentObserver = observer; }
    void sortCallback(u32 oldBatch, u32 oldSegment, u32 newBatch, u32 newSegment)
    {
        if (SortObserver)
            (*SortObserver)(oldBatch, oldSegment, newBatch, newSegment);
    }
    void segmentContentUpdateCallback(u32 batch, u32 segment, bool vertices, bool indices)
    {
        if (ContentObserver)
            (*ContentObserver)(batch, segment, vertices, indices);
    }

private:
    ISortObserver* SortObserver = nullptr;
    IContentObserver* ContentObserver = nullptr;
};

} // namespace scene
} // namespace engine
