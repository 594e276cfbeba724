// The README's headless replay demo as a player runs it,
// "scripts/replay-demo.sh --headless --fixed-time --input-script
// tests/e2e/replay.script", on the test tree's program, data and demo service
// (SKATE_DEMO_TREE), started in a scratch folder that takes its shots. The
// demo's video site answers in real time while the script's frames come as
// fast as the machine draws them, so the run must pass whichever comes first:
// a site that answers later than the upload's page lasts 3,600 frames (some
// 13 s of this sanitized tree at load 19, far less for a player's optimised
// build), as on a fast machine, and one that answers at once, sooner than the
// frames before the script's Cancel, as on a slow one.

#include "support/ProgramRun.h"

#include <filesystem>
#include <string>

namespace e2e {
namespace {

class ReplayDemo : public ProgramRun
{
protected:
    // The demo, its site answering each upload it answers after uploadMs;
    // the script's run passes and the site takes both uploads whole.
    void expectTheDemoPasses(int uploadMs)
    {
        const std::filesystem::path source = std::filesystem::path(E2E_DIR).parent_path().parent_path();
        const std::filesystem::path tree = std::filesystem::path(SKATE_PROGRAM).parent_path().parent_path();
        const std::string script = E2E_DIR "/replay.script";
        const sample::Run run = sample::RunCommand(
            "cd '" + folder.path() + "' && TMPDIR='" + folder.path() + "' SKATE_DEMO_TREE='" + tree.string() +
            "' UPLOAD_MS=" + std::to_string(uploadMs) + " '" + (source / "scripts/replay-demo.sh").string() +
            "' --headless --fixed-time --input-script '" + script + "'");
        expectOnlyErrorsOf(script, run.output);
        ASSERT_EQ(run.status, 0) << run.output;
        const Lines uploads = LinesStarting(run.output, "replay-demo: upload ");
        ASSERT_EQ(uploads.size(), 2u) << run.output;
        for (const std::string& upload : uploads)
            EXPECT_NE(upload.find(", a replay of "), std::string::npos) << upload;
    }
};

// Later than the frames take, well within the 60 seconds a wait waits.
TEST_F(ReplayDemo, TheRunWaitsForASiteThatAnswersAfterItsFrames)
{
    expectTheDemoPasses(30000);
}

// The first upload is cancelled while it waits: the demo's site never
// answers it, however soon it answers the second.
TEST_F(ReplayDemo, TheRunCancelsItsFirstUploadHoweverSoonTheSiteAnswers)
{
    expectTheDemoPasses(0);
}

} // namespace
} // namespace e2e
