#pragma once
// The global NetStream: the player plays no video, so it says so and makes
// no object.

namespace swfplayer {

struct fn_call;

void as_global_netstream_ctor(const fn_call& fn);

} // namespace swfplayer
