#include "CBlendPlan.h"

namespace engine {
namespace collada {
namespace animation_track {

void CBlendPlan::reserve(u32 count)
{
    if (Steps.allocated_size() < count)
        Steps.reallocate(count);
}

} // namespace animation_track
} // namespace collada
} // namespace engine
