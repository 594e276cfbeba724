#pragma once
// Told of every segment that a mesh-buffer draw added to a batch list.

#include "EngineTypes.h"
#include "scene/SCompileInfo.h"

namespace engine {
namespace scene {

class IBatchList;

class IBatchCompileCallback
{
public:
    virtual ~IBatchCompileCallback() = default;
    virtual void operator()(IBatchList* list, u32 batch, u32 segment, const SCompileInfo& info) = 0;
};

} // namespace scene
} // namespace engine
