#pragma once
// The material renderer of the null driver: sets nothing and needs no streams.

#include "video/IMaterialRenderer.h"

namespace engine {
namespace video {

class CNullMaterialRenderer : public IMaterialRenderer
{
public:
    u32 getVertexAttributeMask() const override { return 0; }
};

} // namespace video
} // namespace engine
