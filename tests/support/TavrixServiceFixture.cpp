#include "support/TavrixServiceFixture.h"

#include "IO/FileSystem/FileSystemIPhone.h"
#include "online/CIPhoneSocket.h"
#include "online/PN_API.h"
#include "online/TavrixSocketObserver.h"
#include "online/TavrixHttp.h"
#include "online/TavrixSereverConfig.h"
#include "online/TavrixSocketFactory.h"
#include "online/TavrixWebComponent.h"
#include "packkit/KeyValueFileWriter.h"
#include "support/SocketPump.h"

constexpr char TavrixServiceFixture::kServiceUrl[];

namespace {

std::vector<std::string> s_traces;

void RecordTrace(const char* line)
{
    s_traces.push_back(line);
}

} // namespace

void TavrixServiceFixture::SetUp()
{
    ASSERT_TRUE(server.isListening());
    CIPhoneSocket::Startup();
    testsupport::WarmHostCache<CIPhoneSocket>();
    ASSERT_EQ(CIPhoneSocket::GetCachedHostCount(), 1);
    TavrixSocketFactory::SetPortOverride(server.port());
    TavrixSereverConfig::SetConfigHost("127.0.0.1");
    SetConfigFileFolder(bundle.path().c_str());
    FileSystemIPhone::setDocumentsPath(documents.path().c_str());
    // The tests' game: identifier 7, version "1.0.0".
    packkit::KeyValueFileWriter()
        .add("GGI", "7")
        .add("GameVer", "1.0.0")
        .writeFile(bundle.file(TavrixSereverConfig::kBundleFileName));
    clock.setDate(126, 40);
    s_traces.clear();
    PN_DEBUG_SET_SINK(RecordTrace);
}

void TavrixServiceFixture::TearDown()
{
    PN_DEBUG_RESTORE_SINK();
    TavrixSocketFactory::SetPortOverride(0);
    TavrixSereverConfig::SetConfigHost(nullptr);
    SetConfigFileFolder(nullptr);
    CIPhoneSocket::Clearup();
}

std::string TavrixServiceFixture::cacheText() const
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

void TavrixServiceFixture::loadServiceConfiguration()
{
    documents.write(TavrixSereverConfig::kCacheFileName, cacheText());
    TavrixSereverConfig config;
    int result = -1;
    ASSERT_EQ(config.SendGetSreverConfig(result), 1);
    ASSERT_EQ(result, 1);
}

bool TavrixServiceFixture::pump(TavrixWebComponent& component)
{
    return testsupport::PumpWhile([&] { return component.IsEnabled(); }, [&] { component.Update(); });
}

bool TavrixServiceFixture::pump(TavrixHttp& http)
{
    return testsupport::PumpWhile([&] { return http.IsInProgress(); }, [&] { http.UpdateRequest(); });
}

bool TavrixServiceFixture::traced(const std::string& text) const
{
    for (const std::string& line : s_traces) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}
