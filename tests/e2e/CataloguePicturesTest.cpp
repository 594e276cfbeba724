// The promotion catalogue's pages as a player reaches them from the main
// menu, compared whole with their reference pictures (tests/e2e/pictures,
// PictureCheck): catalogue.script runs once for the suite, headless, against
// the stand-in catalogue service (vuv_serve) serving the pack's
// "vuv_service" folder on 127.0.0.1, and each case compares one of its
// shots.
//
// Not shot: the what's-new and best-seller cover pages (laid out as the
// first), a link opened from a page (it leaves for the desktop's browser),
// the review's post and its answer box (the form needs typed fields first).

#include "CatalogueServer.h"
#include "support/ProgramRun.h"

#include <memory>

namespace e2e {
namespace {

const Shot kCatalogueShots[] = {
    { "catalogue-covers", "the first cover page: the top game's cover, screenshot and price" },
    { "catalogue-covers-next", "the cover flow moved on to the second game" },
    { "catalogue-list", "the catalogue tab's list of paid games" },
    { "catalogue-list-end", "the list dragged to its sixth and last game" },
    { "catalogue-free", "the list's free side: the games whose demo is in" },
    { "catalogue-game", "a game's page from the list" },
    { "catalogue-review", "the review form" },
    { "catalogue-closed", "the main menu's title again once the catalogue closed" },
};

class CataloguePictures : public ProgramRun, public ::testing::WithParamInterface<Shot>
{
protected:
    static void SetUpTestSuite()
    {
        ProgramRun::SetUpTestSuite();
        s_stage = std::make_unique<Stage>();
        if (!s_stage->service.Start(VUV_SERVE_PROGRAM, Pack() + "/vuv_service")) {
            s_run.output = s_stage->service.error();
            ADD_FAILURE() << "the catalogue service did not start: " << s_stage->service.error();
            return;
        }
        const std::string host = s_stage->service.url();
        s_run = runIn(s_stage->folder, E2E_DIR "/catalogue.script", "C", View::Headless, "",
                      "--catalogue-host " + host + " --link-host " + host);
        if (s_run.status != 0)
            ADD_FAILURE() << "catalogue.script failed:\n" << s_run.output;
        // The pages came from the service: it answered the configuration.
        const std::string asked = s_stage->service.output();
        if (asked.find("GET /getAdvertisedGames140.php -> 200") == std::string::npos)
            ADD_FAILURE() << "the catalogue did not get its configuration from the service:\n" << asked;
    }
    static void TearDownTestSuite()
    {
        s_stage.reset();
        ProgramRun::TearDownTestSuite();
    }

    struct Stage
    {
        ScratchFolder folder;
        CatalogueServer service;
    };
    inline static std::unique_ptr<Stage> s_stage;
    inline static sample::Run s_run;
};

TEST_P(CataloguePictures, MatchesItsReference)
{
    ASSERT_EQ(s_run.status, 0) << "catalogue.script failed (its output above)";
    EXPECT_TRUE(shotMatches(s_stage->folder, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CataloguePictures, ::testing::ValuesIn(kCatalogueShots), ShotCase);

} // namespace
} // namespace e2e
