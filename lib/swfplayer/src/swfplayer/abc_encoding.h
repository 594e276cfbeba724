#pragma once
// The variable-length integers of ActionScript 3 blocks as the readers of a
// block's records take them. A u30 read wider than 30 bits is no index or
// count: clamped, it fails their range checks. Every entry of a list takes
// at least one byte, so a count never exceeds the bytes left to hold it.

#include <cstdint>

namespace swfplayer {

class stream;

constexpr uint32_t ABC_U30_MAX = 0x3FFFFFFF;

int read_abc_u30(stream* in);
// A count clamped to the bytes left in the open tag (or input).
int read_abc_count(stream* in);

} // namespace swfplayer
