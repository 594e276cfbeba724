#pragma once
// The case and accent changes the menus' shared commands make to movie
// text. Text from a movie may be any bytes: each character is a whole UTF-8
// sequence, a malformed byte stands alone and a sequence cut short by the
// end of the text is one last character; nothing is read past the end.

#include <string>

namespace MenuText {

// ASCII letters upper-cased (as the Flash strings do), and the accented small letters of Latin-1 that
// have a capital two bytes long (à to å, è to ï, ò to ö, ù to ü) made capital;
// every other character as it is.
std::string UpperCase(const char* text);
// ASCII as it is; each other character one ASCII letter: the accented
// letters their base letter, anything else "b".
std::string WithoutAccents(const char* text);

} // namespace MenuText
