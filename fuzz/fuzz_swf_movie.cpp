// Feeds whole files, plain ("FWS") and compressed ("CWS"), through the
// player's load_file with every tag loader registered, walks what it built
// (every frame's control tags and init actions, and the header values), then
// runs it: the root is advanced and displayed for five frames with no render
// handler, its scripts under an action limit. The input up to SEPARATOR is the movie; the file opener answers
// every other path (imports, and their retry under the working directory)
// with what follows it.

#include "../tests/support/MemoryFile.h"

#include "base/tu_file.h"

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
#include <cstring>
#include <memory>
#include <vector>

using namespace swfplayer;

namespace {

const char SEPARATOR[] = "#import#";
const char MAIN_PATH[] = "main.swf";

// The two parts of the current input, and every file opened over them.
struct served_input
{
    const uint8_t* main = nullptr;
    size_t main_size = 0;
    const uint8_t* other = nullptr;
    size_t other_size = 0;
    std::vector<std::unique_ptr<testsupport::MemoryFile>> files;
};

served_input s_input;

tu_file* open_part(const char* path)
{
    const bool main = std::strcmp(path, MAIN_PATH) == 0;
    if (!main && !s_input.other)
        return nullptr;
    s_input.files.push_back(main ? std::make_unique<testsupport::MemoryFile>(s_input.main, s_input.main_size)
                                 : std::make_unique<testsupport::MemoryFile>(s_input.other, s_input.other_size));
    return s_input.files.back()->new_file();
}

void split(const uint8_t* data, size_t size)
{
    s_input = served_input();
    s_input.main = data;
    s_input.main_size = size;
    const uint8_t* end = data + size;
    const uint8_t* at = std::search(data, end, SEPARATOR, SEPARATOR + sizeof(SEPARATOR) - 1);
    if (at == end)
        return;
    s_input.main_size = size_t(at - data);
    s_input.other = at + sizeof(SEPARATOR) - 1;
    s_input.other_size = size_t(end - s_input.other);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The player logs through a callback; none is installed, so nothing is
    // printed. load_file prints its refusal to standard error unless the
    // caller takes the reason, which the input calls below do.
    ensure_loaders_registered();
    register_file_opener_callback(open_part);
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
void play(root* instance)
{
    for (int frame = 0; frame < 5; ++frame) {
        instance->advance(1.0f, false);
        instance->display();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    split(data, size);
    smart_ptr<player_context> context = new player_context;
    smart_ptr<player> owner = new player(context.get_ptr());
    owner->set_workdir("menus/");
    owner->set_action_limit(2000);
    smart_ptr<root> instance = owner->load_file(MAIN_PATH);
    if (instance) {
        walk(instance->get_movie_definition());
        play(instance.get_ptr());
    }
    instance = nullptr;
    owner = nullptr;
    s_input = served_input();
    return 0;
}
