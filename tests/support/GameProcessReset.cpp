// The game's process-wide state, reset after every test: the bundle and
// Documents folders, the player service's configuration, and the overlay's
// folders, orientation, country, host, resource manager, atlas list and
// strings.
#include "IO/FileSystem/FileSystemIPhone.h"
#include "NEW_STYLE_Game/OVQPlatform.h"
#include "NEW_STYLE_Game/OVQView.h"
#include "System/COrvixASprite.h"
#include "System/COrvixMemoryStream.h"
#include "System/StringManager.h"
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
    orvix::COrvixASprite::SetAtlasList(nullptr);
    orvix::SetStringManager(nullptr);
});

} // namespace
