#pragma once
// The texts the media layer hands the game: library strings put into a fixed
// format and cut to the game's 255-byte text buffers. Library strings are
// data, so they never reach printf: the format's "%@" conversions take them
// in order and everything else in it is copied as it stands.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace media {

// The longest text the game's buffers hold, without the terminator.
constexpr size_t kMaxTextBytes = 255;

// format with each "%@" replaced by the next value ("" once they run out).
std::string FormatObjects(const char* format, const std::vector<std::string>& values);

// The byte count of the UTF-8 sequence a lead byte starts: 2, 3 or 4 for
// the leads 110xxxxx, 1110xxxx and 11110xxx, else 1 (ASCII, and a byte that
// starts none, so that a malformed text is still cut somewhere).
size_t SequenceLength(unsigned char lead);

// Copies the whole UTF-8 characters of text that fit in maxBytes into out
// (maxBytes + 1 bytes) and terminates it; the bytes copied. A sequence cut
// short by the text's end is left out.
int CopyCut(char* out, std::string_view text, size_t maxBytes = kMaxTextBytes);

} // namespace media
