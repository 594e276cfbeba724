/*
 * Points the client's global socket and configuration settings at a local server, and supplies
 * configuration files that agree with each other.
 */
#include "support/TavrixLoopbackService.h"

#include "online/CIPhoneSocket.h"
#include "online/PN_API.h"
#include "online/TavrixSereverConfig.h"
#include "online/TavrixSocketFactory.h"
#include "packkit/KeyValueFileWriter.h"
#include "support/SocketPump.h"

#include <gtest/gtest.h>

#include <fstream>

namespace testsupport {

constexpr char TavrixLoopbackService::kServiceUrl[];

void TavrixLoopbackService::start()
{
    ASSERT_TRUE(server.isListening());
    CIPhoneSocket::Startup();
    // The look-up happens here, so the sockets of a test start with the host already cached; the
    // count below confirms it.
    WarmHostCache<CIPhoneSocket>();
    ASSERT_EQ(CIPhoneSocket::GetCachedHostCount(), 1);
    TavrixSocketFactory::SetPortOverride(server.port());
    TavrixSereverConfig::SetConfigHost("127.0.0.1");
    SetConfigFileFolder(bundle.path().c_str());
    packkit::KeyValueFileWriter()
        .add("GGI", "7")
        .add("GameVer", "1.0.0")
        .writeFile(bundle.file(TavrixSereverConfig::kBundleFileName));
    // The same day as the "126-40" in cacheText; the two have to change together, as do the game
    // number and version written above.
    clock.setDate(126, 40);
}

void TavrixLoopbackService::stop()
{
    TavrixSocketFactory::SetPortOverride(0);
    TavrixSereverConfig::SetConfigHost(nullptr);
    SetConfigFileFolder(nullptr);
    CIPhoneSocket::Clearup();
}

std::string TavrixLoopbackService::cacheText() const
{
    return packkit::KeyValueFileWriter("\r\n")
        .add("GameVer", "1.0.0")
        .add("GGI", "7")
        .add("Date", "126-40")
        .add("type", "2")
        .add("PentaroURL", kServiceUrl)
        .add("PNPHPVerNo", "3")
        .text();
}

void TavrixLoopbackService::loadConfiguration(const std::string& documents)
{
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // configuration reads it. The folder and name are joined without a separator.
    std::ofstream(documents + TavrixSereverConfig::kCacheFileName, std::ios::binary) << cacheText();
    TavrixSereverConfig config;
    // Starts at a value other than the expected 1, so a call that never sets it fails the check.
    int result = -1;
    ASSERT_EQ(config.SendGetSreverConfig(result), 1);
    ASSERT_EQ(result, 1);
}

} // namespace testsupport
