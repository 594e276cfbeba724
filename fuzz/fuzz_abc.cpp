// Feeds arbitrary bytes as the body of a DoABC tag in a small movie, read
// through the tag loaders; then asks the block for a class constructor and
// calls each method that read a body once, on a fresh object.

#include "../tests/support/MemoryFile.h"

#include "packkit/SwfWriter.h"
#include "swfplayer/abc_def.h"
#include "swfplayer/as_3_function.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/movie_def_impl.h"
#include "swfplayer/player.h"
#include "swfplayer/player_context.h"
#include "swfplayer/tag_loader_registry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace swfplayer;

namespace {

// One player for every input, as a movie's methods share theirs; a garbage
// pass after each input frees what the methods left behind.
player* shared_player()
{
    static player_context* s_context = new player_context;
    static player* s_player = new player(s_context);
    return s_player;
}

std::vector<uint8_t> movie_around(const uint8_t* data, size_t size)
{
    packkit::SwfWriter w;
    w.longTag(82, std::vector<uint8_t>(data, data + size));
    w.tag(12, std::vector<uint8_t>{ 0x17, 0x00 });
    w.showFrame().end();
    return w.finish(9, false);
}

// Runs the method once on a fresh object.
void call(as_3_function* method, player* owner)
{
    as_environment env(owner);
    const smart_ptr<as_object> instance = new as_object(owner);
    as_value result;
    (*method)(fn_call(&result, instance.get_ptr(), nullptr, &env, 0, 0));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ensure_loaders_registered();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    player* owner = shared_player();
    testsupport::MemoryFile file(movie_around(data, size));
    {
        const smart_ptr<movie_def_impl> movie = new movie_def_impl(owner, 0, 0);
        movie->read(file.new_file());
        if (const abc_def* abc = movie->get_abc()) {
            if (as_3_function* ctor = abc->get_class_constructor("Main"))
                call(ctor, owner);
            for (const smart_ptr<as_3_function>& method : abc->m_method) {
                if (method->get_code().size() > 0)
                    call(method.get_ptr(), owner);
            }
        }
    }
    owner->set_as_garbage();
    owner->clear_garbage();
    return 0;
}
