#pragma once
// The String class: the methods of the built-in string map and the global
// String constructor. A method works on its this value's text; indices and
// lengths count characters (code points of the UTF-8 text), but the start
// offsets of indexOf and lastIndexOf count bytes. String() makes a primitive
// text, never a wrapper object.

namespace swfplayer {

struct fn_call;

// The getter of the built-in "length": the character count of the this value's text.
void string_length(const fn_call& fn);
void string_to_string(const fn_call& fn);
void string_from_char_code(const fn_call& fn);
void string_char_code_at(const fn_call& fn);
void string_concat(const fn_call& fn);
void string_index_of(const fn_call& fn);
void string_last_index_of(const fn_call& fn);
void string_slice(const fn_call& fn);
void string_split(const fn_call& fn);
void string_substring(const fn_call& fn);
void string_substr(const fn_call& fn);
void string_to_lowercase(const fn_call& fn);
void string_to_uppercase(const fn_call& fn);
void string_char_at(const fn_call& fn);
void as_global_string_ctor(const fn_call& fn);

} // namespace swfplayer
