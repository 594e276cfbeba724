#include "video/SLight.h"

namespace engine {
namespace video {

const c8* const LightTypeNames[] = { "Point", "Spot", "Directional", "Ambient", nullptr };

} // namespace video
} // namespace engine
