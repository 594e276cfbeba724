// Demo-file downloads: kept only when the size file names their length after
// the language code; the entry takes them when the results are drained.
#include "vuv_net/ServiceFixture.h"

namespace {

using testsupport::LoopbackHttpServer;
using vuv::VUVGame;
using vuv::VUVUpdater;

// Without a leading slash, since these three are keys of the service map; serveSampleService adds
// the slash for the route. The size file's path has it already, as the tests pass it straight to
// setRoute.
const char kIcon[] = "VUVPackages/SNWL_icon.png";
const char kTitle[] = "VUVPackages/SNWL_gametitle_EN.txt";
const char kDescription[] = "VUVPackages/SNWL_gamedescription_EN.txt";
const char kSizes[] = "/VUVPackages/SNWL.fsz";

class UpdaterDemo : public CatalogueServiceTest
{
protected:
    UpdaterDemo()
    {
        serveSampleService();
        game.SetDemoCode("SNWL");
    }

    // As the catalogue starts a demo download, then until it ends.
    void download()
    {
        // Both flags are set again on each call, because an earlier download in the same test has
        // cleared or changed them. The wait is on m_demoDownloading rather than settle, which
        // watches just the configuration and pack states.
        game.m_demoState = VUVGame::DEMO_DOWNLOADING;
        catalogue.data.m_demoDownloading = true;
        updater.DownloadDemoFiles(&game);
        ASSERT_TRUE(drainUntil(updater, [&] { return !catalogue.data.m_demoDownloading; }));
    }
    // The map's index operator adds an empty entry for an unknown path, so a mistyped name counts
    // as 0 bytes instead of failing.
    size_t served(const char* path) { return service[path].size(); }

    VUVGame& game = catalogue.entry(0, "SNOW");
    VUVUpdater updater{ catalogue.data };
};

// The sample size file names the sum of the three lengths, so all three files are kept together.
TEST_F(UpdaterDemo, FilesWhoseSumTheSizeFileNamesAreSavedAndTaken)
{
    download();
    // Cuts the 12 characters of "VUVPackages/": Documents holds the files by bare name.
    for (const char* path : { kIcon, kTitle, kDescription })
        EXPECT_EQ(documents(std::string(path).substr(12)), text(service[path])) << path;
    ASSERT_TRUE(game.GetDemoIcon());
    EXPECT_EQ(game.GetDemoIcon()->width(), 57);
    EXPECT_EQ(game.GetDemoTitle(), text(service[kTitle]));
    EXPECT_EQ(game.GetDemoDescription(), text(service[kDescription]));
    EXPECT_EQ(game.m_demoState, VUVGame::DEMO_PRESENT);
    EXPECT_TRUE(NetTrace::has("Data icon, title and description are OK\n"));
    EXPECT_EQ(server.hits(kSizes), 1u);
}

TEST_F(UpdaterDemo, ASizeFileThatDoesNotNameTheSumThereSavesNothing)
{
    const std::string sum = std::to_string(served(kIcon) + served(kTitle) + served(kDescription));
    // The trace is expected where the sum and "EN:" both occur but do not adjoin: a space parts
    // them in the first row, and in the second EN has 2. The last two rows lack the sum or the
    // language, and are refused without that trace.
    const struct
    {
        std::string sizes;
        bool badChecksum;
    } cases[] = {
        { "EN: " + sum + "\n", true },
        { "FR:1\n" + sum + " EN:2\n", true },
        { "EN:" + std::to_string(std::stoi(sum) + 1) + "\n", false },
        { "FR:" + sum + "\n", false },
    };
    for (const auto& c : cases) {
        // The trace buffer grows through the whole test; uncleared, the message of the first row
        // would still be found in the last two.
        NetTrace::clear();
        server.setRoute(kSizes, LoopbackHttpServer::contentLength(c.sizes));
        download();
        EXPECT_EQ(NetTrace::has("Bad checksum: icon, title or description download error\n"), c.badChecksum) << c.sizes;
        EXPECT_FALSE(inDocuments("SNWL_icon.png")) << c.sizes;
        EXPECT_FALSE(inDocuments("SNWL_gametitle_EN.txt")) << c.sizes;
        EXPECT_FALSE(game.GetDemoIcon()) << c.sizes;
        // The download is over, yet the entry keeps the state set before it: a refused set of
        // files does not make the demo present.
        EXPECT_EQ(game.m_demoState, VUVGame::DEMO_DOWNLOADING) << c.sizes;
    }
    // No size file at all.
    server.setRoute(kSizes, LoopbackHttpServer::status(404, ""));
    download();
    EXPECT_FALSE(inDocuments("SNWL_gamedescription_EN.txt"));
}

TEST_F(UpdaterDemo, AFailedIconKeepsTheOldOneAndReadsItAgain)
{
    // Six pixels wide against the 57 of the sample icon, so the width checked below tells which of
    // the two was read.
    catalogue.folders.documents("SNWL_icon.png", png(6, 6));
    const std::vector<uint8_t> oldIcon = png(6, 6);
    server.setRoute(std::string("/") + kIcon, LoopbackHttpServer::status(404, "missing"));
    // The icon's 404 adds nothing to the sum, so the size file has to name the title and
    // description alone for these two to be accepted.
    server.setRoute(
        kSizes,
        LoopbackHttpServer::contentLength("EN:" + std::to_string(served(kTitle) + served(kDescription)) + "\n"));
    download();
    EXPECT_TRUE(NetTrace::has("Update demo Icon failed download!\n"));
    EXPECT_EQ(documents("SNWL_icon.png"), text(oldIcon));
    ASSERT_TRUE(game.GetDemoIcon());
    EXPECT_EQ(game.GetDemoIcon()->width(), 6);
    EXPECT_EQ(game.GetDemoTitle(), text(service[kTitle]));
    EXPECT_EQ(game.m_demoState, VUVGame::DEMO_PRESENT);
}

} // namespace
