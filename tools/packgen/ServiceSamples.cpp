// The player-service bundle configuration "oconf.bar": the game's identifier
// and version, which the game's client reads from its data folder, and the
// overlay's service URL, script version and chat hosts, which the overlay
// reads from the bundle folder. One table writes both copies. Every host lies
// under ".invalid", so nothing leaves the machine: a login ends in a network
// error, and the tests point the overlay at a local service instead.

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
    { "GGI", "1001" }, // the game's identifier at the service (made up)
    { "GameVer", "1.0.0" }, // compared with the configuration cache
    { "PEntaroURL", "http://service.skate.invalid/pn/pentaro.php" },
    { "PNPHPVerNo", "1" }, // the service script's version, sent as v=
    { "ChatServer", "chat.skate.invalid" },
    { "ChatDomian", "skate.invalid" },
    { "ChatRoomDomian", "conference.skate.invalid" },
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
    pack.addBesidePack("oconf.bar", ServiceConfiguration());
}
