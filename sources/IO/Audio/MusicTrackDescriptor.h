#pragma once
// One entry of the soundtrack list "MusicLibrary.gmap". The game uses the
// sound's resource name and the name shown for it; the other fields are read
// and kept as they stand.

#include <cstdint>
#include <memory>

class DataStream;

struct MusicTrackDescriptor
{
    static constexpr int kValueCount = 9;

    int32_t m_number = 0;
    std::unique_ptr<char[]> m_resourceName; // a file or constant name of the registry
    std::unique_ptr<char[]> m_text;
    int32_t m_value = 0;
    std::unique_ptr<char[]> m_secondText;
    int32_t m_values[kValueCount] = {};
    std::unique_ptr<char[]> m_displayName;

    void Read(DataStream& in);
};
