/*
 * Appends soundtrack entries to a GmapWriter, each add() call opening one record; the two-string
 * overload fills a default Track and passes it to the full one, so the field order is fixed in one
 * place.
 */
#include "packkit/MusicLibraryWriter.h"

namespace packkit {

MusicLibraryWriter& MusicLibraryWriter::add(const Track& track)
{
    ByteWriter& entry = m_file.record();
    entry.int32(track.number).string(track.resourceName).string(track.text).int32(track.value).string(track.secondText);
    for (int32_t value : track.values)
        entry.int32(value);
    entry.string(track.displayName).raw(track.extra);
    return *this;
}

MusicLibraryWriter& MusicLibraryWriter::add(const std::string& resourceName, const std::string& displayName)
{
    Track track;
    track.resourceName = resourceName;
    track.displayName = displayName;
    return add(track);
}

} // namespace packkit
