#pragma once

// UTF-8 decoding and encoding for the player's texts. Decoding never fails:
// malformed input yields U+FFFD, so text from any movie can be walked safely.

namespace swfplayer {

constexpr unsigned int REPLACEMENT_CHARACTER = 0xFFFD;

// Decodes the character at *cursor and moves the cursor past it. Answers 0 at
// the terminating zero (also when it cuts a sequence short) and leaves the
// cursor on it, so every further call answers 0 too. A bad lead byte is
// consumed alone; a bad continuation byte is left for the next call.
unsigned int decode_next_unicode_character(const char** cursor);

// Number of bytes encode_unicode_character writes for c: 1 to 6, or 0 for
// values of 0x80000000 and above, which have no encoding.
int utf8_encoded_length(unsigned int c);

// Writes the UTF-8 bytes of c at buf[*index] and advances *index past them; no
// terminator. Writes nothing and answers false when the bytes would not fit
// below buf_size or c has no encoding.
bool encode_unicode_character(char* buf, int buf_size, int* index, unsigned int c);

// Prepares a localised text for display: a blank before '!', ':', ';' or '?'
// becomes a no-break space (so a line never starts with the punctuation) and
// every byte equal to break_char becomes 0x11, the layout's invisible break.
// The result may need twice the source length plus one byte. dst always ends
// in a zero (when dst_size > 0); answers false when the text had to be cut
// short, which happens at a character boundary.
bool format_utf_text(const char* src, char* dst, int dst_size, int break_char);

} // namespace swfplayer
