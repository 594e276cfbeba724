#pragma once
// The global functions of every player's _global object.
// trace writes its argument's text to the log; until the others are built
// each is a stand-in that logs once.

namespace swfplayer {

struct fn_call;

void as_global_trace(const fn_call& fn);
void as_global_assetpropflags(const fn_call& fn);
void as_global_setinterval(const fn_call& fn);
void as_global_clearinterval(const fn_call& fn);
void as_global_get_version(const fn_call& fn);
void as_global_parse_float(const fn_call& fn);
void as_global_parse_int(const fn_call& fn);
void as_global_isnan(const fn_call& fn);

} // namespace swfplayer
