#pragma once
// Base64 (RFC 4648 alphabet, '=' padding, no line breaks) of the pictures
// and player texts the overlay exchanges with the service: one encoder and
// one decoder for every screen.
//
// Both take the caller's out, which must be null or an array of the
// caller's (it is freed first), and leave a new array there (freed with
// delete[] by the caller). A null input gives a null out and outLength -1;
// an empty one a one-byte empty text and 0.

namespace orvix {

// Four characters per three bytes, the last group padded with '='; a zero
// byte follows the outLength characters.
void base64_encode(const char* data, int length, char*& out, int& outLength);
// Whole groups of four characters only (a shorter tail is dropped); a
// character outside the alphabet counts as 0; one or two '=' at the end of
// the last group are padding. outLength = 3 * groups - padding bytes, never
// more than fit; no terminating zero is added.
void base64_decode(const char* data, int length, char*& out, int& outLength);

} // namespace orvix
