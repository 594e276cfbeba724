// The start-up information request: "dateI" written once, the link with its
// values, and no waiting on the network.
#include "vuv_net/ServiceFixture.h"

#include "VUV/VUVSendInfo.h"
#include "platform/window/DeviceInfo.h"
#include "support/CapturedLog.h"

#include <cstdlib>
#include <filesystem>
#include <regex>

namespace {

const char kPath[] = "/redir/iphoneloading.php";

using Bytes = std::vector<uint8_t>;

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

    const std::string earlier = "2009-01-02_03:04:05";
    catalogue.folders.documents("dateI", { earlier.begin(), earlier.end() });
    sender.VUVSendGameInfo(1, "1.4.0");
    EXPECT_NE(sent(2).find("&date_r=" + LinkTemplate::percentEncode(earlier) + "&"), std::string::npos);
    EXPECT_EQ(documents("dateI"), earlier);
}

// An install date that cannot be saved (its temporary file's place taken
// by a folder, as a full disk would refuse it) is named with the reason as
// the game's saves are; the date goes out all the same.
TEST_F(SendInfo, AnInstallDateThatCannotBeSavedIsNamedAndSent)
{
    ASSERT_TRUE(std::filesystem::create_directory(catalogue.folders.folder.file("docs/dateI.tmp")));
    testsupport::CaptureLog();
    sender.VUVSendGameInfo(0, "1.4.0");
    EXPECT_EQ(testsupport::CapturedLog(),
              "ERROR: could not save \"dateI\": Is a directory; the file is left as it was\n");
    EXPECT_FALSE(inDocuments("dateI"));
    EXPECT_NE(sent(1).find("&date_r=2"), std::string::npos) << "this start's date";
}

// A damaged install date is named and written anew, and the new date goes
// out; damaged codes are named and nothing goes out.
TEST_F(SendInfo, DamagedFilesAreNamedAndNotUsed)
{
    const std::string earlier = "2009-01-02_03:04:05";
    const struct
    {
        const char* what;
        std::string date;
        std::string reason;
    } dates[] = {
        { "halved", earlier.substr(0, 9), "it holds 9 bytes, not the 19 of \"yyyy-MM-dd_HH:mm:ss\"" },
        { "random", std::string(19, '\x9c'), "it is not a date \"yyyy-MM-dd_HH:mm:ss\"" },
        { "emptied", "", "it holds 0 bytes, not the 19 of \"yyyy-MM-dd_HH:mm:ss\"" },
    };
    size_t requests = 0;
    for (const auto& c : dates) {
        catalogue.folders.documents("dateI", { c.date.begin(), c.date.end() });
        testsupport::CaptureLog();
        sender.VUVSendGameInfo(0, "1.4.0");
        EXPECT_EQ(testsupport::CapturedLog(),
                  "ERROR: \"dateI\" is damaged: " + c.reason + "; the install date is written anew\n")
            << c.what;
        const std::string date = documents("dateI");
        EXPECT_TRUE(std::regex_match(date, std::regex(R"(\d{4}-\d\d-\d\d_\d\d:\d\d:\d\d)"))) << c.what << ": " << date;
        EXPECT_NE(sent(++requests).find("&date_r=" + LinkTemplate::percentEncode(date) + "&"), std::string::npos)
            << c.what;
    }

    const Bytes good = packkit::VuvConfigWriter::vuvdata("SKTB", "1.4.0", { "EN", "FR", "DE" }).bytes();
    Bytes random(good.size());
    for (size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<uint8_t>(i * 89 + 7);
    Bytes longer = good;
    longer.push_back('E');
    Bytes lowerCase = good;
    lowerCase[14] = 'r';
    const struct
    {
        const char* what;
        Bytes file;
        std::string reason;
    } codes[] = {
        { "halved", Bytes(good.begin(), good.begin() + 9), "it holds 9 bytes, fewer than its 12-byte head" },
        { "cut in its list", Bytes(good.begin(), good.end() - 1), "it holds 17 bytes where its 3 languages make 18" },
        { "one byte more", longer, "it holds 19 bytes where its 3 languages make 18" },
        { "random", random, "its game code is not 4 capital letters and a zero byte" },
        { "emptied", {}, "it holds 0 bytes, fewer than its 12-byte head" },
        { "a lower-case code", lowerCase, "its language code 1 is not 2 capital letters" },
    };
    for (const auto& c : codes) {
        catalogue.folders.bundle("vuvdata", c.file);
        testsupport::CaptureLog();
        sender.VUVSendGameInfo(0, "1.4.0");
        EXPECT_EQ(testsupport::CapturedLog(),
                  "ERROR: \"vuvdata\" is damaged: " + c.reason + "; the catalogue's codes are not used\n")
            << c.what;
    }
    catalogue.folders.bundle("vuvdata", good);
    sender.VUVSendGameInfo(0, "1.4.0");
    EXPECT_NE(sent(requests + 1).find("?game=SKTB&"), std::string::npos);
    EXPECT_EQ(server.hits(kPath), requests + 1) << "nothing went out for the damaged codes";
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

    // The held request's worker ends when the service closes it: waited for
    // here, or it would trace into a later test's output.
    server.stop();
    EXPECT_TRUE(waitUntil([] { return NetTrace::has("Refused answer"); }));
}

} // namespace
