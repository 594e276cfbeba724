#pragma once
// A driver binding that knows where its mesh buffer's geometry was compiled
// to: the batch list, the batch and the segment. The batch list rewrites
// these whenever it moves or drops the segment.

#include "video/IDriverBinding.h"

namespace engine {
namespace scene {
class IBatchList;
}
namespace video {

class IBatchBinding : public IDriverBinding
{
public:
    scene::IBatchList* BatchList = nullptr;
    u32 Batch = 0;
    u32 Segment = 0;
};

} // namespace video
} // namespace engine
