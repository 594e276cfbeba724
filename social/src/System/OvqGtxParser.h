#pragma once
// The ".gtx" texture file, parsed without GL: a 12-byte little-endian header
// (u16 format, u16 component type, u16 width, u16 height, 4 unread bytes)
// and the data, rows stored bottom row first.
//
//   0x8B92 GL_PALETTE4_R5_G6_B5_OES  16 R5G6B5 entries, 4-bit indices
//   0x8B97 GL_PALETTE8_R5_G6_B5_OES  256 R5G6B5 entries, 8-bit indices
//   0x1907 GL_RGB, 0x1908 GL_RGBA    4 bytes a pixel for the types 0x1400 and
//                                    0x1401, else 2 bytes (a packed type)
//
// Palettes become RGB5A1 (the colour key 0xF81F fully transparent) and the
// format its RGB5_A1 twin; GL_RGB pixels of 8-bit components lose their
// unused fourth byte, which the GL would otherwise read as colour.

#include "System/OvqTexturePixels.h"

namespace orvix {

// Fills out and returns true, or logs why the file is refused, naming it, and
// returns false: shorter than its header or data, an unknown format, a type
// the GL cannot take with the format, a zero side or one above maxSide, or
// 4-bit indices on an odd width (their rows would not be whole bytes).
// flip reverses the order of the rows.
bool OVQParseGtx(const uint8_t* bytes, int length, bool flip, int maxSide, const char* name, OvqTexturePixels& out);

// The R5G5B5A1 entry for an R5G6B5 palette entry.
uint16_t OVQPaletteEntryToRgb5A1(uint16_t rgb565);

} // namespace orvix
