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

#include <chrono>
#include <thread>

constexpr char TavrixServiceFixture::kServiceUrl[];

namespace {

std::vector<std::string> s_traces;

void RecordTrace(const char* line)
{
    s_traces.push_back(line);
}

template <typename Busy, typename Step>
bool pumpWhile(Busy busy, Step step)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (busy()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Resolves the service's host once, so that the tests' sockets find it in
// the cache and their time-outs never race a look-up thread.
void warmHostCache()
{
    struct NoRequest : TavrixSocketObserver
    {
        const char* GetRequestData() override { return ""; }
        int GetRequestLength() override { return 0; }
        void SetResponseData(const char*, int) override { }
        void SetResponseLen(int) override { }
    } none;
    CIPhoneSocket socket("127.0.0.1", 9, &none);
    socket.Start();
    pumpWhile([&] { return socket.GetState() == TavrixSocket::kResolving; }, [&] { socket.Run(); });
}

} // namespace

void TavrixServiceFixture::SetUp()
{
    ASSERT_TRUE(server.isListening());
    CIPhoneSocket::Startup();
    warmHostCache();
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
    return pumpWhile([&] { return component.IsEnabled(); }, [&] { component.Update(); });
}

bool TavrixServiceFixture::pump(TavrixHttp& http)
{
    return pumpWhile([&] { return http.IsInProgress(); }, [&] { http.UpdateRequest(); });
}

bool TavrixServiceFixture::traced(const std::string& text) const
{
    for (const std::string& line : s_traces) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}
