/*
 * Keeps the bindings of a batch list, each storing its own slot, so that one leaves without a
 * search; their order is not kept.
 */
#include "scene/IBatchList.h"

#include "video/IBatchBinding.h"

#include <cassert>

namespace engine {
namespace scene {

void IBatchList::detachBindings()
{
    // Each detach must take its binding out of Bindings, or this loop never ends.
    while (!Bindings.empty())
        Bindings.getLast()->detach();
}

void IBatchList::enrol(video::IBatchBinding& binding)
{
    binding.ListSlot = Bindings.size();
    Bindings.push_back(&binding);
}

// The last binding takes the leaving one's slot.
void IBatchList::withdraw(video::IBatchBinding& binding)
{
    assert(binding.ListSlot < Bindings.size() && Bindings[binding.ListSlot] == &binding);
    video::IBatchBinding* last = Bindings.getLast();
    Bindings[binding.ListSlot] = last;
    last->ListSlot = binding.ListSlot;
    Bindings.erase(Bindings.size() - 1);
}

} // namespace scene
} // namespace engine
