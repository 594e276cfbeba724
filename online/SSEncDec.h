#pragma once
// The client's 6-bit request encoding. The bytes are read as one
// little-endian bit stream (bit 0 of byte 0 first) cut into 6-bit groups,
// each written as one character of the shared alphabet; a final group the
// bytes do not fill is completed with zero high bits. There is no decoder:
// answers travel as plain text.

// The character of a group value 0 to 63.
char SSEncDec_GetCharFromKeyByIndex(int index);

// The encoded length of n bytes: ceil(8n / 6) characters, plus, with
// trailingZeroGroup, the value-0 character when n is a non-zero multiple of 3.
int SSEncDec_EncodedLength(int n, bool trailingZeroGroup);

// A new zero-terminated encoding (freed with PN_API_FREE), or null when n is
// negative or the bytes are null with n above 0.
char* SSEncDec_Encode(const unsigned char* bytes, int n, bool trailingZeroGroup);

// The game copy's encoders, which write the trailing value-0 character.
char* SSEncDec_ByteArray2Blob(const unsigned char* bytes, int n);
char* SSEncDec_String2Blob(const char* text);
