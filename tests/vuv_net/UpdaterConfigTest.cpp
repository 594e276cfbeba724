// The configuration download: the request, the saving with the old copy
// kept, and every answer that must leave both files as they were.
#include "vuv_net/ServiceFixture.h"

#include "VUV/VUVConfigFile.h"
#include "VUV/VUVHostLookup.h"
#include "platform/window/DeviceInfo.h"
#include "support/HeldResolver.h"

#include <arpa/inet.h>
#include <sys/resource.h>

#include <atomic>

namespace {

using testsupport::LoopbackHttpServer;
using vuv::VUVUpdater;

const char kConfig[] = "/getAdvertisedGames140.php";

// User and system time of the whole process, so the service double's thread and the test's own
// polling count along with the download worker. Microseconds are divided by 1e6: 1 s and 250000 us
// make 1.25.
double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A resolver that finds 127.0.0.1 for any name, or finds nothing, and counts
// the questions.
std::atomic<int> s_asked{ 0 };
// Atomic, like the counter, because the look-up runs off the test's thread while the test sets and
// reads both.
std::atomic<bool> s_finds{ false };

// The address is filled in even when the answer is "not found", so the return value alone tells
// the two apart. A caller that ignored it would still reach the service double, and the hit count
// in the test below would show it.
bool countingResolver(const std::string&, in_addr& address)
{
    ++s_asked;
    address.s_addr = htonl(INADDR_LOOPBACK);
    return s_finds;
}

// Monotonic time; a single value means nothing, just the difference of two does, and a change of
// the wall clock cannot disturb it.
double seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The updater works on the base class's catalogue. As a member of the derived class it is built
// after the catalogue and the service double and destroyed before them, so it cannot outlive
// either.
class UpdaterConfig : public CatalogueServiceTest
{
protected:
    // An older configuration in Documents, and its own "_old".
    void previousFiles()
    {
        // The code "OLDG" makes this file differ from the sample configuration, and the five bytes
        // of "older" differ from both, so each test can tell by content which file ended up where.
        packkit::VuvConfigWriter::Game game;
        game.code = "OLDG";
        catalogue.folders.documents("VUVCFG_EN_US", packkit::VuvConfigWriter::config({ game }).bytes());
        catalogue.folders.documents("VUVCFG_EN_US_old", { 'o', 'l', 'd', 'e', 'r' });
    }

    // The resolver is global, so one left in place would answer the look-ups of later tests. The
    // hosts need no such reset: the base constructor sets them anew for each test.
    void TearDown() override { vuv::VUVHostLookup::setResolver(nullptr); }

    VUVUpdater updater{ catalogue.data };
};

TEST_F(UpdaterConfig, TheRequestIsExactAndTheNewConfigurationReplacesTheOldOne)
{
    previousFiles();
    // Read before the download, because this content has to move to "_old" and its place is taken
    // by the answer.
    const std::string previous = documents("VUVCFG_EN_US");
    makeReady(updater);
    EXPECT_TRUE(catalogue.data.m_configDownloaded);
    EXPECT_EQ(updater.cfgFileName(), "VUVCFG_EN_US");

    const std::string url = server.baseUrl() + kConfig +
        "?lang=EN&reg=US&game=SKTB&version=1.4.0&d=" + LinkTemplate::percentEncode(platform::DeviceInfo::model()) +
        "&f=" + LinkTemplate::percentEncode(platform::DeviceInfo::systemVersion()) +
        "&udid=" + LinkTemplate::percentEncode(platform::DeviceInfo::uniqueIdentifier()) + "&LITE=1";
    // One request in all; the comparison below covers it byte for byte, so a header added, dropped
    // or reordered fails here. The request line carries the whole URL with its host, not just the
    // path.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0],
              "GET " + url + " HTTP/1.0\r\nFrom: VUVClient!\r\nHost: 127.0.0.1:" + std::to_string(server.port()) +
                  "\r\nUser-Agent: VUVClient\r\n\r\n");

    EXPECT_EQ(documents("VUVCFG_EN_US"), text(service["getAdvertisedGames140.php"]));
    EXPECT_EQ(documents("VUVCFG_EN_US_old"), previous);
    EXPECT_FALSE(inDocuments("VUVCFG_EN_US.download"));
    // The catalogue reads it as its configuration.
    catalogue.data.ReadConfig();
    ASSERT_EQ(catalogue.data.m_gameCount, 6);
    EXPECT_STREQ(catalogue.data.m_games[0]->GetFileName(), "GRND_EN_v2.VUV");
    EXPECT_STREQ(catalogue.data.m_games[4]->GetDemoCode(), "SNWL");
}

TEST_F(UpdaterConfig, TheNetworkDecidesWhetherTheDownloadStarts)
{
    using platform::Reachability;
    // What one network status must lead to: the two availability flags and the state straight
    // after the start.
    struct Case
    {
        Reachability::NetworkStatus network;
        bool wifi, edge;
        int state;
    };
    const Case cases[] = {
        { Reachability::ReachableViaWiFi, true, false, VUVUpdater::STATE_CONFIG },
        { Reachability::ReachableViaCarrierDataNetwork, false, true, VUVUpdater::STATE_CONFIG },
        { Reachability::NotReachable, false, false, VUVUpdater::STATE_FAILED },
    };
    server.setRoute(kConfig, LoopbackHttpServer::contentLength(text(service["getAdvertisedGames140.php"])));
    size_t requests = 0;
    for (const Case& c : cases) {
        Reachability::forceStatus(c.network);
        // Each row takes a fresh updater after the status is forced, so neither the flags nor the
        // state carry over from the row before.
        VUVUpdater own(catalogue.data);
        own.initAndDownloadConfig();
        // Checked before settle drains the results: a download that started must still show
        // STATE_CONFIG here, whatever its worker has done by then. Without a network the state is
        // already STATE_FAILED.
        EXPECT_EQ(own.getState(), c.state) << c.network;
        EXPECT_EQ(own.iswifiAvailable(), c.wifi) << c.network;
        EXPECT_EQ(own.isEDGEAvailable(), c.edge) << c.network;
        ASSERT_TRUE(settle(own));
        // The running total goes 1, 2, 2: the row without a network must not add a request.
        if (c.state == VUVUpdater::STATE_CONFIG)
            ++requests;
        EXPECT_EQ(server.requestCount(), requests) << c.network;
    }
    EXPECT_TRUE(NetTrace::has("Connectivity not found!\n"));
}

TEST_F(UpdaterConfig, AnUrlThatDoesNotFitFailsWithoutARequest)
{
    vuv::VUVData::s_catalogueHost = server.baseUrl().replace(7, 9, std::string(240, 'a') + ".invalid");
    updater.initAndDownloadConfig();
    ASSERT_TRUE(settle(updater));
    EXPECT_EQ(updater.getState(), VUVUpdater::STATE_FAILED);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(UpdaterConfig, RefusedAnswersChangeNoFile)
{
    std::string outdated = text(service["getAdvertisedGames140.php"]);
    // Six characters replace six, so the rest of the file keeps its offsets and the version is the
    // one thing wrong with it.
    outdated.replace(0, 6, "v1.3.0");
    std::string cut = text(service["getAdvertisedGames140.php"]);
    cut.resize(cut.size() / 2);
    const struct
    {
        const char* what;
        LoopbackHttpServer::Script answer;
    } cases[] = {
        { "404", LoopbackHttpServer::status(404, text(service["getAdvertisedGames140.php"])) },
        { "closed before the head", {} },
        { "head only", LoopbackHttpServer::noLength("") },
        { "version v1.3.0", LoopbackHttpServer::contentLength(outdated) },
        { "a cut configuration", LoopbackHttpServer::noLength(cut) },
        { "600 KiB", LoopbackHttpServer::noLength(std::string(600 * 1024, 'x')) },
        { "cut short", LoopbackHttpServer::earlyClose(std::string(100, 'x'), 40) },
    };
    // Written once, before the loop: as no refused answer may touch them, the same two files serve
    // all seven rows.
    previousFiles();
    const std::string current = documents("VUVCFG_EN_US");
    for (const auto& c : cases) {
        server.setRoute(kConfig, c.answer);
        VUVUpdater own(catalogue.data);
        own.initAndDownloadConfig();
        ASSERT_TRUE(settle(own)) << c.what;
        EXPECT_EQ(own.getState(), VUVUpdater::STATE_FAILED) << c.what;
        EXPECT_FALSE(catalogue.data.m_configDownloaded) << c.what;
        EXPECT_EQ(documents("VUVCFG_EN_US"), current) << c.what;
        // A rotation done before the answer was accepted would put the current configuration here
        // in place of "older".
        EXPECT_EQ(documents("VUVCFG_EN_US_old"), "older") << c.what;
        EXPECT_FALSE(inDocuments("VUVCFG_EN_US.download")) << c.what;
    }
}

// The service sends the head and a little of the body, then holds the rest
// for as long as the test lives: the worker ends on the cancel while the
// answer is still held, not on the idle time-out.
TEST_F(UpdaterConfig, ACancelledDownloadFailsAndItsWorkerEndsAtOnce)
{
    server.setRoute(kConfig, LoopbackHttpServer::stall(text(service["getAdvertisedGames140.php"]), 20));
    // Held in an optional so that the test, not the end of the scope, decides when the updater is
    // destroyed.
    std::optional<VUVUpdater> own(std::in_place, catalogue.data);
    own->initAndDownloadConfig();
    // Without this wait the cancel could come before the request was sent, and the test would not
    // show that a running transfer is stopped.
    ASSERT_TRUE(waitUntil([&] { return server.hits(kConfig) == 1; }));
    own->CancelConnection();
    ASSERT_TRUE(settle(*own)) << "the worker waits for the held answer";
    EXPECT_EQ(own->getState(), VUVUpdater::STATE_FAILED);
    own.reset();
    EXPECT_TRUE(NetTrace::has("Aborting download\n"));
    EXPECT_FALSE(NetTrace::has("Connection idle for too long")) << "it ended on the idle time-out";
    // No earlier configuration was written in this test, so a file of this name could come from
    // the cancelled download alone.
    EXPECT_FALSE(inDocuments("VUVCFG_EN_US"));
}

// The service's name is asked for until it is found, three times at most,
// and the download goes to the address found.
TEST_F(UpdaterConfig, TheHostIsAskedForUntilFoundAtMostThreeTimes)
{
    server.setRoute(kConfig, LoopbackHttpServer::contentLength(text(service["getAdvertisedGames140.php"])));
    vuv::VUVData::s_catalogueHost = "http://catalogue.invalid:" + std::to_string(server.port());
    vuv::VUVHostLookup::setResolver(&countingResolver);
    // The failing round comes first. The single hit checked after the loop therefore belongs to
    // the second round and shows that the first sent nothing.
    for (bool finds : { false, true }) {
        s_asked = 0;
        s_finds = finds;
        VUVUpdater own(catalogue.data);
        own.initAndDownloadConfig();
        ASSERT_TRUE(settle(own)) << finds;
        EXPECT_EQ(s_asked, finds ? 1 : 3);
        EXPECT_EQ(own.getState(), finds ? VUVUpdater::STATE_READY : VUVUpdater::STATE_FAILED);
    }
    EXPECT_EQ(server.hits(kConfig), 1);
    EXPECT_TRUE(NetTrace::has("Couldn't do gethostbyname.\n"));
}

// A resolver that hangs holds neither the abort nor the updater's end: the
// updater is gone while the test still holds the look-up, and the late
// answer is dropped.
TEST_F(UpdaterConfig, DestroyingItInsideASlowLookUpDoesNotWaitForTheAnswer)
{
    // Declared before the updater, so that if an assertion returns early the updater is still
    // destroyed first and the resolver it may be waiting in outlives it.
    testsupport::HeldResolver resolver;
    std::optional<VUVUpdater> own(std::in_place, catalogue.data);
    own->initAndDownloadConfig();
    // The updater must be destroyed while its look-up is under way, not before the worker has
    // reached the resolver.
    ASSERT_TRUE(resolver.waitEntered(1));
    own.reset();
    EXPECT_EQ(resolver.answered(), 0) << "the updater's end waited for the look-up";
    resolver.release();
    // The checks below need the late answer to have been given; made earlier, they would pass just
    // because nothing could have happened yet.
    ASSERT_TRUE(resolver.waitAnswered(1));
    EXPECT_EQ(server.hits(kConfig), 0);
    EXPECT_FALSE(inDocuments("VUVCFG_EN_US"));
}

TEST_F(UpdaterConfig, ASilentServerCostsNoProcessorAndTimesOut)
{
    // The idle limit of 1 s is the shorter of the times involved: it has to end the download
    // before settle gives up after 5 s. A wall time of at least 1 s then shows that the transfer
    // did not give up early.
    server.setRoute(kConfig, LoopbackHttpServer::stall("v1.4.0 and the rest", 6));
    updater.setIdleTimeout(1.0);
    const double cpu = cpuSeconds(), start = seconds();
    updater.initAndDownloadConfig();
    ASSERT_TRUE(settle(updater));
    const double wall = seconds() - start;
    EXPECT_EQ(updater.getState(), VUVUpdater::STATE_FAILED);
    EXPECT_GE(wall, 1.0);
    // A busy wait would take a whole core; the margin is for the server's
    // thread, the test's polling and a loaded machine.
    EXPECT_LT((cpuSeconds() - cpu) / wall, 0.3);
    EXPECT_FALSE(inDocuments("VUVCFG_EN_US"));
}

TEST_F(UpdaterConfig, AClosedPortIsTriedSixTimes)
{
    vuv::VUVData::s_catalogueHost = "http://127.0.0.1:" + std::to_string(closedPort());
    updater.initAndDownloadConfig();
    ASSERT_TRUE(settle(updater));
    EXPECT_EQ(updater.getState(), VUVUpdater::STATE_FAILED);
    // The prefix is counted without its number, so every traced attempt matches; the next check
    // looks for the one numbered 5.
    EXPECT_EQ(NetTrace::count("Failed connection attempt"), 5u);
    // The two escaped bytes are the UTF-8 form of the ordinal sign. The literal is split after
    // them because a hex escape takes in every hex digit that follows, and the 5 would become part
    // of it.
    EXPECT_TRUE(NetTrace::has("Failed connection attempt n\xC2\xAA"
                              "5\n"));
    EXPECT_TRUE(NetTrace::has("Couldn't connect.\n"));
}

} // namespace
