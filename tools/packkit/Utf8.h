#pragma once
// UTF-8 for the writers that lay texts out by character.

#include <string>

namespace packkit {

// The code points of UTF-8 text (the generator's own texts: well formed).
std::u32string DecodeUtf8(const std::string& text);

} // namespace packkit
