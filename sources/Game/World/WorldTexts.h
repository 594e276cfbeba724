#pragma once
// Texts of the world's data files, as their readers keep them: owned,
// zero-terminated copies.

#include <memory>

namespace WorldTexts {

// A new empty text.
std::unique_ptr<char[]> Empty();
// Cuts the text to at most `maxLength` characters; true when it was longer.
bool Cut(char* text, int maxLength);

} // namespace WorldTexts
