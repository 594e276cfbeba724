#pragma once
// One character's equipment: the files of its deck, truck and wheel lists,
// and the lists once loaded.

#include "Data/Descriptors/InventoryItemDescriptorArray.h"

#include <memory>

class DataStream;

enum PartKind
{
    PART_DECK = 0,
    PART_TRUCK = 1,
    PART_WHEEL = 2,
    PART_KIND_COUNT = 3
};

struct SkaterInventoryDescriptor
{
    std::unique_ptr<char[]> m_listFiles[PART_KIND_COUNT];
    std::unique_ptr<InventoryItemDescriptorArray> m_lists[PART_KIND_COUNT];

    void Read(DataStream& in);
    // Loads the three lists from their files.
    void Init();
};
