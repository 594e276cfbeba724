#pragma once
// What a material renderer may ask of the driver while it sets its states.

#include "video/SMaterial.h"

namespace engine {
namespace video {

class IVideoDriver;

class IMaterialRendererServices
{
public:
    virtual ~IMaterialRendererServices() = default;
    // Sends the material's states that do not depend on its type.
    virtual void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
                                      bool resetAllRenderstates) = 0;
    virtual IVideoDriver* getVideoDriver() = 0;
};

} // namespace video
} // namespace engine
