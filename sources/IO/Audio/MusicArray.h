#pragma once
// The game's soundtrack list, read from a descriptor file ("MusicLibrary.gmap")
// whose entries each name a sound and the name shown for it. Entries may
// carry more fields than the game reads; a damaged entry ends the list with
// a logged error, keeping the entries before it.

#include "Data/Descriptors/DescriptorArray.h"
#include "IO/Audio/MusicTrackDescriptor.h"

class MusicArray
{
public:
    static constexpr const char* kFileName = "MusicLibrary.gmap";

    explicit MusicArray(const char* resourceName) : m_entries(resourceName) { }

    int GetCount() const { return static_cast<int>(m_entries.GetCount()); }
    // Null outside the list.
    const MusicTrackDescriptor* Get(int i) const { return m_entries.Get(i); }
    // The first entry whose resource name equals name ignoring case; -1.
    int Find(const char* name) const;

private:
    DescriptorArray<MusicTrackDescriptor> m_entries;
};
