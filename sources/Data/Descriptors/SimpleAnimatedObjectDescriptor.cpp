/*
 * Fills a library entry from its record: four strings, then one integer, read in the file's field
 * order.
 */
#include "Data/Descriptors/SimpleAnimatedObjectDescriptor.h"

#include "IO/DataStream/DataStream.h"

void SimpleAnimatedObjectDescriptor::Read(DataStream& in)
{
    m_primary = in.ReadAndAllocateString();
    m_secondary = in.ReadAndAllocateString();
    m_sceneFile = in.ReadAndAllocateString();
    m_name = in.ReadAndAllocateString();
    m_value = in.ReadInt();
}
