#pragma once
// Batches of merged geometry, one material each, split into segments (a
// vertex range and an index range of the batch's buffer per source draw).
// The driver fills a list while it compiles: it opens a batch per run of
// draws of one material, adds a segment per draw, hands over each finished
// buffer and reports which mesh buffer made each segment.
//
// The list knows every driver binding attached to it (video::IBatchBinding)
// and detaches them all when it goes; a list that moves or drops segments
// renumbers or detaches their bindings through forEachBinding.

#include "EngineTypes.h"
#include "core/aabbox3d.h"
#include "core/array.h"
#include "core/vector3d.h"
#include "scene/IBatchCompileCallback.h"
#include "scene/SCompileInfo.h"

namespace engine {
namespace video {
class IBatchBinding;
}
namespace scene {

class CBatchBuffer;

class IBatchList
{
public:
    IBatchList() = default;
    IBatchList(const IBatchList&) = delete;
    IBatchList& operator=(const IBatchList&) = delete;
    virtual ~IBatchList() { detachBindings(); }

    // The new batch's index.
    virtual u32 addBatch() = 0;
    // The new segment's index within the batch.
    virtual u32 addSegment(u32 batch, u16 firstVertex, u16 vertexEnd, u32 firstIndex, u32 indexEnd) = 0;
    virtual u32 getBatchCount() const = 0;
    // The list keeps the buffer (grabbed).
    virtual void setBuffer(u32 batch, CBatchBuffer* buffer) = 0;
    virtual CBatchBuffer* getBuffer(u32 batch) const = 0;
    virtual u32 getSegmentCount(u32 batch) const = 0;
    virtual void getSegmentVertexRange(u32 batch, u32 segment, u16& first, u16& end) const = 0;
    virtual void getSegmentIndexRange(u32 batch, u32 segment, u32& first, u32& end) const = 0;
    virtual void* getSegmentData(u32 batch, u32 segment) = 0;
    virtual const void* getSegmentData(u32 batch, u32 segment) const = 0;
    virtual void getSegmentBoundingBox(u32 batch, u32 segment, core::aabbox3df& box) const = 0;
    virtual core::vector3df getSegmentCenter(u32 batch, u32 segment) const = 0;
    virtual void setSegmentCompileInfo(u32 batch, u32 segment, const SCompileInfo& info)
    {
        if (CompileCallback)
            (*CompileCallback)(this, batch, segment, info);
    }
    virtual void quantizeComponents(bool normals16, bool positions) = 0;

    // Not owned; null removes it.
    void setCompileCallback(IBatchCompileCallback* callback) { CompileCallback = callback; }
    IBatchCompileCallback* getCompileCallback() const { return CompileCallback; }

    u32 getBindingCount() const { return Bindings.size(); }

protected:
    // Every attached binding; the action may detach the one it is given.
    template <class Action>
    void forEachBinding(Action action)
    {
        for (u32 i = Bindings.size(); i-- > 0;)
            action(*Bindings[i]);
    }
    void detachBindings();

private:
    friend class video::IBatchBinding;
    void enrol(video::IBatchBinding& binding);
    void withdraw(video::IBatchBinding& binding);

    IBatchCompileCallback* CompileCallback = nullptr;
    core::array<video::IBatchBinding*> Bindings;
};

} // namespace scene
} // namespace engine
