#pragma once
// The performance figures of one character or board part: a text, integers
// 1 to 5, a text, integers 6 to 9 (integer 6 counts the voices of the list).

#include <cstdint>
#include <memory>

class DataStream;

struct SkatePerformanceProfileDescriptor
{
    static constexpr int INTEGER_COUNT = 9;
    // The figures the game and the movies read, statistics 0 to 7.
    static constexpr int STAT_COUNT = 8;

    std::unique_ptr<char[]> m_voiceList; // voice names separated by ";"
    std::unique_ptr<char[]> m_name;
    int32_t m_integers[INTEGER_COUNT] = {};

    // Integer n, numbered from 1 as the file's fields are.
    int32_t GetInteger(int n) const { return m_integers[n - 1]; }
    // Statistic k (0 to 7): integers 2, 1, 5, 8, 9, 7, 3 and 4, in this
    // order (integer 6 counts the voices).
    int32_t GetStat(int k) const;
    void Read(DataStream& in);
};
