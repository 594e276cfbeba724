// The replay upload as a player takes it (replay.script), against the demo
// player service on 127.0.0.1 with its video site, whose first upload is
// taken whole and never answered: the game's own client gets the service's
// configuration, the account is refused with a wrong password and taken
// with the right one, the first upload is cancelled while it waits for its
// answer and the second reaches the site whole. One headless run, with every
// trace shown, on a copy of the pack whose "oconf.bar" names the service;
// each step's shot is compared with its reference, and no line of its
// output holds the password.

#include "support/DemoAccount.h"
#include "support/DemoVideoSite.h"
#include "support/ProgramRun.h"
#include "support/ScriptedPlayerService.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace e2e {
namespace {

using testsupport::DemoVideoSite;

const Shot kUploadShots[] = {
    { "replay-login", "the video-site account's empty fields after Upload" },
    { "replay-refused", "the account refused for its wrong password" },
    { "replay-account", "the account's fields filled in again" },
    { "replay-upload", "the upload under way, with its Cancel" },
    { "replay-cancelled", "the replay view again after Cancel" },
    { "replay-uploaded", "the end of the second upload" },
};

class ReplayRun : public ProgramRun, public ::testing::WithParamInterface<Shot>
{
protected:
    static void SetUpTestSuite()
    {
        ProgramRun::SetUpTestSuite();
        s_stage = std::make_unique<Stage>();
        Stage& stage = *s_stage;
        std::filesystem::copy(Pack(), stage.folder.file("data"), std::filesystem::copy_options::recursive);
        testsupport::ServeDemoAccount(stage.service);
        if (!stage.service.isListening() || !testsupport::WriteLocalServiceConfiguration(stage.folder.file("data"))) {
            ADD_FAILURE() << "the demo service could not be set up";
            return;
        }
        s_run = runIn(stage.folder, E2E_DIR "/replay.script", "C", View::Headless, stage.folder.file("data"),
                      "--service-port " + std::to_string(stage.service.port()) + " --verbose");
        if (s_run.status != 0)
            ADD_FAILURE() << "replay.script failed:\n" << s_run.output;
    }
    static void TearDownTestSuite()
    {
        s_stage.reset();
        ProgramRun::TearDownTestSuite();
    }

    struct Stage
    {
        ScratchFolder folder;
        testsupport::ScriptedPlayerService service;
        DemoVideoSite site{ service, 1, 0 };
    };
    inline static std::unique_ptr<Stage> s_stage;
    inline static sample::Run s_run;
};

TEST_F(ReplayRun, TheAccountIsRefusedOnceAndTheSecondUploadReachesTheSiteWhole)
{
    ASSERT_EQ(s_run.status, 0) << s_run.output;
    const DemoVideoSite& site = s_stage->site;
    EXPECT_EQ(site.refusedLogins(), 1);
    const std::vector<DemoVideoSite::Upload> uploads = site.uploads();
    ASSERT_EQ(uploads.size(), 2u) << "the cancelled upload and the one after it";
    const auto replay = std::filesystem::file_size(s_stage->folder.file("Documents/replay.sav"));
    for (const DemoVideoSite::Upload& upload : uploads) {
        SCOPED_TRACE(upload.videoId);
        EXPECT_TRUE(upload.accepted);
        EXPECT_EQ(upload.replayBytes, replay) << "the whole replay file, unpacked";
        EXPECT_LT(upload.partBytes, upload.replayBytes) << "sent compressed";
    }
    EXPECT_NE(uploads[0].videoId, uploads[1].videoId) << "each login names a video of its own";
}

// The run shows every trace, yet none of its output holds the video site's
// password: as typed, masked as the login request carries it, or in the
// request as sent.
TEST_F(ReplayRun, NoLineOfTheVerboseRunHoldsTheVideoSitePassword)
{
    ASSERT_EQ(s_run.status, 0) << s_run.output;
    EXPECT_NE(s_run.output.find("sendAddVideoInfo"), std::string::npos) << "no traces shown:\n" << s_run.output;
    // The logins' requests as sent, and their masked passwords ("gp").
    std::vector<std::string> forms = s_stage->service.encodedRequestsWith("gp");
    ASSERT_EQ(forms.size(), 3u) << "the refused login and one for each upload";
    for (const auto& request : s_stage->service.requests()) {
        const auto key = std::find(request.fields.begin(), request.fields.end(), "gp");
        if (key != request.fields.end() && key + 1 != request.fields.end())
            forms.push_back(*(key + 1));
    }
    forms.push_back(testsupport::kDemoPassword);
    for (const std::string& form : forms)
        EXPECT_EQ(s_run.output.find(form), std::string::npos) << form << " in the output:\n" << s_run.output;
}

TEST_P(ReplayRun, MatchesItsReference)
{
    ASSERT_EQ(s_run.status, 0) << "replay.script failed (its output above)";
    EXPECT_TRUE(shotMatches(s_stage->folder, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Upload, ReplayRun, ::testing::ValuesIn(kUploadShots), ShotCase);

} // namespace
} // namespace e2e
