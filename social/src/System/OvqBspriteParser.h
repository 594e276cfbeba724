#pragma once
// The ".bsprite" sprite file (little-endian), in this order:
//
//   header            u16 version (0x03DF; others read with the quirk below),
//                     u32 flags, u16 module count M
//   modules           M records: [version other than 0x03DF: one byte
//                     skipped when it is 0] [flags & 0x20: int16 x, y]
//                     [flags & 0x10: u16 width, height]
//   frame parts       u16 count P, then P records of 6 bytes (flag 0x400)
//   frames            u16 count F, F records {u8 part count, 1 byte unread,
//                     u16 first part}; unless flags & 0x1000, 4 rectangle
//                     values a frame (signed bytes for version 0x03DF, else
//                     int16); with flags & 0x2000, 4 bytes a frame
//   animation frames  u16 count, 7 bytes each {u8 frame, u8 time, int16 x,
//                     int16 y, u8 flags}
//   animations        u16 count, 4 bytes each {u8 frame count, 1 byte
//                     unread, u16 first animation frame}

#include "System/OvqBspriteData.h"

namespace orvix {

// Fills out and returns true, or logs why the file is refused, naming it,
// leaves out empty and returns false: shorter than its header and counts,
// parts in the 4-byte form (flag 0x400 clear), a frame whose parts run past
// the part table, or a part naming a module beyond the module count.
bool OVQParseBsprite(const uint8_t* bytes, int length, const char* name, OvqBspriteData& out);

} // namespace orvix
