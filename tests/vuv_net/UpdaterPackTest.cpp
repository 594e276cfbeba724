// Pack downloads: saved with the new-entry marker only when the MD5 matches,
// the entry flagged for the main thread, and the rebuild decision.
#include "vuv_net/ServiceFixture.h"

namespace {

using testsupport::LoopbackHttpServer;
using vuv::VUVGame;
using vuv::VUVUpdater;

const char kPackFile[] = "GRND_EN_v2.VUV";
const char kPackPath[] = "/VUVPackages/GRND_EN_v2.VUV";

class UpdaterPacks : public CatalogueServiceTest
{
protected:
    // Entry 0 as the sample service's configuration names GRND: a pack the
    // bundle lacks, so none is available yet.
    VUVGame& newerPackGame(const std::string& md5)
    {
        // The third priority is not zero, which by the table of the last test puts the entry on a
        // cover page, so its pack calls for a rebuild.
        VUVGame& game = catalogue.entry(0, "GRND", { 1, 1, 2, 0 });
        game.SetFileName(kPackFile);
        game.SetMD5(md5.c_str());
        // This host is not looked up: requests go to the service double, and the URL is sent whole
        // in the request line.
        game.SetURL((std::string("http://catalogue.invalid") + kPackPath).c_str());
        // Comes after the file name and MD5 are set, because the status is worked out from them.
        game.CheckForStatus();
        EXPECT_FALSE(game.packAvailable());
        return game;
    }
    // The service map has no leading slash in its keys, so it is cut from the route.
    std::string packMd5() { return packkit::VuvConfigWriter::md5(service[std::string(kPackPath).substr(1)]); }

    VUVUpdater updater{ catalogue.data };
};

TEST_F(UpdaterPacks, APackIsSavedWithItsMarkerAndTheEntryTakesIt)
{
    serveSampleService();
    makeReady(updater);
    VUVGame& game = newerPackGame(packMd5());
    // Any value but -1 would do; it makes the -1 expected after the rebuild a visible change.
    catalogue.data.m_updatePhase = 0;
    updater.UpdateGame(&game);
    EXPECT_EQ(updater.getState(), VUVUpdater::STATE_PACK);
    ASSERT_TRUE(settle(updater));
    ASSERT_EQ(updater.getState(), VUVUpdater::STATE_READY);

    // The first request is the configuration fetched by makeReady, the second the pack.
    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].rfind(std::string("GET http://catalogue.invalid") + kPackPath + " HTTP/1.0\r\n", 0), 0u);
    EXPECT_EQ(documents(kPackFile), text(service[std::string(kPackPath).substr(1)]));
    // The marker file's content is its own name; its presence is what flags the pack as new.
    EXPECT_EQ(documents("GRND_EN_save"), "GRND_EN_save");
    EXPECT_TRUE(game.packAvailable());
    EXPECT_TRUE(game.packCurrent());
    EXPECT_FALSE(game.resLoaded());
    EXPECT_EQ(VUVUpdater::s_gamesUpdatedInThisSession, 1);
    // On a cover page: rebuilt at once.
    EXPECT_EQ(catalogue.hooks.rebuilds, 1);
    EXPECT_EQ(catalogue.data.m_reinitCount, 0);
    EXPECT_EQ(catalogue.data.m_updatePhase, -1);
    // The next look at the entry finds its own, current pack.
    game.CheckForStatus();
    EXPECT_TRUE(game.packCurrent());
    EXPECT_EQ(game.packIndex(), -1);
}

TEST_F(UpdaterPacks, APackThatDoesNotMatchItsMd5IsNotSaved)
{
    serveSampleService();
    std::string wrong = packMd5();
    // Swapping the first digit gives a sum of the right length that is sure to differ. The second
    // case drops the last digit, so a comparison that stopped at the shorter length would wrongly
    // accept it.
    wrong[0] = wrong[0] == 'A' ? 'B' : 'A';
    for (const std::string& md5 : { wrong, packMd5().substr(0, 31) }) {
        // A failed updater starts no further pack, as the next test shows, so each case needs its
        // own.
        VUVUpdater own(catalogue.data);
        makeReady(own);
        VUVGame& game = newerPackGame(md5);
        own.UpdateGame(&game);
        ASSERT_TRUE(settle(own));
        EXPECT_EQ(own.getState(), VUVUpdater::STATE_FAILED) << md5;
        EXPECT_FALSE(inDocuments(kPackFile)) << md5;
        EXPECT_FALSE(inDocuments("GRND_EN_save")) << md5;
        EXPECT_FALSE(game.packAvailable()) << md5;
        EXPECT_EQ(catalogue.hooks.rebuilds, 0) << md5;
    }
}

TEST_F(UpdaterPacks, UpdateGameStartsNothingWhileAPackDownloadsOrAfterAFailure)
{
    serveSampleService();
    // Set after the sample routes so that it replaces the pack's. The held answer keeps the
    // download running long enough for a second call, and the idle limit of 0.5 s then ends it as
    // a failure.
    server.setRoute(kPackPath, LoopbackHttpServer::stall(text(service[std::string(kPackPath).substr(1)]), 100));
    updater.setIdleTimeout(0.5);
    makeReady(updater);
    VUVGame& game = newerPackGame(packMd5());
    updater.UpdateGame(&game);
    // Makes sure the second call meets a pack request already under way; the one hit at the end
    // shows that neither later call sent another.
    ASSERT_TRUE(waitUntil([&] { return server.hits(kPackPath) == 1; }));
    updater.UpdateGame(&game); // state 3
    ASSERT_TRUE(settle(updater));
    EXPECT_EQ(updater.getState(), VUVUpdater::STATE_FAILED);
    updater.UpdateGame(&game); // state -1
    updater.drainResults();
    EXPECT_EQ(updater.getState(), VUVUpdater::STATE_FAILED);
    EXPECT_EQ(server.hits(kPackPath), 1u);
}

// A space would end the target early and a line break would start a new header line, so such a URL
// has to fail before anything is sent.
TEST_F(UpdaterPacks, AUrlThatWouldBreakTheRequestLineIsRefused)
{
    serveSampleService();
    for (const char* tail : { " HTTP/1.0", "\r\nX-Injected: 1" }) {
        VUVUpdater own(catalogue.data);
        makeReady(own);
        VUVGame& game = newerPackGame(packMd5());
        game.SetURL((std::string("http://catalogue.invalid") + kPackPath + tail).c_str());
        own.UpdateGame(&game);
        ASSERT_TRUE(settle(own));
        EXPECT_EQ(own.getState(), VUVUpdater::STATE_FAILED) << tail;
    }
    EXPECT_EQ(server.hits(kPackPath), 0u);
}

// Needs no service or catalogue: the decision is a static function of the entry's priorities and
// three counts.
TEST(UpdaterRebuild, ThePackThatTriggersARebuild)
{
    struct Case
    {
        std::vector<int> priorities;
        int reinitCount, updatedInSession, gameCount;
        bool rebuild;
    };
    // The last pair traces the rule on the remaining games: 12 updated + 5 + 2 packs is 19, short
    // of 20, and 13 + 5 + 2 is exactly 20, which is enough. The pair before it sets 4 packs
    // against 5 while that sum stays far below 20.
    const Case cases[] = {
        { { 1, 0, 0, 0 }, 1, 0, 20, false }, // catalogue list only, few packs, many games left
        { { 1, 0, 3, 0 }, 1, 0, 20, true }, // on a cover page
        { { 0, 0, 0, 9 }, 1, 0, 20, true },   { { 1, 0, 0, 0 }, 4, 0, 20, false },
        { { 1, 0, 0, 0 }, 5, 0, 20, true }, // the fifth since the last rebuild
        { { 1, 0, 0, 0 }, 2, 12, 20, false }, { { 1, 0, 0, 0 }, 2, 13, 20, true }, // updated + 5 + n reaches the count
    };
    for (const Case& c : cases) {
        VUVGame game;
        // SetPriority takes the value first and the list's index second; swapped, both are
        // integers and it would still compile.
        for (int k = 0; k < 4; ++k)
            game.SetPriority(c.priorities[size_t(k)], k);
        EXPECT_EQ(VUVUpdater::shouldRebuild(game, c.reinitCount, c.updatedInSession, c.gameCount), c.rebuild)
            << c.reinitCount << " " << c.updatedInSession;
    }
}

} // namespace
