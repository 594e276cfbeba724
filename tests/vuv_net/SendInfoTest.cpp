// The start-up information request: "dateI" written once, the link with its
// values, and no waiting on the network.
#include "vuv_net/ServiceFixture.h"

#include "VUV/VUVSendInfo.h"
#include "platform/window/DeviceInfo.h"

#include <cstdlib>
#include <regex>

namespace {

const char kPath[] = "/redir/iphoneloading.php";

class SendInfo : public CatalogueServiceTest
{
protected:
    SendInfo()
    {
        const char* locale = std::getenv("LC_ALL");
        m_locale = locale ? std::optional<std::string>(locale) : std::nullopt;
        catalogue.folders.bundle("vuvdata",
                                 packkit::VuvConfigWriter::vuvdata("SKTB", "1.4.0", { "EN", "FR", "DE" }).bytes());
    }
    ~SendInfo() override
    {
        if (m_locale)
            ::setenv("LC_ALL", m_locale->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
    }

    // The request target of the n-th start-up request, once it arrived.
    std::string sent(size_t n)
    {
        EXPECT_TRUE(waitUntil([&] { return server.hits(kPath) >= n; }));
        const std::vector<std::string> requests = server.requests();
        if (requests.size() < n)
            return {};
        const std::string& request = requests[n - 1];
        return request.substr(4, request.find(" HTTP/1.0\r\n") - 4);
    }

    std::optional<std::string> m_locale;
    vuv::VUVSendInfo sender;
};

TEST_F(SendInfo, TheFirstStartsDateIsWrittenOnceAndSentEveryTime)
{
    ::setenv("LC_ALL", "fr_BE.UTF-8", 1);
    sender.VUVSendGameInfo(1, "1.4.0");
    const std::string date = documents("dateI");
    EXPECT_TRUE(std::regex_match(date, std::regex(R"(\d{4}-\d\d-\d\d_\d\d:\d\d:\d\d)"))) << date;
    const auto plain = [](std::string value) {
        value.erase(std::remove_if(value.begin(), value.end(), [](char c) { return c == ' '; }), value.end());
        return LinkTemplate::percentEncode(value);
    };
    const std::string expected = server.baseUrl() + kPath +
        "?game=SKTB&country=BE&lg=FR&ver=1.4.0&d=" + plain(platform::DeviceInfo::model()) +
        "&f=" + plain(platform::DeviceInfo::systemVersion()) +
        "&udid=" + plain(platform::DeviceInfo::uniqueIdentifier()) + "&date_r=" + LinkTemplate::percentEncode(date) +
        "&g_ver=1.4.0";
    EXPECT_EQ(sent(1), expected);

    catalogue.folders.documents("dateI", { '2', '0', '0', '9', '-', '0', '1' });
    sender.VUVSendGameInfo(1, "1.4.0");
    EXPECT_NE(sent(2).find("&date_r=2009-01&"), std::string::npos);
    EXPECT_EQ(documents("dateI"), "2009-01");
}

TEST_F(SendInfo, ValuesGoOutWithoutSpacesAndACountryInAnyCase)
{
    ::setenv("LC_ALL", "C", 1);
    sender.VUVSendGameInfo(0, " 1.4 .0 b");
    const std::string link = sent(1);
    EXPECT_NE(link.find("&country=XX&lg=EN&"), std::string::npos) << link;
    EXPECT_NE(link.find("&g_ver=1.4.0b"), std::string::npos) << link;
    EXPECT_EQ(link.find(' '), std::string::npos);
    EXPECT_EQ(link.find("%20"), std::string::npos);
}

// The call is back while the service holds the request unanswered, before
// the transfer gives up on it (a call that waited would come back only
// then), and the request arrives; a service that cannot be reached changes
// nothing of it.
TEST_F(SendInfo, NothingWaitsForTheNetworkAndTheDateIsAlwaysWritten)
{
    server.setRoute(kPath, { { testsupport::LoopbackHttpServer::Step::Hold, "", 0 } });
    sender.VUVSendGameInfo(0, "1.4.0");
    EXPECT_FALSE(NetTrace::has("Connection idle for too long")) << "the call waited for the transfer";
    EXPECT_TRUE(inDocuments("dateI"));
    EXPECT_FALSE(sent(1).empty()) << "the request reaches the service";

    std::filesystem::remove(catalogue.folders.folder.file("docs/dateI"));
    vuv::VUVData::s_linkHost = "http://127.0.0.1:" + std::to_string(closedPort());
    sender.VUVSendGameInfo(0, "1.4.0");
    EXPECT_TRUE(inDocuments("dateI"));

    // Without the codes of "vuvdata" nothing is sent, but the date is kept.
    std::filesystem::remove(catalogue.folders.folder.file("docs/dateI"));
    std::filesystem::remove(catalogue.folders.folder.file("app/_packMac/vuvdata"));
    vuv::VUVData::s_linkHost = server.baseUrl();
    sender.VUVSendGameInfo(0, "1.4.0");
    EXPECT_TRUE(inDocuments("dateI"));
    EXPECT_TRUE(NetTrace::has("no start-up request"));
    catalogue.folders.bundle("vuvdata", packkit::VuvConfigWriter::vuvdata("SKTB", "1.4.0", { "EN" }).bytes());
    sender.VUVSendGameInfo(3, "1.4.0"); // a language "vuvdata" does not list
    EXPECT_EQ(server.hits(kPath), 1u) << "only the held request";
}

} // namespace
