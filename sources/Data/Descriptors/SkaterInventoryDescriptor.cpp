/*
 * Read takes only the names of the three list files; Init loads the lists from them, so it must
 * come second.
 */
#include "Data/Descriptors/SkaterInventoryDescriptor.h"

#include "IO/DataStream/DataStream.h"

void SkaterInventoryDescriptor::Read(DataStream& in)
{
    for (auto& file : m_listFiles)
        file = in.ReadAndAllocateString();
}

void SkaterInventoryDescriptor::Init()
{
    for (int kind = 0; kind < PART_KIND_COUNT; ++kind)
        m_lists[kind] = std::make_unique<InventoryItemDescriptorArray>(m_listFiles[kind].get());
}
