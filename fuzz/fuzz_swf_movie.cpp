// Feeds whole files, plain ("FWS") and compressed ("CWS"), through the movie
// reader with every tag loader registered, walks what it built (every frame's
// control tags and init actions, and the header values), then runs it: a
// root is instantiated on a fresh player and advanced and displayed for five
// frames with no render handler.

#include "../tests/support/MemoryFile.h"

#include "swfplayer/execute_tag.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/player.h"
#include "swfplayer/player_context.h"
#include "swfplayer/root.h"
#include "swfplayer/smart_ptr.h"
#include "swfplayer/tag_loader_registry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace swfplayer;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The player logs through a callback; none is installed, so nothing is printed.
    ensure_loaders_registered();
    return 0;
}

namespace {

void walk(movie_def_impl* movie)
{
    // Frames after the last one read hold no tags.
    const int frames = std::min(movie->get_frame_count(), movie->get_loading_frame() + 1);
    static volatile unsigned s_sink;
    for (int frame = 0; frame < frames; ++frame) {
        for (execute_tag* tag : movie->get_playlist(frame))
            s_sink = s_sink + unsigned(tag->is_action_tag()) + unsigned(tag->get_action_offset());
        s_sink = s_sink + unsigned(movie->get_init_actions(frame).size());
    }
    s_sink =
        s_sink + (movie->get_width_pixels() > 0) + (movie->get_height_pixels() > 0) + (movie->get_frame_rate() > 0);
}

// One second per call: a frame each time at any rate of one a second or more.
void play(movie_def_impl* movie)
{
    smart_ptr<root> instance = movie->create_instance();
    for (int frame = 0; frame < 5; ++frame) {
        instance->advance(1.0f, false);
        instance->display();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    testsupport::MemoryFile file(data, size);
    smart_ptr<player_context> context = new player_context;
    smart_ptr<player> owner = new player(context.get_ptr());
    smart_ptr<movie_def_impl> movie = new movie_def_impl(owner.get_ptr(), 0, 0);
    movie->read(file.new_file());
    walk(movie.get_ptr());
    play(movie.get_ptr());
    return 0;
}
