#pragma once
// The global Date constructor.
// Until the class is built each native is a stand-in that logs once.

namespace swfplayer {

struct fn_call;

void as_global_date_ctor(const fn_call& fn);

} // namespace swfplayer
