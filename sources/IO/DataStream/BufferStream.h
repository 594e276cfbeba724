#pragma once
// A stream over memory: an outside buffer, or one it owns and grows (the
// 1024-byte inline buffer while the data fits, then the heap). Every call
// keeps 0 <= position <= length <= capacity (asserted in Debug builds).

#include "IO/DataStream/Stream.h"

#include <cstdint>

class BufferStream : public Stream
{
public:
    static constexpr int INLINE_CAPACITY = 1024;

    BufferStream();
    BufferStream(int mode, int size, void* data);
    ~BufferStream() override;

    // With data: reads and writes that buffer of size bytes, which stays the
    // caller's. Without: an owned buffer of size zeroed bytes.
    void Open(int mode, int size, void* data);
    void Close() override;
    int Read(void* dst, int n) override;
    // Grows an owned buffer as needed; an outside buffer takes what fits.
    int Write(const void* src, int n) override;
    int Write(Stream& src, int n) override;
    // A target past the end grows an owned buffer opened with MODE_WRITE and
    // moves the position to the end; otherwise it is ignored.
    void Seek(int offset, int origin) override;
    int Tell() override { return m_pos; }

    int Length() const { return m_length; }
    uint8_t* GetPtr() { return m_data + m_pos; }
    // The next n bytes, passed over; null (and no move) when fewer remain.
    uint8_t* GetBytes(int n);

private:
    bool reserve(int64_t needed);
    bool ownsHeap() const { return m_owns && m_data != m_inline; }
    bool isSound() const { return m_pos >= 0 && m_pos <= m_length && m_length <= m_capacity; }
    // Clips a transfer of n bytes at the position to what the buffer can hold.
    int writableCount(int n);

    uint8_t m_inline[INLINE_CAPACITY];
    int m_mode = 0;
    uint8_t* m_data = m_inline;
    int m_length = 0;
    int m_capacity = INLINE_CAPACITY;
    int m_pos = 0;
    bool m_owns = true;
};
