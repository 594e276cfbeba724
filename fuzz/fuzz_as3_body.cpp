// Feeds arbitrary bytes through an ActionScript 3 method: its method_info,
// its body, and a call of it over a small hand-built constant pool, with the
// global object and flash.Events in scope.

#include "../tests/support/MemoryFile.h"

#include "swfplayer/abc_def.h"
#include "swfplayer/as_3_function.h"
#include "swfplayer/as_environment.h"
#include "swfplayer/fn_call.h"
#include "swfplayer/player.h"
#include "swfplayer/player_context.h"
#include "swfplayer/swfplayer_stream.h"

#include <cstddef>
#include <cstdint>

using namespace swfplayer;

namespace {

abc_def* make_pool()
{
    abc_def* abc = new abc_def;
    const char* const names[] = { "", "Key", "flash", "x", "trace", "prototype" };
    for (const char* name : names) {
        abc->m_string.push_back(name);
        abc_def::multiname multiname;
        multiname.m_name = abc->m_string.size() - 1;
        abc->m_multiname.push_back(multiname);
    }
    abc->m_integer.push_back(0);
    abc->m_integer.push_back(-1);
    abc->m_double.push_back(0.5);
    return abc;
}

// One player for every input, as a movie's methods share theirs; a garbage
// pass after each input frees what the method left behind.
player* shared_player()
{
    static player_context* s_context = new player_context;
    static player* s_player = new player(s_context);
    return s_player;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    player* owner = shared_player();
    smart_ptr<abc_def> abc = make_pool();
    testsupport::MemoryFile file(data, size);
    stream in(file.file());
    smart_ptr<as_3_function> method = new as_3_function(abc.get_ptr(), 0, owner);
    method->read(&in);
    method->read_body(&in);
    as_object* instance = new as_object(owner);
    as_environment env(owner);
    as_value result;
    (*method)(fn_call(&result, instance, nullptr, &env, 0, 0));
    owner->set_as_garbage();
    owner->clear_garbage();
    return 0;
}
