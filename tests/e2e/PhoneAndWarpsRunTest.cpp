// The paths a player meets standing still and at the park's edge
// (phone-and-warps.script): the skater's phone call, seen close up through
// the developer's free camera; the way out through the west wall, which
// puts the skater back at the start; and the tunnel behind the east wall,
// which lets the skater out of its other mouth at its speed. One headless
// run, whose reports give the skater's places and speeds and whose shots
// are compared with their references.

#include "ParkLayout.h"
#include "SkaterReports.h"

#include <memory>
#include <string>

namespace e2e {
namespace {

const Shot kPhoneAndWarpsShots[] = {
    { "phone-open", "the skater's phone in its hand, the lid opening" },
    { "phone-call", "the phone at the skater's ear" },
    { "way-out", "the opening in the west wall ahead" },
    { "tunnel", "the tunnel's mouth in the east wall ahead" },
    { "tunnel-out", "the skater out of the tunnel's other mouth" },
};

// The reports of the script, in its order.
enum PhoneAndWarpsReport
{
    kPhone,
    kSecondStart,
    kBeforeWayOut,
    kAfterWayOut,
    kBeforeTunnel,
    kAfterTunnel,
    kReportCount
};

const park_layout::Opening& OpeningNamed(const std::string& zone)
{
    for (const park_layout::Opening& opening : park_layout::Openings())
        if (opening.zone == zone)
            return opening;
    ADD_FAILURE() << "the park has no opening " << zone;
    return park_layout::Openings().front();
}

class PhoneAndWarpsRun : public ProgramRun, public ::testing::WithParamInterface<Shot>
{
protected:
    static void SetUpTestSuite()
    {
        ProgramRun::SetUpTestSuite();
        s_folder = std::make_unique<ScratchFolder>();
        s_run = runIn(*s_folder, E2E_DIR "/phone-and-warps.script");
        s_reports = skaterReports(s_run.output);
    }
    static void TearDownTestSuite()
    {
        s_folder.reset();
        ProgramRun::TearDownTestSuite();
    }

    inline static std::unique_ptr<ScratchFolder> s_folder;
    inline static sample::Run s_run;
    inline static std::vector<SkaterReport> s_reports;
};

TEST_F(PhoneAndWarpsRun, BothRidesGoFromTheTitleToTheParkAndBackCleanly)
{
    ASSERT_EQ(s_run.status, 0) << s_run.output;
    EXPECT_EQ(s_reports.size(), size_t(kReportCount)) << s_run.output;
    EXPECT_EQ(LinesStarting(s_run.output, "skate: state GSMainMenu ready").size(), 3u) << s_run.output;
}

// Riding into the opening in the west wall, the skater is back where the
// level starts it, standing.
TEST_F(PhoneAndWarpsRun, TheWayOutPutsTheSkaterBackAtTheStartStanding)
{
    ASSERT_EQ(s_reports.size(), size_t(kReportCount)) << s_run.output;
    const park_layout::Opening& wayOut = OpeningNamed("warp_start");
    EXPECT_EQ(wayOut.warpTo, "start_01");
    const SkaterReport& before = s_reports[kBeforeWayOut];
    EXPECT_LT(before.x, park_layout::InFrontOf(wayOut, 1000)[0]) << "on the way to the west wall";
    EXPECT_NEAR(before.y, wayOut.at, 50.0f);
    EXPECT_GT(before.speed, 100.0f);
    const SkaterReport& after = s_reports[kAfterWayOut];
    EXPECT_EQ(after.hash, s_reports[kSecondStart].hash) << "where and as the level starts the skater";
    EXPECT_EQ(after.speed, 0.0f);
}

// Riding into the tunnel's south mouth, the skater comes out of its north
// mouth riding into the park, at the speed it went in with.
TEST_F(PhoneAndWarpsRun, TheTunnelLetsTheSkaterOutOfItsOtherMouthAtItsSpeed)
{
    ASSERT_EQ(s_reports.size(), size_t(kReportCount)) << s_run.output;
    const park_layout::Opening& in = OpeningNamed("tunnel_south");
    const park_layout::Opening& out = OpeningNamed("tunnel_north");
    ASSERT_TRUE(in.keepsSpeed && out.keepsSpeed);
    EXPECT_EQ(in.warpTo, out.zone + "_exit");
    const SkaterReport& before = s_reports[kBeforeTunnel];
    EXPECT_NEAR(before.y, in.at, 100.0f);
    EXPECT_GT(before.x, park_layout::InFrontOf(in, 500)[0]) << "near the east wall";
    EXPECT_GT(before.speed, 100.0f);
    const SkaterReport& after = s_reports[kAfterTunnel];
    EXPECT_NEAR(after.y, out.at, 10.0f) << "riding straight out of the north mouth";
    EXPECT_LT(after.x, park_layout::InFrontOf(out, 200)[0]) << "and on into the park";
    EXPECT_GT(after.x, park_layout::InFrontOf(out, 500)[0]);
    EXPECT_EQ(after.state, "ground");
    EXPECT_NEAR(after.speed, before.speed, 1.0f);
}

TEST_P(PhoneAndWarpsRun, MatchesItsReference)
{
    ASSERT_EQ(s_run.status, 0) << "phone-and-warps.script failed:\n" << s_run.output;
    EXPECT_TRUE(shotMatches(*s_folder, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Shots, PhoneAndWarpsRun, ::testing::ValuesIn(kPhoneAndWarpsShots), ShotCase);

} // namespace
} // namespace e2e
