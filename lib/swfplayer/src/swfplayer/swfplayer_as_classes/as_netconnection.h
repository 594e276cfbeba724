#pragma once
// The global NetConnection constructor.
// Until the class is built each native is a stand-in that logs once.

namespace swfplayer {

struct fn_call;

void as_global_netconnection_ctor(const fn_call& fn);

} // namespace swfplayer
