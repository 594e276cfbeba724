#pragma once
// A driver binding that knows where its mesh buffer's geometry was compiled
// to: the batch list, the batch and the segment. Attaching enrols the
// binding with its list, so that the list detaches it when it is cleared or
// destroyed and renumbers it when it moves the segment; a binding destroyed
// first leaves its list. The three fields are read freely and written only
// through attach and detach.

#include "video/IDriverBinding.h"

namespace engine {
namespace scene {
class IBatchList;
}
namespace video {

class IBatchBinding : public IDriverBinding
{
public:
    IBatchBinding() = default;
    IBatchBinding(const IBatchBinding&) = delete;
    IBatchBinding& operator=(const IBatchBinding&) = delete;
    ~IBatchBinding() override { detach(); }

    // Names the segment, leaving any list named before.
    void attach(scene::IBatchList* list, u32 batch, u32 segment);
    void detach();

    scene::IBatchList* BatchList = nullptr;
    u32 Batch = 0;
    u32 Segment = 0;

private:
    friend class scene::IBatchList;
    u32 ListSlot = 0; // the binding's place among its list's bindings
};

} // namespace video
} // namespace engine
