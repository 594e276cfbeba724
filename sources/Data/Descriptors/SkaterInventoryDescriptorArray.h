#pragma once
// The characters' equipment, one record per character in character order,
// each with its three part lists loaded.

#include "Data/Descriptors/DescriptorArray.h"
#include "Data/Descriptors/SkaterInventoryDescriptor.h"

class SkaterInventoryDescriptorArray : public DescriptorArray<SkaterInventoryDescriptor>
{
public:
    explicit SkaterInventoryDescriptorArray(const char* file);
};
