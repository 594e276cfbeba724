#pragma once
// Fixed-size texts carried by value in events.

#include <cstddef>

constexpr int kEventTextSize = 128;
constexpr int kEventMoveCount = 5;

using EventText = char[kEventTextSize];

// Copies src (null reads as empty), cut to the buffer and always terminated.
inline void CopyEventText(EventText& dst, const char* src)
{
    std::size_t i = 0;
    for (; src && src[i] != '\0' && i + 1 < sizeof dst; ++i)
        dst[i] = src[i];
    dst[i] = '\0';
}

inline void CopyEventMoves(EventText (&dst)[kEventMoveCount], const char* const (&src)[kEventMoveCount])
{
    for (int i = 0; i < kEventMoveCount; ++i)
        CopyEventText(dst[i], src[i]);
}
