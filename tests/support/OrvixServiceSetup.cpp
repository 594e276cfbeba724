/*
 * Sets up and undoes the static settings that lead the player-service client to a local test
 * service; each open needs its close, or the settings reach later tests.
 */
#include "support/OrvixServiceSetup.h"

#include "NEW_STYLE_Game/OVQPlatform.h"
#include "Online/CIPhoneSocket.h"
#include "Online/TavrixSocketFactory.h"
#include "online/TavrixSereverConfig.h"
#include "packkit/KeyValueFileWriter.h"
#include "support/SocketPump.h"

namespace testsupport {

void OpenOrvixService(int port, ScratchFolder& bundle)
{
    orvix::CIPhoneSocket::Startup();
    WarmHostCache<orvix::CIPhoneSocket>();
    orvix::TavrixSocketFactory::SetPort(port);
    orvix::OVQSetResourcePath(bundle.path().c_str());
    // Written into the folder just set as the resource path, under the name the configuration
    // class declares.
    packkit::KeyValueFileWriter()
        .add("GGI", "7")
        .add("PEntaroURL", kOrvixServiceUrl)
        .add("PNPHPVerNo", "3")
        .writeFile(bundle.file(TavrixSereverConfig::kBundleFileName));
}

void CloseOrvixService()
{
    orvix::TavrixSocketFactory::SetPort(0);
    orvix::OVQSetResourcePath(nullptr);
    orvix::CIPhoneSocket::Clearup();
}

} // namespace testsupport
