/*
 * Reads one soundtrack entry field by field; the order of the reads is the format, so moving one
 * misreads the fields after it.
 */
#include "IO/Audio/MusicTrackDescriptor.h"

#include "IO/DataStream/DataStream.h"

void MusicTrackDescriptor::Read(DataStream& in)
{
    m_number = in.ReadInt();
    m_resourceName = in.ReadAndAllocateString();
    m_text = in.ReadAndAllocateString();
    m_value = in.ReadInt();
    m_secondText = in.ReadAndAllocateString();
    for (int32_t& value : m_values)
        value = in.ReadInt();
    m_displayName = in.ReadAndAllocateString();
}
