// The chase camera in a free ride along the park's east wall
// (camera.script): rolling, the skater carves hard to the right; stopped
// at the wall, he turns on the spot until the wall is at his back, and the
// camera, pushed in off it, looks down on him. Each moment has its
// reference picture, the skater whole in view.

#include "ParkLayout.h"
#include "SkaterReports.h"

namespace e2e {
namespace {

class CameraRun : public ProgramRun
{
protected:
    static void SetUpTestSuite()
    {
        ProgramRun::SetUpTestSuite();
        s_folder = std::make_unique<ScratchFolder>();
        s_run = runIn(*s_folder, E2E_DIR "/camera.script");
    }
    static void TearDownTestSuite()
    {
        s_folder.reset();
        ProgramRun::TearDownTestSuite();
    }

    inline static std::unique_ptr<ScratchFolder> s_folder;
    inline static sample::Run s_run;
};

TEST_F(CameraRun, TurningAndAtTheWallTheCameraShowsTheSkaterWhole)
{
    ASSERT_EQ(s_run.status, 0) << s_run.output;
    EXPECT_EQ(sample::ErrorLines(s_run.output), Lines{}) << s_run.output;
    const std::vector<SkaterReport> reports = skaterReports(s_run.output);
    ASSERT_EQ(reports.size(), 3u) << s_run.output;
    EXPECT_EQ(reports[0].state, "ground") << "carving";
    const park_layout::Piece* wall = park_layout::FindPiece("wall_east");
    ASSERT_NE(wall, nullptr);
    for (size_t at : { 1u, 2u }) {
        SCOPED_TRACE(at);
        EXPECT_NEAR(reports[at].x, wall->at[0], 150.0f) << "at the east wall";
    }
    EXPECT_NE(reports[2].hash, reports[1].hash) << "turned on the spot";
    EXPECT_TRUE(shotMatches(*s_folder, { "camera-turning", "carving hard to the right, the camera behind" }));
    EXPECT_TRUE(shotMatches(*s_folder, { "camera-wall", "the wall at the skater's back, the camera above him" }));
}

} // namespace
} // namespace e2e
