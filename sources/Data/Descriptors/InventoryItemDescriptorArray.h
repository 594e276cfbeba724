#pragma once
// A character's list of one kind of board part.

#include "Data/Descriptors/DescriptorArray.h"
#include "Data/Descriptors/InventoryItemDescriptor.h"

class InventoryItemDescriptorArray : public DescriptorArray<InventoryItemDescriptor>
{
public:
    using DescriptorArray::DescriptorArray;
};
