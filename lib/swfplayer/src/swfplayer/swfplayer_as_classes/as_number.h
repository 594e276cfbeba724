#pragma once
// The Number class: the methods of the built-in number map and the global
// Number constructor.
// toString with a radix prints the integer part only; valueOf answers
// undefined, as menus saw it do.

namespace swfplayer {

struct fn_call;

void as_number_to_string(const fn_call& fn);
void as_number_valueof(const fn_call& fn);
void as_global_number_ctor(const fn_call& fn);

} // namespace swfplayer
