/*
 * Loads each character's part lists once all the records are read.
 */
#include "Data/Descriptors/SkaterInventoryDescriptorArray.h"

SkaterInventoryDescriptorArray::SkaterInventoryDescriptorArray(const char* file) : DescriptorArray(file)
{
    for (uint32_t i = 0; i < GetCount(); ++i)
        Get(i)->Init();
}
