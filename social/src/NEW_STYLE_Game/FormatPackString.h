#pragma once
// Pack strings that serve as formats. The pack's texts are data, so they
// are never handed to printf: only the conversions the caller names are
// filled in (in order), every other '%' sequence is copied as it stands,
// and the result is cut to the buffer, always terminated.

namespace orvix {

// One or two "%s" filled with the texts (a null text counts as "").
// Returns the length written.
int FormatPackString(char* out, int outSize, const char* format, const char* text, const char* second = nullptr);
// One "%d" filled with the number.
int FormatPackString(char* out, int outSize, const char* format, int number);

} // namespace orvix
