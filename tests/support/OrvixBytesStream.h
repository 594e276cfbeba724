#pragma once
// An overlay stream over bytes held in memory (header only): what a pack
// record would give, without a pack. Close empties it and is remembered.

#include "System/COrvixStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace testsupport {

class OrvixBytesStream : public orvix::COrvixStream
{
public:
    explicit OrvixBytesStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) { }
    int GetLength() override { return int(m_bytes.size()); }
    int GetPosition() override { return m_position; }
    int SetPosition(int position) override
    {
        m_position = std::clamp(position, 0, GetLength());
        return 1;
    }
    int Skip(int count) override { return SetPosition(m_position + count); }
    bool IsReadOnly() override { return true; }
    int Read(void* buffer, int count) override
    {
        const int n = std::clamp(count, 0, GetLength() - m_position);
        if (n > 0)
            std::memcpy(buffer, m_bytes.data() + m_position, size_t(n));
        m_position += n;
        return n;
    }
    int Write(const void*, int) override { return 0; }
    void Close() override
    {
        m_bytes.clear();
        m_position = 0;
        closed = true;
    }

    bool closed = false;

private:
    std::vector<uint8_t> m_bytes;
    int m_position = 0;
};

} // namespace testsupport
