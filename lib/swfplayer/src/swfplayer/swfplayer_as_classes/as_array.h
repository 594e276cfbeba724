#pragma once
// The Array class: the methods of the built-in array map and the global Array
// constructor.
// Until the class is built each native is a stand-in that logs once.

namespace swfplayer {

struct fn_call;

void as_array_tostring(const fn_call& fn);
void as_array_push(const fn_call& fn);
void as_array_pop(const fn_call& fn);
void as_global_array_ctor(const fn_call& fn);

} // namespace swfplayer
