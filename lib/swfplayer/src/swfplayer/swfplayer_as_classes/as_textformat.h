#pragma once
// The global TextFormat constructor.
// Until the class is built each native is a stand-in that logs once.

namespace swfplayer {

struct fn_call;

void as_global_textformat_ctor(const fn_call& fn);

} // namespace swfplayer
