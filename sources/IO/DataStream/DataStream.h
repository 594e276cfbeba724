#pragma once
// Typed reads over another stream, little-endian or big-endian whatever the
// processor. A read that runs short marks the stream truncated, so readers
// of corrupt files can stop with an error instead of trusting zeros.

#include "IO/DataStream/Stream.h"

#include <cstdint>
#include <memory>

class DataStream : public Stream
{
public:
    enum endian
    {
        LITTLE = 0,
        BIG = 1
    };

    DataStream(Stream& s, endian e);

    int Read(void* dst, int n) override;
    int Write(const void* src, int n) override;
    void Seek(int offset, int origin) override;
    int Tell() override;

    // Missing bytes read as zero.
    int32_t ReadInt();
    int16_t ReadShort();
    // The next 32-bit value, without moving.
    int32_t Peek4();
    // A 32-bit byte count and the bytes, as a zero-terminated text. A count
    // that is negative or larger than the rest of the stream gives an empty
    // text and marks the stream truncated.
    std::unique_ptr<char[]> ReadAndAllocateString();

    bool IsTruncated() const { return m_truncated; }
    // Marks the stream truncated when fewer than n bytes remain (or n < 0);
    // false once the stream is truncated.
    bool HasBytes(int64_t n);

private:
    int32_t decode(const uint8_t* bytes, int size) const;
    int32_t readValue(int size);

    Stream& m_stream;
    bool m_swap;
    bool m_truncated = false;
};
