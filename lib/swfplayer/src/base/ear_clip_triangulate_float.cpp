// The one instance of the triangulator: float coordinates over arrays.

#include "base/ear_clip_triangulate.h"

#include "base/ear_clip_wrapper.h"

namespace swfplayer {
namespace ear_clip_triangulate {

void compute(array<float>* results, int path_count, const array<float>* paths, int debug_halt_step,
             array<float>* debug_edges)
{
    ear_clip_array_io<float> io(results, path_count, paths, debug_edges);
    ear_clip_wrapper<float, ear_clip_array_io<float>>::compute(&io, debug_halt_step);
}

} // namespace ear_clip_triangulate
} // namespace swfplayer
