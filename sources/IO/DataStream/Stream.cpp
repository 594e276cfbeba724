/*
 * Builds copying, peeking and measuring from the virtual Read, Write, Seek and Tell; Peek and
 * Remaining move the stream and then put it back.
 */
#include "IO/DataStream/Stream.h"

#include <algorithm>
#include <cstring>

int Stream::Write(Stream& src, int n)
{
    char chunk[1024];
    int written = 0;
    while (n > 0) {
        const int step = std::min(n, static_cast<int>(sizeof chunk));
        const int got = std::max(0, src.Read(chunk, step));
        // Copying 1500 bytes from a source holding 1200 writes 1024, then 176 and 300 zeros.
        std::memset(chunk + got, 0, step - got);
        written += Write(chunk, step);
        n -= step;
    }
    return written;
}

int Stream::Peek(void* dst, int n)
{
    const int pos = Tell();
    const int got = Read(dst, n);
    Seek(pos, SEEK_FROM_START);
    return got;
}

int Stream::Remaining()
{
    const int pos = Tell();
    Seek(0, SEEK_FROM_END);
    const int end = Tell();
    Seek(pos, SEEK_FROM_START);
    return std::max(0, end - pos);
}
