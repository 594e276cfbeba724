/*
 * Logs a warning at each call and makes no GL call, so the state set by the renderer before it
 * stays in force.
 */
#include "video/CCommonGLMaterialRenderer_UNSUPPORTED.h"

#include "video/CCommonGLDriver.h"
#include "os/Printer.h"

namespace engine {
namespace video {

void CCommonGLMaterialRenderer_UNSUPPORTED::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
                                                          bool reset, IMaterialRendererServices*)
{
    os::Printer::log("Unsupported material renderer", ELL_WARNING);
}

} // namespace video
} // namespace engine
