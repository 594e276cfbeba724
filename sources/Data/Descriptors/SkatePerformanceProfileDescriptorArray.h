/*
 * Gives performance-profile files an array type of their own, with the loading constructor and
 * lookups inherited from DescriptorArray.
 */
#pragma once
// A performance-profile file, such as "./SkaterPerformanceProfile.gmap".

#include "Data/Descriptors/DescriptorArray.h"
#include "Data/Descriptors/SkatePerformanceProfileDescriptor.h"

class SkatePerformanceProfileDescriptorArray : public DescriptorArray<SkatePerformanceProfileDescriptor>
{
public:
    using DescriptorArray::DescriptorArray;
};
