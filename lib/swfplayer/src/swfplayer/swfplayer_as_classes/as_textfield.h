#pragma once
// The TextField class: the methods of the built-in text-field map and the
// global TextField constructor.
// Until the class is built each native is a stand-in that logs once.

namespace swfplayer {

struct fn_call;

void set_textformat(const fn_call& fn);
void get_textformat(const fn_call& fn);
void as_global_textfield_ctor(const fn_call& fn);

} // namespace swfplayer
