// The player-service bundle configuration "oconf.bar": the game's identifier
// and version, which the game's client reads from its data folder, and the
// overlay's service URL, script version and chat hosts. One table, so that
// the overlay's copy of the file can be written from it too. Every host is
// this machine: there is no real service, and a local test service can stand
// in for it.

#include "PackFolder.h"
#include "SampleFamilies.h"
#include "packkit/KeyValueFileWriter.h"

#include <cstdint>
#include <vector>

namespace {

struct Setting
{
    const char* key;
    const char* value;
};

const Setting kServiceSettings[] = {
    {"GGI", "1001"},          // the game's identifier at the service (made up)
    {"GameVer", "1.0.0"},     // compared with the configuration cache
    {"PEntaroURL", "http://localhost/pn/pentaro.php"},
    {"PNPHPVerNo", "1"},      // the service script's version, sent as v=
    {"ChatServer", "localhost"},
    {"ChatDomian", "localhost"},
    {"ChatRoomDomian", "conference.localhost"},
};

std::vector<uint8_t> ServiceConfiguration()
{
    packkit::KeyValueFileWriter file;
    for (const Setting& setting : kServiceSettings)
        file.add(setting.key, setting.value);
    return std::vector<uint8_t>(file.text().begin(), file.text().end());
}

} // namespace

void WriteServiceSamples(PackFolder& pack)
{
    pack.add("oconf.bar", ServiceConfiguration());
}
