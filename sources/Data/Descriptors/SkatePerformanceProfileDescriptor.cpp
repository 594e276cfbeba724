#include "Data/Descriptors/SkatePerformanceProfileDescriptor.h"

#include "IO/DataStream/DataStream.h"

void SkatePerformanceProfileDescriptor::Read(DataStream& in)
{
    m_voiceList = in.ReadAndAllocateString();
    for (int i = 0; i < 5; ++i)
        m_integers[i] = in.ReadInt();
    m_name = in.ReadAndAllocateString();
    for (int i = 5; i < INTEGER_COUNT; ++i)
        m_integers[i] = in.ReadInt();
}
