#pragma once
// The global functions of every player's _global object. trace writes its
// argument's text to the log; parseInt parses base 10 whatever radix it is
// given; ASSetPropFlags changes the three low flag bits of members. The
// interval timers are as_timer's.

namespace swfplayer {

struct fn_call;

void as_global_trace(const fn_call& fn);
void as_global_assetpropflags(const fn_call& fn);
void as_global_get_version(const fn_call& fn);
void as_global_parse_float(const fn_call& fn);
void as_global_parse_int(const fn_call& fn);
void as_global_isnan(const fn_call& fn);

} // namespace swfplayer
