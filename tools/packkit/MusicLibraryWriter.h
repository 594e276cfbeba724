#pragma once
// Writes the soundtrack list ("MusicLibrary.gmap"): a descriptor file whose
// entries each hold a number, the sound's resource name, a text, a number, a
// text, nine numbers and the name shown for the track. The fields the game
// does not use are written zero or empty unless given; extra bytes after an
// entry's fields stand for fields a newer file would add.

#include "packkit/GmapWriter.h"

#include <string>

namespace packkit {

class MusicLibraryWriter
{
public:
    struct Track
    {
        std::string resourceName;
        std::string displayName;
        int32_t number = 0;
        std::string text;
        int32_t value = 0;
        std::string secondText;
        int32_t values[9] = {};
        std::vector<uint8_t> extra;
    };

    MusicLibraryWriter& add(const Track& track);
    // A track of the two fields the game reads.
    MusicLibraryWriter& add(const std::string& resourceName, const std::string& displayName);

    std::vector<uint8_t> bytes() const { return m_file.bytes(); }
    bool writeFile(const std::string& path) const { return m_file.writeFile(path); }

private:
    GmapWriter m_file;
};

} // namespace packkit
