#pragma once
// The driver's per-mesh-buffer binding. A mesh buffer owns its binding and
// tells it through onDelete before the buffer goes, while it is still whole.

#include "EngineTypes.h"

namespace engine {
namespace video {

class IDriverBinding
{
public:
    virtual ~IDriverBinding() = default;
    // Which driver made the binding.
    virtual u32 getDriverType() const = 0;
    virtual void onDelete() { }
};

} // namespace video
} // namespace engine
