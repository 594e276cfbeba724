#pragma once
// The String class: the methods of the built-in string map and the global
// String constructor.
// Until the class is built each native is a stand-in that logs once.

namespace swfplayer {

struct fn_call;

// The getter of the built-in "length": the byte count of the this value's text.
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
