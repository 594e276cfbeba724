// Bail poses and their recovery, the respawn history, the trophy hooks and
// the unlocked-trophy banner.

#include "support/GroundFixture.h"

#include "EventManager/EventIds.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Trophy/Trophy.h"
#include "Game/World/ZoneInformation.h"
#include "Game/automat/Automat.h"
#include "os/Timer.h"
#include "packkit/AutomatAssembler.h"
#include "support/TestResourceRegistry.h"

namespace groundtest {
namespace {

// Tests put the skater in a chosen state by writing its fields, run a few steps and compare the
// trace, or what the recording fakes caught, with numbers worked out by hand. SetUp leaves a
// respawn pending, which holds a bail open, so the pose tests can watch it while the history,
// trophy and banner tests clear the flag first. Trophy calls go to a recording tracker hung on the
// application singleton, banner events to a small HUD on the event bus. Both fakes are locals, so
// their tests must unhook them before returning.
constexpr float kGravityStep = 920.0f / 900.0f; // 920 dt squared, dt 1/30

class BailTest : public GroundTest
{
protected:
    void SetUp() override
    {
        GroundTest::SetUp();
        packkit::AutomatAssembler base("Player");
        base.State("entry");
        const int id = m_registry.Add("Player_graphml", "Player.graphml", base.Build());
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // base automat.
        ASSERT_TRUE(m_registry.Install());
        ASSERT_TRUE(m_base.Load(id));
        world.AddGround();
        Make();
        Stand(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        skaterWorld.respawnPending = true;
    }
    // Compared by address with the automat in a trace row, so a match means the very same loaded
    // data, not an equal copy.
    const AutomatData* BaseAutomat() const { return m_base.m_data; }

private:
    // Declared before m_base, so the automat is destroyed first, while the registry it was loaded
    // from still exists.
    TestResourceRegistry m_registry;
    Automat m_base;
};

TEST_F(BailTest, ASlowSlideKeepsItsPaceAlongTheSideOfThePose)
{
    // The bail flag alone would be the pressed pose; a second flag picks the slide.
    skater->m_isBailing = skater->m_bailSlide = true;
    skater->m_velocity = btVector3(0.0f, 0.5f, 0.0f);
    const Trace trace = Run(3);
    for (const Row& row : trace) {
        EXPECT_NEAR(row.walk.length(), 0.5f, 1e-5f) << "a friction step of 0.72 would stop it";
        // Side-on: the pose is turned a quarter, the slide runs along its
        // side row, backwards in the regular stance.
        EXPECT_NEAR(std::fabs(row.walk.y()), 0.5f, 1e-4f);
    }
    // Well above one friction step, so the slide now slows: 650 dt squared is 0.722, which takes
    // 30 to about 29.278.
    skater->m_velocity = btVector3(0.0f, 30.0f, 0.0f);
    Run(1);
    EXPECT_NEAR(skater->m_velocity.length(), 30.0f - kDt * kDt * 650.0f, 1e-3f);
}

TEST_F(BailTest, AFallingBailInTheAirFallsAtOneAndAHalfGravity)
{
    Place(btVector3(0.0f, 0.0f, 3000.0f), 0.0f);
    // The probes are cast again after the move, so the first step works from results for the new
    // height and not from the ground under the old place.
    skater->CastAllRays(&world.world(), 0.0f);
    skater->m_isBailing = skater->m_bailFall = true;
    skater->m_velocity = btVector3(0.0f, 10.0f, 0.0f);
    const Trace trace = Run(3);
    // The fall speed adds up step by step: 1.5 x 1.0222 gives -1.533, then -3.067, then -4.6.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(trace[i].walk.z(), -1.5f * kGravityStep * (i + 1), 1e-3f) << i;
    // With ground contact the length drops by 500 dt squared, about 0.556. Another gravity step
    // would have made it longer instead.
    skater->m_bailGrounded = true;
    const float before = skater->m_velocity.length();
    Run(1);
    EXPECT_NEAR(skater->m_velocity.length(), before - 500.0f / 900.0f, 1e-3f) << "a grounded fall only slows";
}

TEST_F(BailTest, EveryPoseRecoversWhenTheWorldHasPutTheSkaterBack)
{
    struct Case
    {
        const char* what;
        bool Skater::*pose;
    };
    // A null pose sets no flag beyond m_isBailing, which is how the pressed bail is told apart
    // from the other three.
    const Case cases[] = {
        { "falling", &Skater::m_bailFall },
        { "turned", &Skater::m_bailTurn },
        { "sliding", &Skater::m_bailSlide },
        { "pressed", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before ended by clearing this, so it is raised again. The pose flags are not
        // reset here: each case relies on the recovery before it having cleared them.
        skaterWorld.respawnPending = true;
        skater->m_isBailing = true;
        if (c.pose)
            (*skater).*c.pose = true;
        skater->m_bailGrounded = c.pose == &Skater::m_bailTurn;
        // Values other than zero, so the zeros checked after recovery must come from the recovery
        // itself.
        skater->m_speed = skater->m_targetSpeed = 100.0f;
        skater->m_checkLanding = true;
        // With the automat gone, finding the base one on top afterwards shows that recovery loads
        // it, and the null check shows that it does not happen early.
        skater->UnloadAutomat();
        Run(2);
        EXPECT_TRUE(skater->m_isBailing) << "held while the respawn is under way";
        EXPECT_EQ(skater->TopAutomat(), nullptr);
        // One step after the respawn ends must do the whole recovery: flags, speeds, walk and
        // automat.
        skaterWorld.respawnPending = false;
        const Trace trace = Run(1);
        EXPECT_FALSE(skater->m_isBailing);
        EXPECT_FALSE(skater->m_bailFall || skater->m_bailTurn || skater->m_bailSlide || skater->m_bailGrounded);
        EXPECT_EQ(trace[0].speed, 0.0f);
        EXPECT_EQ(trace[0].target, 0.0f);
        EXPECT_TRUE(trace[0].walk.isZero());
        EXPECT_FALSE(skater->m_checkLanding);
        EXPECT_EQ(trace[0].automat, BaseAutomat()) << "Player_graphml";
    }
}

TEST_F(BailTest, APressedBailThatHasPlayedOutStopsTheFadeIn)
{
    skater->m_isBailing = true;
    skater->m_animPlaying = 0;
    Run(1);
    EXPECT_EQ(skaterWorld.fadeInStops, 1);
    // The respawn is still pending, so the bail is still on and the pose flag is what changes
    // between the two steps. The counter staying at 1 means no second call.
    skater->m_bailSlide = true;
    Run(1);
    EXPECT_EQ(skaterWorld.fadeInStops, 1) << "not while sliding";
}

// Riding 2 s over respawn ground keeps three entries 16 steps (528 ms of
// virtual time) apart, newest first; in slow motion virtual time runs
// slower, so fewer fit; other ground leaves the history alone.
TEST_F(BailTest, TheHistoryKeepsSafePlacesHalfASecondApartOnRespawnGround)
{
    struct Case
    {
        int tag;
        float timerSpeed;
        int entries;
    };
    // Above the fixture's untagged ground.
    btCollisionObject* ground = world.AddBox(btVector3(0.0f, 0.0f, -48.0f), btVector3(5000.0f, 5000.0f, 50.0f));
    // A step is 33 ms. At full speed entries fall on steps 16, 32 and 48, and a fourth would need
    // step 64 of the 61 run. At half speed an entry takes about twice as many steps, so a second
    // does not fit.
    for (const Case& c : { Case{ 17, 1.0f, 3 }, Case{ 17, 0.5f, 1 }, Case{ 18, 1.0f, 0 } }) {
        SCOPED_TRACE(::testing::Message() << c.tag << " at speed " << c.timerSpeed);
        world.Tag(ground, { c.tag });
        for (btVector3& position : skater->m_safePositions)
            position.setZero();
        // Starts the interval at the present time, so time spent in the case before does not count
        // towards the first entry.
        skater->m_historyTime = static_cast<int32_t>(engine::os::Timer::getTime());
        engine::os::Timer::setSpeed(c.timerSpeed);
        Stand(btVector3(0.0f, -2000.0f, 80.0f), 0.0f);
        skaterWorld.respawnPending = false;
        Ride(2);
        Run(61);
        // The timer speed is static and would carry over into later cases and tests, so it is put
        // back before the checks.
        engine::os::Timer::setSpeed(1.0f);
        int entries = 0;
        // Slots were zeroed above, so a slot that is still zero counts as empty.
        for (const btVector3& position : skater->m_safePositions)
            entries += position.isZero() ? 0 : 1;
        EXPECT_EQ(entries, c.entries);
        if (c.entries == 3) {
            // Distance ridden between two entries: 16 steps, each walking 2 dt times the level 2
            // speed. Heading 0 rides towards +Y, so the newer entry has the larger y.
            const float gap = 16.0f * 2.0f * kDt * Level(2);
            EXPECT_NEAR(skater->m_safePositions[0].y() - skater->m_safePositions[1].y(), gap, 1.0f);
            EXPECT_NEAR(skater->m_safePositions[1].y() - skater->m_safePositions[2].y(), gap, 1.0f);
            // The skater respawns at the oldest of the three places, not at the newest.
            ExpectNear(skater->getRespawnPosition(), skater->m_safePositions[2], 0.0f);
        }
    }
}

// Logs the name of each tracker call in the order it arrives. melonReset is the answer given to
// the step's query: true keeps the melon tracker quiet, false makes the step reset it.
class RecordingTrophy : public Trophy
{
public:
    void GrindedOnRainbow() override { calls.push_back("rainbow"); }
    void DoveFromSky() override { calls.push_back("dove"); }
    void ResetSkydiving() override { calls.push_back("reset sky"); }
    void LandedInPool() override { calls.push_back("pool"); }
    void Jumped() override { calls.push_back("jumped"); }
    void IsOnCar(bool on) override { calls.push_back(on ? "on car" : "off car"); }
    void ResetRailRider() override { calls.push_back("reset rail"); }
    bool IsMelonSquasherReset() const override { return melonReset; }
    void ResetMelonSquasher() override { calls.push_back("reset melon"); }
    std::vector<std::string> calls;
    bool melonReset = true;
};

TEST_F(BailTest, TheTrophyHooksCallTheTrackersOfTrophiesStillLocked)
{
    using Calls = std::vector<std::string>;
    struct Case
    {
        const char* what;
        std::function<void(Skater&)> set;
        int unlocked; // -1 none
        Calls calls;
    };
    // Every step on the ground resets the rail rider and tells the car
    // tracker whether the ground is a car.
    const Calls ground{ "reset rail", "off car" };
    // The call lists are compared as whole vectors, so order counts too: the pool call comes
    // before the ground calls and the melon reset after them.
    const Case cases[] = {
        { "plain ground", nullptr, -1, ground },
        { "trophy 3 unlocked", nullptr, 3, { "off car" } },
        { "high over the floor",
          [](Skater& s) {
              // A fraction of 1 means the probe met nothing. With probe 6 empty the height becomes
              // -1, not a large number, and being under 1 it resets the sky dive. Probe 0 empty
              // takes away the ground, so neither the rail rider nor the car tracker is called.
              s.m_rayFraction[6] = 1.0f;
              s.m_rayFraction[0] = 1.0f;
              s.m_rayFrom[6] = btVector3(0.0f, 0.0f, 1100.0f);
          },
          -1,
          { "reset sky" } },
        { "on a car",
          [this](Skater& s) {
              // The box lies far below and is never touched; it lends its tags to the object that
              // probe 0 reports as the ground.
              s.m_rayObject[0] = world.Tag(world.AddBox(btVector3(0, 0, -9000), btVector3(1, 1, 1)), { 0, 40 });
          },
          -1,
          { "reset rail", "on car" } },
        { "left the ground",
          [](Skater& s) {
              s.m_jumpTimer = 1.0f;
              s.m_leftGround = true;
          },
          -1,
          { "jumped" } },
        { "melon squasher armed", nullptr, -1, { "reset rail", "off car", "reset melon" } },
        { "dropped into the pool zone",
          [](Skater& s) { s.m_droppedIn = true; },
          -1,
          { "pool", "reset rail", "off car" } },
    };
    RecordingTrophy trophy;
    Application& app = Application::GetInstance();
    app.m_trophy = &trophy;
    ZoneInformation pool;
    pool.transfer = 20;
    skaterWorld.respawnPending = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::fill(std::begin(app.m_trophyUnlocked), std::end(app.m_trophyUnlocked), 0);
        if (c.unlocked >= 0)
            app.m_trophyUnlocked[c.unlocked] = 1;
        // Order matters here: the skater is put back and the shared fields reset first, then the
        // case makes its own changes, so nothing undoes them.
        Stand(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        skater->m_jumpTimer = -1.0f;
        skater->m_leftGround = false;
        skater->m_droppedIn = false;
        skater->m_heightFromFloor = 0.0f;
        trophy.melonReset = std::string(c.what) != "melon squasher armed";
        skaterWorld.zone = std::string(c.what) == "dropped into the pool zone" ? &pool : nullptr;
        if (c.set)
            c.set(*skater);
        // Emptied right before the step, so calls made while setting up are not counted.
        trophy.calls.clear();
        // The movement step is called directly, so it reads the probe results and flags the case
        // has just written.
        skater->UpdateMovement(&world.world(), kDt);
        // Heights under 1 reset the sky dive every step; they are left out.
        Calls seen;
        for (const std::string& call : trophy.calls) {
            if (call != "reset sky" || std::string(c.what) == "high over the floor")
                seen.push_back(call);
        }
        EXPECT_EQ(seen, c.calls);
    }
    skaterWorld.zone = nullptr;
    // The singleton outlives this test and must not keep a pointer to the local tracker.
    app.m_trophy = nullptr;
    std::fill(std::begin(app.m_trophyUnlocked), std::end(app.m_trophyUnlocked), 0);
}

// The HUD shows the banner when told to and hides it when told to.
class BannerHud : public HudMenu, public IEventReceiver
{
public:
    void onEvent(const IEvent* event, const EventManager*) override
    {
        // Attached to two events, so whatever is not the show event is the hide event and clears
        // the flag.
        m_trophyBannerShown = event->getEventID() == EV_SHOW_UNLOCKED_TROPHY;
        events.push_back(event->getEventID());
    }
    std::vector<int> events;
};

TEST_F(BailTest, TheBannerShowsTheUnlockedTrophyForFiveSecondsOrOneUnderADialog)
{
    skaterWorld.respawnPending = false;
    Application& app = Application::GetInstance();
    BannerHud hud;
    bus.attach(EV_SHOW_UNLOCKED_TROPHY, &hud);
    bus.attach(EV_HIDE_UNLOCKED_TROPHY, &hud);
    app.m_unlockedTrophies = { 3, 5 };
    Run(1);
    EXPECT_EQ(hud.m_trophyBannerTime, static_cast<int>(clock.Now())) << "requested";
    // The banner waits 100 ms after the request: three steps of 33 ms make 99, so it takes the
    // fourth.
    Run(4);
    EXPECT_EQ(hud.events, std::vector<int>{ EV_SHOW_UNLOCKED_TROPHY }) << "shown after 100 ms";
    const int shownAt = hud.m_trophyBannerTime;
    // 148 steps make 4884 ms, still short of the 5000 the loop below runs up to.
    Run(148);
    ASSERT_EQ(hud.events.size(), 1u) << "still up before 5 s";
    while (static_cast<int>(clock.Now()) - shownAt < 5000)
        Run(1);
    EXPECT_EQ(hud.events.back(), EV_HIDE_UNLOCKED_TROPHY);
    EXPECT_EQ(app.GetUnlockedTrophy(), 5) << "trophy 3 removed";

    // The next one under a dialog: hidden at once, removed after a second.
    hud.events.clear();
    // Long enough for trophy 5 to be requested and to wait out its own 100 ms.
    Run(6);
    ASSERT_EQ(hud.events, std::vector<int>{ EV_SHOW_UNLOCKED_TROPHY });
    skater->m_dialogHudOpen = true;
    hud.m_trophyBannerShown = true;
    Run(1);
    EXPECT_EQ(app.GetUnlockedTrophy(), 5) << "kept under a second";
    Run(30);
    // The hide event has cleared the flag through onEvent, so it is raised by hand again. More
    // than a second has passed by now (31 steps are 1023 ms), and the next step drops the trophy.
    hud.m_trophyBannerShown = true;
    Run(1);
    EXPECT_FALSE(app.HasUnlockedTrophy());
    EXPECT_EQ(hud.m_trophyBannerTime, 0) << "held back while the dialog is up";
    // The bus outlives the local HUD, so both attachments are undone before it goes out of scope.
    bus.detach(EV_SHOW_UNLOCKED_TROPHY, &hud);
    bus.detach(EV_HIDE_UNLOCKED_TROPHY, &hud);
    app.m_unlockedTrophies.clear();
}

} // namespace
} // namespace groundtest
