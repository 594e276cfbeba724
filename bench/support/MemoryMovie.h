#pragma once
// A movie written with the SWF writers, read from memory into a player of
// its own, instantiated and advanced by its first frame (onLoad sent, clip
// environments made): the set-up the Flash benchmarks share.

#include "support/MemoryFile.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/player.h"
#include "swfplayer/player_context.h"
#include "swfplayer/root.h"
#include "swfplayer/tag_loader_registry.h"

#include <cstdint>
#include <vector>

namespace benchsupport {

struct MemoryMovie
{
    explicit MemoryMovie(const std::vector<uint8_t>& bytes, float firstFrame = 1.0f / 30)
    {
        swfplayer::ensure_loaders_registered();
        testsupport::MemoryFile file(bytes);
        movie = new swfplayer::movie_def_impl(owner.get_ptr(), 0, 0);
        movie->read(file.new_file());
        instance = movie->create_instance();
        instance->advance(firstFrame, false);
    }

    swfplayer::smart_ptr<swfplayer::player_context> context = new swfplayer::player_context;
    swfplayer::smart_ptr<swfplayer::player> owner = new swfplayer::player(context.get_ptr());
    swfplayer::smart_ptr<swfplayer::movie_def_impl> movie;
    swfplayer::smart_ptr<swfplayer::root> instance;
};

} // namespace benchsupport
