// The catalogue's states from loading to closing, with the background
// downloads against the loopback service.
#include "support/CatalogueFixture.h"

#include "CatalogueService.h"
#include "VUV/CatalogViewController.h"
#include "VUV/VUVData.h"
#include "VUV/VUVLinkGrabber.h"
#include "VUV/VUVPackIndex.h"
#include "VUV/VUVUpdater.h"
#include "VUV/WhatsNewViewController.h"
#include "platform/views/ActivityIndicatorView.h"
#include "packkit/VuvConfigWriter.h"
#include "support/StreamCapture.h"
#include "platform/views/TabBarController.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

using Server = testsupport::LoopbackHttpServer;

namespace {

using CatalogueStates = CatalogueFixture;

// Each table row gives the state and sub-state expected after one more frame, with the work that
// frame must have done. The order matters: the spinner is up before the rest is built, and the tab
// bar and background come last, together with the move to state 4, the probe.
TEST_F(CatalogueStates, LoadingTakesOneSubStepAFrameThenProbes)
{
    open();
    ASSERT_EQ(vuv->state(), VUV::VUV_STATE_LOADING);
    struct Step
    {
        int state, subState;
        std::function<bool()> done;
    };
    const Step steps[] = {
        { -1, 1,
          [&] { return vuv->spinner() && vuv->spinner()->superview() == &glView && vuv->spinner()->alpha() == 1; } },
        { -1, 2, [&] { return statusBar.isHidden() && vuv->updater() && vuv->linkGrabber(); } },
        { -1, 3, [&] { return std::string(vuv::VUVData::s_vuvDataLang) == "EN"; } },
        { 4, 0,
          [&] { return vuv->tabBarController() && !window.isUserInteractionEnabled() && vuv->backgroundTexture(); } },
    };
    for (const Step& step : steps) {
        frame();
        EXPECT_EQ(vuv->state(), step.state);
        EXPECT_EQ(vuv->subState(), step.subState);
        EXPECT_TRUE(step.done()) << "after the step to " << step.state << "/" << step.subState;
    }
    // The first tab shows the best sellers.
    EXPECT_EQ(vuv->tabBarController()->selectedViewController(), vuv->coverPage(1));
    EXPECT_EQ(vuv->visiblePageType(), 0);
}

TEST_F(CatalogueStates, ProbeWaitsForThePokeThenAsksForTheConfiguration)
{
    // The pause before the empty answer keeps the poke pending for several frames; an immediate
    // answer could pass before the loop below saw it.
    server.setRoute("/empty.txt", { { Server::Step::Pause, "", 300 }, Server::contentLength("")[0] });
    open();
    ASSERT_TRUE(framesUntil([&] { return vuv->state() == VUV::VUV_STATE_PROBE; }));
    int pendingFrames = 0;
    while (vuv->state() == VUV::VUV_STATE_PROBE && pendingFrames < 100000) {
        // The comparison adds 1 for each frame that starts with the poke unanswered. The limit on
        // the count ends the loop if the probe never finishes.
        pendingFrames += vuv->linkGrabber()->currentStatus() == vuv::VUVLinkGrabber::STATUS_POKE_PENDING;
        frame();
    }
    EXPECT_GT(pendingFrames, 1);
    EXPECT_NE(vuv->linkGrabber()->currentStatus(), vuv::VUVLinkGrabber::STATUS_POKE_PENDING);
    EXPECT_EQ(vuv->state(), VUV::VUV_STATE_GET_CONFIG);
    // One hit over all those frames shows that waiting polls the status and does not send the poke
    // again.
    EXPECT_EQ(server.hits("/empty.txt"), 1u);
}

TEST_F(CatalogueStates, ConfigurationIsAwaitedJustOver16Seconds)
{
    setNetwork(true);
    server.setRoute("/getAdvertisedGames140.php", { { Server::Step::Hold, "", 0 } });
    open();
    ASSERT_TRUE(framesUntil([&] { return vuv->state() == VUV::VUV_STATE_GET_CONFIG; }));
    ASSERT_TRUE(framesUntil([&] { return server.hits("/getAdvertisedGames140.php") == 1; }));
    // The wait is measured on the test's own clock, set by hand from here, so no real seconds
    // pass. The server holds its answer for good, which leaves the time limit as the only way out
    // of the state.
    const double start = s_now;
    for (double after : { 1.0, 15.9, 16.0 }) {
        s_now = start + after;
        frame();
        EXPECT_EQ(vuv->state(), VUV::VUV_STATE_GET_CONFIG) << after << " s";
    }
    // Exactly 16.0 seconds still waits and 16.001 does not, so the limit itself belongs to the
    // wait. Running out of time is no failure: the catalogue goes on to read its data without the
    // answer.
    s_now = start + 16.001;
    frame();
    EXPECT_EQ(vuv->state(), VUV::VUV_STATE_READ_DATA);
}

TEST_F(CatalogueStates, ReadingShowsOneSpinnerFrameThenBrowses)
{
    open();
    ASSERT_TRUE(framesUntil([&] { return vuv->state() == VUV::VUV_STATE_READ_DATA; }));
    // The first frame in this state only brings up the spinner, and the game count of 0 shows that
    // nothing has been read yet. The second frame reads the data and hides the spinner again.
    frame();
    EXPECT_EQ(vuv->state(), VUV::VUV_STATE_READ_DATA);
    EXPECT_EQ(vuv->data().m_gameCount, 0);
    EXPECT_EQ(vuv->spinner()->alpha(), 1.0f);
    frame();
    EXPECT_EQ(vuv->state(), VUV::VUV_STATE_BROWSE);
    EXPECT_EQ(vuv->data().m_gameCount, 6);
    EXPECT_EQ(vuv->spinner()->alpha(), 0.0f);
    EXPECT_TRUE(window.isUserInteractionEnabled());
    // Cover pages 0 and 2 start in the middle, page 1 at its first cover.
    const vuv::VUVData& d = vuv->data();
    EXPECT_EQ(d.m_selected[0], d.m_coverCount0 / 2);
    EXPECT_EQ(d.m_selected[1], 0);
    EXPECT_EQ(d.m_selected[2], d.m_coverCount2 / 2);
    EXPECT_TRUE(vuv->coverPage(1)->tabBarItem().isEnabled());
    EXPECT_EQ(vuv->catalogPage()->tabBarItem().badge(), "");
}

TEST_F(CatalogueStates, ClosingReportsTheEndOnTheThirdFrame)
{
    browse();
    page(1).quitVUV();
    ASSERT_EQ(vuv->state(), VUV::VUV_STATE_QUIT);
    // frame() returns true once the catalogue may be destroyed. The first closing frame already
    // hides the tab bar, stops the page timer and disables the tabs; two more must pass before the
    // end is reported.
    EXPECT_FALSE(frame());
    EXPECT_EQ(vuv->tabBarController()->view().alpha(), 0.0f);
    EXPECT_FALSE(vuv->coverPage(1)->hasTimer());
    EXPECT_FALSE(vuv->coverPage(0)->tabBarItem().isEnabled());
    EXPECT_EQ(vuv->coverPage(0)->tabBarItem().title(), " ");
    EXPECT_FALSE(frame());
    EXPECT_TRUE(frame());
    // Destruction lets the bundle's pack index go with the catalogue.
    ASSERT_FALSE(vuv::VUVPackIndex::s_packs.empty());
    // The index is static and outlives a catalogue unless it is cleared. Checking that it has
    // entries first keeps the check after the destruction from passing on an index that was never
    // filled.
    vuv.reset();
    EXPECT_TRUE(vuv::VUVPackIndex::s_packs.empty());
    EXPECT_EQ(VUV::s_vuvInstance, nullptr);
}

TEST_F(CatalogueStates, DestructionRestoresTheStatusBarOrientation)
{
    using platform::StatusBar;
    // Gone before loading looked at the bar: the orientation it was opened in.
    statusBar.setOrientation(StatusBar::LANDSCAPE_RIGHT);
    open();
    vuv.reset();
    EXPECT_EQ(statusBar.orientation(), StatusBar::LANDSCAPE_RIGHT);
    // Otherwise the one loading found (the main menu turns the bar upright).
    statusBar.setOrientation(StatusBar::PORTRAIT);
    browse();
    // The bar is turned again after loading, so PORTRAIT at the end can only come from the
    // orientation that was saved, not from a bar left alone.
    statusBar.setOrientation(StatusBar::LANDSCAPE_LEFT);
    vuv.reset();
    EXPECT_EQ(statusBar.orientation(), StatusBar::PORTRAIT);
}

TEST_F(CatalogueStates, AMissingInstallDateIsLoggedAndTheCatalogueStillLoads)
{
    // The file has to go before open(), because the error is logged during opening, before the
    // first frame.
    std::filesystem::remove(folder.file("docs/dateI"));
    open();
    EXPECT_TRUE(tracedLine("ERROR: Make sure you have called 'VUVSendGameInfo' from a VUVSendInfo object"));
    EXPECT_EQ(vuv->state(), VUV::VUV_STATE_LOADING);
    EXPECT_TRUE(framesUntil([&] { return vuv->state() == VUV::VUV_STATE_BROWSE; }));
}

// The records of "window" with the given numbers (0 first) made bytes that
// are no picture, their lengths intact.
void spoilWindowRecords(const testsupport::ScratchFolder& folder, const std::vector<int>& records)
{
    const std::string name = "app/_packMac/window";
    // The file is a run of records, each a four-byte length followed by that many bytes. Its
    // lengths must be right, since both the walk and the filling go by them.
    std::string bytes = testsupport::ReadFileBytes(folder.file(name));
    size_t at = 0;
    for (int record = 0; at + 4 <= bytes.size(); ++record) {
        size_t length = 0;
        // The lowest byte comes first, so the loop starts at the highest: 2C 01 00 00 gives 0x012C
        // = 300. The cast keeps bytes above 127 from turning negative.
        for (int i = 3; i >= 0; --i)
            length = length << 8 | uint8_t(bytes[at + size_t(i)]);
        at += 4;
        // Only the contents are overwritten. Changing a length would shift each record after it,
        // and pictures that should still load would be lost too.
        if (std::find(records.begin(), records.end(), record) != records.end())
            std::fill_n(bytes.begin() + std::ptrdiff_t(at), length, 'x');
        at += length;
    }
    folder.write(name, bytes);
}

// A picture record and the background texture record of "window" that are
// no pictures are named with the file; the catalogue loads without them.
TEST_F(CatalogueStates, PicturesOfTheWindowThatAreNoPicturesAreNamedWithTheFile)
{
    constexpr int kArrowUp = 0;
    constexpr int kBackgroundTexture = 11;
    spoilWindowRecords(folder, { kArrowUp, kBackgroundTexture });
    testsupport::CaptureLog();
    open();
    // The result is kept and asserted only after the captured output has been taken and compared,
    // because ASSERT_TRUE leaves the test at once.
    const bool loaded = framesUntil([&] { return vuv->state() == VUV::VUV_STATE_PROBE; });
    const std::string noPicture =
        "ERROR: \"window\" is damaged: a picture in it is neither a PNG nor a JPEG image; it is not shown\n";
    // The same message is expected twice, once for each spoiled record.
    EXPECT_EQ(testsupport::CapturedStreams().err, noPicture + noPicture);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(vuv->images().m_arrowUpImage);
    // Arrow up is the first record, so a button picture that still loads proves that reading went
    // on past a spoiled one.
    EXPECT_TRUE(vuv->images().m_buyButtonImage);
    // The texture object exists all the same; its name 0 is the one OpenGL uses for no texture.
    EXPECT_EQ(vuv->backgroundTexture()->name(), 0u);
    EXPECT_TRUE(tracedLine("[Debug 1]cover texture: the bytes are no picture\n"));
}

TEST_F(CatalogueStates, UpdatePhasesWithReplacedPacksRebuild)
{
    browse();
    struct Case
    {
        int phase, reinits;
        bool rebuilds;
    };
    // A rebuild needs both a finished phase, 1 or 4 here, and at least one replaced pack. Phase 4
    // with no replacement is used up, its phase going to -1, but the catalogue keeps browsing;
    // phase 0 does not rebuild even with 3 replacements counted.
    for (const Case& c : { Case{ 1, 2, true }, Case{ 4, 1, true }, Case{ 4, 0, false }, Case{ 0, 3, false } }) {
        vuv->data().m_updatePhase = c.phase;
        vuv->data().m_reinitCount = c.reinits;
        frame();
        EXPECT_EQ(vuv->state(), c.rebuilds ? VUV::VUV_STATE_REBUILD : VUV::VUV_STATE_BROWSE) << c.phase;
        if (c.phase != 0) {
            EXPECT_EQ(vuv->data().m_updatePhase, -1);
            EXPECT_EQ(vuv->data().m_reinitCount, c.rebuilds ? 0 : c.reinits);
        }
        if (c.rebuilds) {
            EXPECT_EQ(vuv->spinner()->alpha(), 1.0f);
            // The rebuild shows the spinner in one frame and is over in the next. The screenshot
            // index of -1 then says that none are loaded for the rebuilt list.
            frame();
            EXPECT_EQ(vuv->state(), VUV::VUV_STATE_BROWSE);
            EXPECT_EQ(vuv->spinner()->alpha(), 0.0f);
            EXPECT_EQ(vuv->shotsIndex(), -1);
        }
    }
}

TEST_F(CatalogueStates, PacksDownloadBeforeDemosAndADownloadedCoverPackRebuilds)
{
    setNetwork(true);
    serveService();
    open();
    bool rebuilt = false;
    // The condition also notes the rebuild as it passes, since that state is over again by the
    // time the demo is in. The hit on the demo file is tested first: before the demo starts,
    // m_demoDownloading is false as well.
    ASSERT_TRUE(framesUntil([&] {
        rebuilt = rebuilt || vuv->state() == VUV::VUV_STATE_REBUILD;
        return server.hits("/VUVPackages/SNWL.fsz") == 1 && !vuv->data().m_demoDownloading;
    })) << traced();
    EXPECT_TRUE(rebuilt);
    const std::vector<std::string> requests = server.requests();
    // The size of the list stands for not found, and only the first match of each kind is kept. A
    // pack that was never requested thus fails the comparison below, and the wait above has
    // already made sure of a demo request.
    size_t pack = requests.size(), demo = requests.size();
    for (size_t i = 0; i < requests.size(); ++i) {
        const std::string path = Server::requestPath(requests[i]);
        if (path == "/VUVPackages/GRND_EN_v2.VUV" && pack == requests.size())
            pack = i;
        if (path.rfind("/VUVPackages/SNWL", 0) == 0 && demo == requests.size())
            demo = i;
    }
    EXPECT_LT(pack, demo);
    EXPECT_TRUE(tracedLine("Game GRND is available at it's own file and updated"));
}

// A pack whose bytes match the configuration's MD5 but do not read: it is
// saved once, the entry stays off the lists and the downloads go on to the
// demo instead of fetching the same bytes again.
TEST_F(CatalogueStates, AnUnreadablePackWithTheRightMd5IsFetchedOnce)
{
    const std::string packPath = "VUVPackages/GRND_EN_v2.VUV";
    const std::string garbage = "nineteen bytes, no!";
    std::string config;
    std::string packMd5;
    for (const ServiceFile& file : CatalogueServiceFiles()) {
        if (file.path == "getAdvertisedGames140.php")
            config.assign(file.bytes.begin(), file.bytes.end());
        if (file.path == packPath)
            packMd5 = packkit::VuvConfigWriter::md5(file.bytes);
    }
    const size_t md5At = config.find(packMd5);
    ASSERT_NE(md5At, std::string::npos);
    // The garbage gets its own MD5 in the configuration, so the download passes the checksum and
    // fails only when the pack is read. Both digests have the same length, so the rest of the
    // configuration stays where it was.
    config.replace(md5At, packMd5.size(), packkit::VuvConfigWriter::md5({ garbage.begin(), garbage.end() }));
    setNetwork(true);
    serveService();
    // These two routes come after serveService(), so that they replace the ones it has set up.
    server.setRoute("/getAdvertisedGames140.php", Server::contentLength(config));
    server.setRoute("/" + packPath, Server::contentLength(garbage));
    // The counter is static and may carry over from earlier tests, so only its growth is compared:
    // one for the single download.
    const int32_t updatedBefore = vuv::VUVUpdater::s_gamesUpdatedInThisSession;
    const auto fetches = [&] { return server.hits("/" + packPath); };
    const auto demoFetched = [&] {
        return server.hits("/VUVPackages/SNWL.fsz") == 1 && !vuv->data().m_demoDownloading;
    };
    bool fetched = false;
    const std::string logged = testsupport::PrintedBy([&] {
                                   open();
                                   fetched = framesUntil(demoFetched);
                               }).err;
    ASSERT_TRUE(fetched) << fetches() << " fetches of the pack";
    EXPECT_NE(
        logged.find("ERROR: \"GRND_EN_v2.VUV\" is damaged: its cover cannot be read; GRND is left off the lists\n"),
        std::string::npos)
        << logged;
    // With the demo finished, these frames give the updater time to ask for the pack again if it
    // were going to.
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(fetches(), 1u);
    EXPECT_EQ(vuv::VUVUpdater::s_gamesUpdatedInThisSession, updatedBefore + 1);
    EXPECT_EQ(folder.read("docs/GRND_EN_v2.VUV"), garbage);
    EXPECT_TRUE(tracedLine("Game GRND: its current pack cannot be read and is not fetched again"));
    const vuv::VUVData& d = vuv->data();
    // Only the first m_catalogCount entries of the list are in use, so the search stops there and
    // not at the end of the container.
    const auto end = d.m_catalogList.begin() + d.m_catalogCount;
    const auto grind = std::find_if(d.m_catalogList.begin(), end,
                                    [](const vuv::VUVGame* game) { return std::string(game->GetCode()) == "GRND"; });
    EXPECT_EQ(grind, end) << "GRND is listed";
}

// A scripted run's wait: the catalogue is at rest only while it browses a
// cover page with every download done, the rebuild they asked for over, the
// covers standing and the selected game's screenshots in.
TEST_F(CatalogueStates, ItRestsOnlyOnceDownloadsRebuildGlideAndScreenshotsAreOver)
{
    setNetwork(true);
    serveService();
    open();
    std::vector<std::string> restedWhile;
    // Collects the name of each condition that still held while settled() was already true, so a
    // failure says what the catalogue failed to wait for.
    const auto check = [&](bool busy, const char* what) {
        if (busy && vuv->settled())
            restedWhile.push_back(what);
    };
    const auto watch = [&] {
        check(vuv->state() != VUV::VUV_STATE_BROWSE, "not browsing");
        check(server.hits("/VUVPackages/SNWL.fsz") == 0 || vuv->data().m_demoDownloading, "downloading");
        check(vuv->shotsLoading() || vuv->shotsIndex() != vuv->GetGameIndex(), "loading screenshots");
        // Every cover page shows the selected game once it is handed over.
        check(vuv->coverPage(0) && vuv->coverPage(0)->currentGame() != selectedGame(), "before the pages have it");
        return vuv->settled();
    };
    ASSERT_TRUE(framesUntil(watch)) << traced();
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(restedWhile.empty()) << restedWhile.front();

    // The next cover glides to the middle and its screenshots load.
    const float y = 350.0f;
    float x = 300.0f;
    // The search comes in from the right, so it meets the next cover before the selected one in
    // the middle. It gives up at 160, and the check of the index after the tap reports that.
    while (x > 160.0f && !vuv->GetGameList()[1]->GetSplash()->pointInRect(x, y))
        --x;
    tap(x, y);
    ASSERT_EQ(vuv->GetGameIndex(), 1);
    EXPECT_FALSE(vuv->settled()) << "gliding";
    ASSERT_TRUE(framesUntil(watch));
    EXPECT_TRUE(restedWhile.empty()) << restedWhile.front();
    EXPECT_EQ(vuv->shotsIndex(), 1);

    // A rebuild still to come: asked for, or due after downloads that
    // replaced packs.
    const std::function<void()> rebuilds[] = {
        [&] { vuv::VUVData::hooks().requestRebuild(); },
        [&] {
            vuv->data().m_updatePhase = 1;
            vuv->data().m_reinitCount = 1;
        },
    };
    for (const std::function<void()>& rebuild : rebuilds) {
        rebuild();
        // No frame has run since the request, so settled() must look at pending work and not only
        // at the current state.
        EXPECT_FALSE(vuv->settled());
        bool rebuilt = false;
        ASSERT_TRUE(framesUntil([&] {
            rebuilt = rebuilt || vuv->state() == VUV::VUV_STATE_REBUILD;
            return vuv->settled();
        }));
        EXPECT_TRUE(rebuilt);
    }

    // A page without covers never rests; the next cover page rests once it
    // is laid out and its game's screenshots are in.
    vuv->tabBarController()->tapTab(3);
    // The wait is expected to run out here, hence its short limit.
    EXPECT_FALSE(framesUntil([&] { return vuv->settled(); }, 0.5));
    vuv->tabBarController()->tapTab(1);
    EXPECT_FALSE(vuv->settled());
    ASSERT_TRUE(framesUntil(watch));
    EXPECT_TRUE(restedWhile.empty()) << restedWhile.front();
    EXPECT_EQ(vuv->currentPage(), vuv->tabBarController()->selectedViewController());
}

TEST_F(CatalogueStates, ARebuildAskedWhileOpeningALinkWaits)
{
    browse();
    setNetwork(true);
    server.setRoute("/redir/", Server::status(404, ""));
    page(1).openBuyLink();
    ASSERT_EQ(vuv->state(), VUV::VUV_STATE_OPEN_LINK);
    vuv::VUVData::hooks().requestRebuild();
    std::vector<int> seen{ vuv->state() };
    // Only changes of state are recorded, and the result of the wait is ignored because the
    // comparison below judges it. The request is kept while the link resolves: 8 is the link, 6
    // the return to browsing when it fails, 3 the rebuild and 6 browsing again.
    framesUntil([&] {
        if (vuv->state() != seen.back())
            seen.push_back(vuv->state());
        return seen.size() == 4;
    });
    EXPECT_EQ(seen, (std::vector<int>{ 8, 6, 3, 6 }));
}

} // namespace
