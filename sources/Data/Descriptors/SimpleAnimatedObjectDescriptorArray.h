#pragma once
// An object library file, such as "./SkateboardDeckLibrary.gmap".

#include "Data/Descriptors/DescriptorArray.h"
#include "Data/Descriptors/SimpleAnimatedObjectDescriptor.h"

class SimpleAnimatedObjectDescriptorArray : public DescriptorArray<SimpleAnimatedObjectDescriptor>
{
public:
    using DescriptorArray::DescriptorArray;
};
