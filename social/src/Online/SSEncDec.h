#pragma once
// The overlay copy's request encoders: the shared 6-bit encoding without the
// trailing value-0 character.

namespace orvix {

// A new zero-terminated encoding (freed with delete[]), or null for a null text.
char* SSEncDec_String2Blob(const char* text);
char* SSEncDec_ByteArray2Blob(const unsigned char* bytes, int n);

} // namespace orvix
