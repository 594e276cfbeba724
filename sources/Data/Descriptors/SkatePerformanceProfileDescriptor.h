#pragma once
// The performance figures of one character or board part: a text, integers
// 1 to 5, a text, integers 6 to 9 (integer 6 counts the voices of the list).

#include <cstdint>
#include <memory>

class DataStream;

struct SkatePerformanceProfileDescriptor
{
    static constexpr int INTEGER_COUNT = 9;

    std::unique_ptr<char[]> m_voiceList; // voice names separated by ";"
    std::unique_ptr<char[]> m_name;
    int32_t m_integers[INTEGER_COUNT] = {};

    // Integer n, numbered from 1 as the file's fields are.
    int32_t GetInteger(int n) const { return m_integers[n - 1]; }
    void Read(DataStream& in);
};
