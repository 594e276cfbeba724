#pragma once
// The software filter engine's shared instance. The engine itself (its
// rasters, blur passes and the cache of filtered clips) is not built yet:
// the pointer stays null, so a clip with filters draws its children.

#include "base/hook_allocated.h"

namespace swfplayer {

class character;

class filter_engine : public hook_allocated
{
public:
    virtual ~filter_engine() = default;
    // Draws the clip from its cached filtered image; false when there is none.
    virtual bool display_cached(character* ch) = 0;

    // Null unless the host makes an engine.
    static filter_engine* s_instance;
};

} // namespace swfplayer
