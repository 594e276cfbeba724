/*
 * Assembles integers byte by byte from a wrapped stream, which is held by reference and must
 * outlive this object. Reads made through Read set m_truncated when they fall short, and nothing
 * clears it again, so one check after a series of reads is enough.
 */
#include "IO/DataStream/DataStream.h"

DataStream::DataStream(Stream& s, endian e) : m_stream(s), m_swap(e == BIG)
{
    m_isOpen = true;
}

int DataStream::Read(void* dst, int n)
{
    const int got = m_stream.Read(dst, n);
    if (got < n)
        m_truncated = true;
    return got;
}

int DataStream::Write(const void* src, int n)
{
    return m_stream.Write(src, n);
}

void DataStream::Seek(int offset, int origin)
{
    m_stream.Seek(offset, origin);
}

int DataStream::Tell()
{
    return m_stream.Tell();
}

int32_t DataStream::decode(const uint8_t* bytes, int size) const
{
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        // Bytes 12 34 hex give 1234 hex with m_swap set and 3412 hex without.
        const int shift = m_swap ? 8 * (size - 1 - i) : 8 * i;
        value |= static_cast<uint32_t>(bytes[i]) << shift;
    }
    return static_cast<int32_t>(value);
}

int32_t DataStream::readValue(int size)
{
    uint8_t bytes[4] = {};
    Read(bytes, size);
    return decode(bytes, size);
}

int32_t DataStream::ReadInt()
{
    return readValue(4);
}

int16_t DataStream::ReadShort()
{
    return static_cast<int16_t>(readValue(2));
}

int32_t DataStream::Peek4()
{
    uint8_t bytes[4] = {};
    // Peeking bypasses Read, so a short peek does not mark the stream truncated.
    m_stream.Peek(bytes, 4);
    return decode(bytes, 4);
}

bool DataStream::HasBytes(int64_t n)
{
    if (n < 0 || n > m_stream.Remaining())
        m_truncated = true;
    return !m_truncated;
}

std::unique_ptr<char[]> DataStream::ReadAndAllocateString()
{
    const int32_t length = ReadInt();
    const bool fits = HasBytes(length);
    std::unique_ptr<char[]> text(new char[fits ? length + 1 : 1]);
    const int got = fits ? Read(text.get(), length) : 0;
    // Ends the text after the bytes really read.
    text[got] = '\0';
    return text;
}
