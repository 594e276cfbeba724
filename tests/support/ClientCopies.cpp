/*
 * Prepares each client copy before ClientCopyTest makes its component, and once that is gone
 * resets the game copy's port, config folder and trace sink, which would otherwise outlast the
 * test.
 */
#include "support/ClientCopies.h"

#include "IO/FileSystem/FileSystemIPhone.h"
#include "online/PN_API.h"
#include "online/TavrixSereverConfig.h"
#include "online/TavrixSocketFactory.h"
#include "packkit/KeyValueFileWriter.h"
#include "support/OrvixServiceSetup.h"

namespace orvixtest {

void GameCopy::Open(int port, Clock& clock, testsupport::ScratchFolder& bundle, testsupport::ScratchFolder& documents)
{
    ::CIPhoneSocket::Startup();
    testsupport::WarmHostCache<::CIPhoneSocket>();
    TavrixSocketFactory::SetPortOverride(port);
    SetConfigFileFolder(bundle.path().c_str());
    FileSystemIPhone::setDocumentsPath(documents.path().c_str());
    PN_DEBUG_SET_SINK(nullptr);
    clock.setDate(126, 40);
    packkit::KeyValueFileWriter()
        .add("GGI", "7")
        .add("GameVer", "1.0.0")
        .writeFile(bundle.file(TavrixSereverConfig::kBundleFileName));
    // Date joins the two numbers given to setDate above, 126 and 40, as "126-40"; change both
    // together.
    documents.write(TavrixSereverConfig::kCacheFileName,
                    packkit::KeyValueFileWriter("\r\n")
                        .add("GameVer", "1.0.0")
                        .add("GGI", "7")
                        .add("Date", "126-40")
                        .add("type", "2")
                        .add("PentaroURL", kServiceUrl)
                        .add("PNPHPVerNo", "3")
                        .text());
    // Drops what an earlier test may have loaded, once both files are in place and before the
    // request below.
    TavrixSereverConfig::ForgetConfiguration();
    TavrixSereverConfig config;
    // Starts at -1 so that a call which never writes the result fails the second check.
    int result = -1;
    ASSERT_EQ(config.SendGetSreverConfig(result), 1);
    ASSERT_EQ(result, 1);
}

void GameCopy::Close()
{
    PN_DEBUG_RESTORE_SINK();
    TavrixSocketFactory::SetPortOverride(0);
    SetConfigFileFolder(nullptr);
    TavrixSereverConfig::ForgetConfiguration();
    ::CIPhoneSocket::Clearup();
}

// Clock and documents stay unnamed because this copy uses neither; the signature matches
// GameCopy::Open for the typed tests.
void OverlayCopy::Open(int port, Clock&, testsupport::ScratchFolder& bundle, testsupport::ScratchFolder&)
{
    testsupport::OpenOrvixService(port, bundle);
}

void OverlayCopy::Close()
{
    testsupport::CloseOrvixService();
}

} // namespace orvixtest
