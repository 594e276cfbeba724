// The game's process-wide state, reset after every test: the bundle and
// Documents folders, the player service's configuration, the overlay's
// folders, orientation, country, host, resource manager and strings, the
// catalogue's service host and download count, and the network's reachability.
#include "IO/FileSystem/FileSystemIPhone.h"
#include "NEW_STYLE_Game/OVQPlatform.h"
#include "NEW_STYLE_Game/OVQView.h"
#include "System/COrvixMemoryStream.h"
#include "System/StringManager.h"
#include "VUV/VUVData.h"
#include "VUV/VUVUpdater.h"
#include "platform/Reachability.h"
#include "online/TavrixSereverConfig.h"
#include "support/ProcessReset.h"

#include <cstring>

namespace {

const testsupport::ProcessReset s_gameReset([] {
    FileSystemIPhone::setBundlePath(nullptr);
    FileSystemIPhone::setDocumentsPath(nullptr);
    TavrixSereverConfig::ForgetConfiguration();
    orvix::OVQSetResourcePath(nullptr);
    orvix::g_ovqResourcePath[0] = orvix::g_ovqSavePath[0] = '\0';
    std::memcpy(orvix::ovq_country, "US", 3);
    orvix::OVQSetHost(nullptr);
    orvix::ovq_isLandscapeRight = false;
    orvix::COrvixMemoryStream::SetResourceManager(nullptr);
    orvix::SetStringManager(nullptr);
    vuv::VUVData::s_catalogueHost = "http://catalogue.invalid";
    vuv::VUVUpdater::s_gamesUpdatedInThisSession = 0;
    platform::Reachability::clearForcedStatus();
    platform::Reachability::setHostName("");
});

} // namespace
