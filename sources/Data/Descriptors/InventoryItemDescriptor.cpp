/*
 * Fills an item from its record; the reads must keep the file's field order.
 */
#include "Data/Descriptors/InventoryItemDescriptor.h"

#include "IO/DataStream/DataStream.h"

void InventoryItemDescriptor::Read(DataStream& in)
{
    m_default = in.ReadInt();
    m_name = in.ReadAndAllocateString();
    m_unlocked = in.ReadInt();
    m_tag = in.ReadInt();
}
