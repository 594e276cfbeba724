#pragma once
// The TextField class: the methods of the built-in text-field map and the
// global TextField constructor. The two methods need a text field as this
// and do nothing for any other object.

namespace swfplayer {

struct fn_call;

// setTextFormat(format): applies a TextFormat to the whole field; any other
// argument list changes nothing (the ranged forms are not supported).
void set_textformat(const fn_call& fn);
// getTextFormat(): a TextFormat of the field's margins, colour, size,
// alignment and, when it has a font, its name and style.
void get_textformat(const fn_call& fn);
// TextField(): a parentless input field of no size.
void as_global_textfield_ctor(const fn_call& fn);

} // namespace swfplayer
