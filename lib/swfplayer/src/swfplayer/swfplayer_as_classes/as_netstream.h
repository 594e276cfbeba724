#pragma once
// The global NetStream constructor.
// Until the class is built each native is a stand-in that logs once.

namespace swfplayer {

struct fn_call;

void as_global_netstream_ctor(const fn_call& fn);

} // namespace swfplayer
