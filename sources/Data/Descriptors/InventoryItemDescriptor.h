#pragma once
// One part a character can own, naming its entry in the part library.

#include <cstdint>
#include <memory>

class DataStream;

struct InventoryItemDescriptor
{
    int32_t m_default = 0; // non-zero for the part selected at the start
    std::unique_ptr<char[]> m_name;
    int32_t m_unlocked = 0; // non-zero when owned from the start
    int32_t m_tag = -1; // stored in the part's save slot when not negative
    int32_t m_mapId = 0; // index of the part in its library, resolved after loading

    void Read(DataStream& in);
};
