/*
 * Moves a binding between batch lists, withdrawing from the old one before enrolling in the new;
 * attaching to the same list again only updates the batch and segment.
 */
#include "video/IBatchBinding.h"

#include "scene/IBatchList.h"

namespace engine {
namespace video {

void IBatchBinding::attach(scene::IBatchList* list, u32 batch, u32 segment)
{
    if (list != BatchList) {
        detach();
        if (list)
            list->enrol(*this);
        BatchList = list;
    }
    Batch = list ? batch : 0;
    Segment = list ? segment : 0;
}

void IBatchBinding::detach()
{
    if (BatchList)
        BatchList->withdraw(*this);
    BatchList = nullptr;
    Batch = 0;
    Segment = 0;
}

} // namespace video
} // namespace engine
