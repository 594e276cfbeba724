/*
 * Copies the outlines into the player's own arrays, runs its ear clipping with the caller's bound
 * and copies the resulting floats out.
 */
#include "support/BoundedEarClip.h"

#include "base/ear_clip_triangulate.h"
#include "base/ear_clip_wrapper.h"

namespace testsupport {

std::vector<float> BoundedEarClip::triangulate(const std::vector<std::vector<float>>& paths, int tests_per_vertex_bit)
{
    using io_t = swfplayer::ear_clip_triangulate::ear_clip_array_io<float>;
    std::vector<swfplayer::array<float>> input(paths.size());
    for (size_t i = 0; i < paths.size(); i++)
        for (float v : paths[i])
            input[i].push_back(v);
    swfplayer::array<float> results;
    // Takes pointers to results and input, so both must outlive the compute() call.
    io_t io(&results, int(input.size()), input.data(), nullptr);
    swfplayer::ear_clip_wrapper<float, io_t>::compute(&io, -1, tests_per_vertex_bit);
    return std::vector<float>(results.begin(), results.end());
}

} // namespace testsupport
