/*
 * Follows the service configuration from its sources to its users: the bundle file supplies the
 * game's GGI and version, a cache file in the documents folder may supply an earlier answer, and
 * otherwise the server is asked. SendGetSreverConfig reports which way was taken: 1 when memory or
 * the cache answered, 0 when a request was started and -1 when the bundle file cannot be used. An
 * accepted answer is held in static state and written to the cache. The fixture's folders, clock,
 * server and observer let each test set these inputs and see the outcome.
 */
#include "support/TavrixServiceFixture.h"

#include "online/KeyValueLines.h"
#include "online/TavrixSereverConfig.h"
#include "packkit/KeyValueFileWriter.h"
#include "support/CapturedLog.h"
#include "support/TavrixRequestDecoder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Events = std::vector<std::string>;

class ServerConfigTest : public TavrixServiceFixture
{
protected:
    // Asks for the configuration and, when it was requested, pumps the answer.
    int fetch(TavrixSereverConfig& config)
    {
        config.RegisterObserver(&observer);
        // Starts at a value none of these tests expect, so a call that leaves it untouched is
        // noticed.
        int result = -2;
        config.SendGetSreverConfig(result);
        // Only a started request has an answer to pump; for 1 and -1 nothing is under way.
        if (result == 0) {
            EXPECT_TRUE(pump(config));
        }
        return result;
    }
};

TEST_F(ServerConfigTest, RequestsTheConfigurationAndCachesItInDescendingKeyOrder)
{
    // The answer alternates keys and values. In the cache the game's own lines come first, then
    // the pairs by descending byte value, which puts the lower-case "type" before "Zed". The pair
    // with the empty value is left out of the file, as are "f" and "r".
    server.setBody("f|1|r|s|PentaroURL|http://svc/p.php|type|2|empty||PNPHPVerNo|3|Zed|z");
    TavrixSereverConfig config;
    EXPECT_EQ(fetch(config), 0);
    EXPECT_EQ(observer.events, Events{ "success 1 " });
    EXPECT_TRUE(TavrixSereverConfig::IsConfigLoaded());
    EXPECT_STREQ(TavrixSereverConfig::GetPEntaroURL(), "http://svc/p.php");
    EXPECT_STREQ(TavrixSereverConfig::GetPhpVer(), "3");
    EXPECT_STREQ(TavrixSereverConfig::GetUrlValue("empty"), "");
    EXPECT_EQ(TavrixSereverConfig::GetGgi(), 7);

    // The expected request borrows its blob from the request itself, so that comparison proves
    // only the text around it; the decoded fields checked after it prove the blob.
    const std::string request = server.requests().at(0);
    EXPECT_EQ(request,
              "GET http://127.0.0.1/ope/ServerConfig.php?b=" + testsupport::tavrixBlobOf(request) +
                  " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(testsupport::tavrixRequestFields(request), (Events{ "f", "1", "i", "7", "v", "1.0.0" }));
    EXPECT_EQ(documents.read(TavrixSereverConfig::kCacheFileName),
              "GameVer: 1.0.0\r\nGGI: 7\r\nDate: 126-40\r\ntype: 2\r\nZed: z\r\n"
              "PentaroURL: http://svc/p.php\r\nPNPHPVerNo: 3\r\n");
}

// A cache that cannot be saved (its temporary file's place taken by a
// folder, as a full disk would refuse it) is named with the reason as the
// game's saves are; the old cache, of an earlier game version, stays and
// the configuration answered is used.
TEST_F(ServerConfigTest, ACacheThatCannotBeSavedIsNamedAndTheOldFileStays)
{
    // The older version makes the cache unusable, which forces a request and with it an attempt to
    // save. It also makes the old file differ from anything this run would write.
    std::string earlier = cacheText();
    earlier.replace(earlier.find("1.0.0"), 5, "0.9.0");
    documents.write(TavrixSereverConfig::kCacheFileName, earlier);
    ASSERT_TRUE(
        std::filesystem::create_directory(documents.file(TavrixSereverConfig::kCacheFileName + std::string(".tmp"))));
    server.setBody("f|1|r|s|PentaroURL|http://svc/p.php|type|2|PNPHPVerNo|3");
    TavrixSereverConfig config;
    testsupport::CaptureLog();
    EXPECT_EQ(fetch(config), 0);
    EXPECT_EQ(testsupport::CapturedLog(),
              "ERROR: could not save \"serverConfig.sav\": Is a directory; the file is left as it was\n");
    EXPECT_EQ(observer.events, Events{ "success 1 " });
    EXPECT_TRUE(TavrixSereverConfig::IsConfigLoaded());
    EXPECT_EQ(documents.read(TavrixSereverConfig::kCacheFileName), earlier);
}

TEST_F(ServerConfigTest, ASecondCallAnswersFromMemoryWithoutFilesOrNetwork)
{
    documents.write(TavrixSereverConfig::kCacheFileName, cacheText());
    TavrixSereverConfig config;
    EXPECT_EQ(fetch(config), 1);
    // With the file gone, the second 1 can only come from memory. The empty read further down
    // shows that the file was not written again either.
    std::remove(documents.file(TavrixSereverConfig::kCacheFileName).c_str());
    EXPECT_EQ(fetch(config), 1);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(documents.read(TavrixSereverConfig::kCacheFileName), "");
    EXPECT_STREQ(TavrixSereverConfig::GetPEntaroURL(), kServiceUrl);
}

// The exchange itself succeeds, but without "type" the answer is rejected as a whole: the observer
// hears a failure, nothing counts as loaded and no file appears.
TEST_F(ServerConfigTest, AnAnswerWithoutTypeFailsWith40AndIsNotCached)
{
    server.setBody("f|1|r|s|PentaroURL|http://svc/p.php|PNPHPVerNo|3");
    TavrixSereverConfig config;
    EXPECT_EQ(fetch(config), 0);
    EXPECT_EQ(observer.events, Events{ "failure 1 40" });
    EXPECT_FALSE(TavrixSereverConfig::IsConfigLoaded());
    EXPECT_EQ(documents.read(TavrixSereverConfig::kCacheFileName), "");
}

TEST_F(ServerConfigTest, PairsThatWouldNotReadBackAreNotKept)
{
    // Each of the last three pairs would break the line format. The first key would read back as a
    // second "type" line, "k:ey" would split at its colon into "k", and the last value would spill
    // onto a line of its own.
    server.setBody("f|1|r|s|PentaroURL|http://svc/p.php|type|2|PNPHPVerNo|3|bad\r\ntype|x|k:ey|v|line|a\nb");
    TavrixSereverConfig config;
    EXPECT_EQ(fetch(config), 0);
    EXPECT_EQ(documents.read(TavrixSereverConfig::kCacheFileName),
              "GameVer: 1.0.0\r\nGGI: 7\r\nDate: 126-40\r\ntype: 2\r\nPentaroURL: http://svc/p.php\r\n"
              "PNPHPVerNo: 3\r\n");
}

TEST_F(ServerConfigTest, WithoutTheBundleFileNothingIsEverSent)
{
    std::remove(bundle.file(TavrixSereverConfig::kBundleFileName).c_str());
    TavrixSereverConfig config;
    EXPECT_EQ(fetch(config), -1);
    // Reading stops at the empty line, so the GGI before it is known but the GameVer after it is
    // not.
    bundle.write(TavrixSereverConfig::kBundleFileName, "GGI: 1234\r\n\r\nGameVer: 2\n");
    // The bundle file is read while the object is constructed, so the construction has to happen
    // inside the capture for its message to be seen.
    std::unique_ptr<TavrixSereverConfig> stopsAtTheEmptyLine;
    EXPECT_EQ(testsupport::PrintedBy([&] { stopsAtTheEmptyLine = std::make_unique<TavrixSereverConfig>(); }).err,
              "ERROR: \"" + bundle.file(TavrixSereverConfig::kBundleFileName) +
                  "\" holds no GameVer; the player service is not used\n");
    EXPECT_EQ(fetch(*stopsAtTheEmptyLine), -1);
    EXPECT_EQ(stopsAtTheEmptyLine->GetGgi(), 1234);
    EXPECT_EQ(server.requestCount(), 0u);
}

// A bundle file or a cache that is not what a writer writes is named with
// the reason, and nothing of it is used: no request, or a request in place
// of the cache.
TEST_F(ServerConfigTest, DamagedFilesAreNamedAndNotUsed)
{
    const std::string good = bundle.read(TavrixSereverConfig::kBundleFileName);
    std::string random(good.size(), '\0');
    // Gives the same bytes in each run. The byte at index 8 is 8 * 97 + 13 = 789, which is 21
    // modulo 256, the control character named below; the 13 at index 0 is a carriage return and is
    // not reported.
    for (size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>(i * 97 + 13);
    const struct
    {
        const char* what;
        std::string file;
        std::string reason;
    } cases[] = {
        { "halved", good.substr(0, good.size() / 2), "its last line has no line end, the file is cut short" },
        { "random", random, "line 1 holds the control character 21" },
        { "emptied", "", "it is empty" },
        { "without GGI", "GameVer: 1.0.0\n", "" },
    };
    const std::string path = bundle.file(TavrixSereverConfig::kBundleFileName);
    for (const auto& c : cases) {
        bundle.write(TavrixSereverConfig::kBundleFileName, c.file);
        testsupport::CaptureLog();
        TavrixSereverConfig config;
        EXPECT_EQ(fetch(config), -1) << c.what;
        const std::string line = c.reason.empty()
            ? "ERROR: \"" + path + "\" holds no GGI; the player service is not used\n"
            : "ERROR: \"" + path + "\" is damaged: " + c.reason + "; the player service is not used\n";
        EXPECT_EQ(testsupport::CapturedLog(), line) << c.what;
    }
    EXPECT_EQ(server.requestCount(), 0u);

    // The good bundle file has to be back first, since without it the cache would not matter and
    // no request would go out.
    bundle.write(TavrixSereverConfig::kBundleFileName, good);
    // Cutting at 30 characters leaves the last line without its end, which is how a shortened file
    // is recognised.
    documents.write(TavrixSereverConfig::kCacheFileName, cacheText().substr(0, 30));
    server.setBody("f|1|r|s|PentaroURL|http://svc/p.php|type|2|PNPHPVerNo|3");
    testsupport::CaptureLog();
    TavrixSereverConfig config;
    EXPECT_EQ(fetch(config), 0);
    EXPECT_EQ(testsupport::CapturedLog(),
              "ERROR: \"" + documents.file(TavrixSereverConfig::kCacheFileName) +
                  "\" is damaged: its last line has no line end, the file is cut short; the configuration is asked "
                  "for again\n");
    EXPECT_EQ(server.requestCount(), 1u);
}

// Blanks before a key are dropped, those after a value stay, and a line without a colon gives a
// key with an empty value. Only the first colon splits, so "k::v" gives ":v". Keys are cut to 31
// characters and values to 255, and the empty line ends the reading before "after".
TEST(KeyValueLines, SplitsAtTheFirstColonAndKeepsTrailingBlanks)
{
    const std::string text = "  GGI: 12\r\nPEntaroURL: http://h:80/a.php  \nnocolon\nk::v\n" + std::string(40, 'k') +
        ": " + std::string(300, 'v') + "\n\nafter: x\n";
    std::vector<std::pair<std::string, std::string>> pairs;
    KeyValueLines::Read(text.data(), text.size(),
                        [&](const std::string& k, const std::string& v) { pairs.emplace_back(k, v); });
    const std::vector<std::pair<std::string, std::string>> expected = {
        { "GGI", "12" }, { "PEntaroURL", "http://h:80/a.php  " },         { "nocolon", "" },
        { "k", ":v" },   { std::string(31, 'k'), std::string(255, 'v') },
    };
    EXPECT_EQ(pairs, expected);
}

// One cache file against today's date (year 126, day 40 unless the case says).
struct CacheCase
{
    const char* name;
    std::string cache;
    int todayYear;
    int todayDay;
    // True expects a result of 1 and no request; false expects 0 and exactly one request.
    bool used;
    // Null means that nothing may be logged: a cache that is merely stale or foreign is passed
    // over silently.
    const char* damage = nullptr; // why the cache is named damaged
};

// The defaults match the game the fixture sets up, so a case names only what it varies. An empty
// date leaves the Date line out altogether.
std::string cache(const std::string& date, const std::string& version = "1.0.0", const std::string& ggi = "7",
                  bool withType = true)
{
    packkit::KeyValueFileWriter writer("\r\n");
    writer.add("GameVer", version).add("GGI", ggi);
    if (!date.empty())
        writer.add("Date", date);
    if (withType)
        writer.add("type", "2");
    return writer.add("PentaroURL", "http://svc/p.php").add("PNPHPVerNo", "3").text();
}

class CacheValidity : public ServerConfigTest, public ::testing::WithParamInterface<CacheCase>
{
};

TEST_P(CacheValidity, UsesOnlyAFreshCacheOfThisGame)
{
    const CacheCase& c = GetParam();
    // Today's date and the cache file must be in place before the configuration is fetched, since
    // that is when the two are compared.
    clock.setDate(c.todayYear, c.todayDay);
    documents.write(TavrixSereverConfig::kCacheFileName, c.cache);
    // Answers with another URL than the cache holds, so the URL in use tells which source won.
    server.setBody("f|1|r|s|PentaroURL|http://fresh/p.php|type|2|PNPHPVerNo|4");
    TavrixSereverConfig config;
    int fetched = -1;
    const std::string logged = testsupport::PrintedBy([&] { fetched = fetch(config); }).err;
    EXPECT_EQ(logged,
              c.damage ? "ERROR: \"" + documents.file(TavrixSereverConfig::kCacheFileName) +
                      "\" is damaged: " + c.damage + "; the configuration is asked for again\n"
                       : "");
    EXPECT_EQ(fetched, c.used ? 1 : 0);
    EXPECT_STREQ(TavrixSereverConfig::GetPEntaroURL(), c.used ? "http://svc/p.php" : "http://fresh/p.php");
    EXPECT_EQ(server.requestCount(), c.used ? 0u : 1u);
}

// The date is a year and a day within it. A cache written on day 40 is used on day 50, ten days
// later, but not on day 51. The year must match as well, so "125-360" is refused on day 2 of year
// 126 although only days have passed, and dates in the future are refused too. The damaged text is
// built with its length because it contains a zero byte.
INSTANTIATE_TEST_SUITE_P(Cases, CacheValidity,
                         ::testing::Values(CacheCase{ "SameDay", cache("126-40"), 126, 40, true },
                                           CacheCase{ "TenDaysOld", cache("126-40"), 126, 50, true },
                                           CacheCase{ "ElevenDaysOld", cache("126-40"), 126, 51, false },
                                           CacheCase{ "LastYear", cache("125-360"), 126, 2, false },
                                           CacheCase{ "FutureDay", cache("126-45"), 126, 40, false },
                                           CacheCase{ "FutureYear", cache("127-1"), 126, 40, false },
                                           CacheCase{ "NoDate", cache(""), 126, 40, false },
                                           CacheCase{ "BadDate", cache("126-x"), 126, 40, false },
                                           CacheCase{ "OtherVersion", cache("126-40", "1.0.1"), 126, 40, false },
                                           CacheCase{ "OtherGame", cache("126-40", "1.0.0", "8"), 126, 40, false },
                                           CacheCase{ "NoType", cache("126-40", "1.0.0", "7", false), 126, 40, false },
                                           CacheCase{ "Damaged", std::string("\x01\xff:\0\n\n", 6), 126, 40, false,
                                                      "line 1 holds the control character 1" }),
                         [](const ::testing::TestParamInfo<CacheCase>& info) { return std::string(info.param.name); });

} // namespace
