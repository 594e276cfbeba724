#pragma once
// UTF-16 code units of the catalogue's packs and string tables to UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vuv {

// Appends the units as UTF-8, joining surrogate pairs; a lone surrogate
// becomes U+FFFD. Units are taken modulo 65,536.
template <typename Unit>
void appendUtf16(std::string& out, const Unit* units, size_t count);

// Little-endian UTF-16 bytes (an odd last byte is ignored) as UTF-8.
std::string utf8FromUtf16Bytes(const uint8_t* bytes, size_t size);

} // namespace vuv
