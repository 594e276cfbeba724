#pragma once
// The Boolean class: the methods of the built-in boolean map and the global
// Boolean constructor.
// valueOf answers undefined, as menus saw it do.

namespace swfplayer {

struct fn_call;

void as_boolean_to_string(const fn_call& fn);
void as_boolean_valueof(const fn_call& fn);
void as_global_boolean_ctor(const fn_call& fn);

} // namespace swfplayer
