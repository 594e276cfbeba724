// The whole skater pinned by one number: a scripted ride through a small
// park of the test's own (flat ground, a plank ramp, a wall), steered through
// the pad and an automat of the test's own, is hashed step by step from the
// bits of the skater's position, orientation, heading and speed. Any change
// to a tuning constant, a formula or the order of a step's stages changes
// the hash at once, where the behaviour tests' tolerances may let it pass;
// changes to the game's levels and automats leave it alone.
//
// Nothing but the code decides the ride: the clock is the test's own (real
// and virtual time advance 33 ms a step), the script's random numbers start
// from a fixed seed, and the hash reads the floats' bits in a fixed byte
// order.
//
// When a change to the skater's physics is intended, check first that the
// behaviour tests still hold, then copy the hash this test prints into
// kPinnedHash below and say in the commit message what moved the ride.

#include "support/GroundFixture.h"

#include "EventManager/Events/EvStick.h"
#include "EventManager/Events/EvVirtualButton.h"
#include "Game/Scripts/Random.h"
#include "Game/automat/AutomatData.h"
#include "Game/Skate/Skateboard.h"
#include "packkit/AutomatAssembler.h"
#include "support/PadScriptHost.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

namespace groundtest {
namespace {

constexpr uint64_t kPinnedHash = 0x5C9B242A1DBCEE66ull;

constexpr int kFrames = 360;
constexpr int kOllie = 95; // the frame A is pressed

// The ride's automat: the stick pushed up pushes off, A ollies, the landing
// rolls on. It also stands in for the speed automat a wall hit starts.
std::vector<uint8_t> RideAutomat(const char* name)
{
    using packkit::Code;
    packkit::AutomatAssembler automat(name);
    const int entry = automat.State("entry");
    const int ride = automat.State("ride");
    const int push = automat.State("push");
    const int jump = automat.State("jump");
    const int air = automat.State("air");
    automat.Always(entry, ride);
    automat.Transition(ride, push, Code::Pad("IsPressingUp"));
    automat.Transition(ride, jump, Code::Pad("IsJustPressA"));
    automat.Action(push, Code::Fn("Skate")).Action(push, Code::Fn("SetMaxSpeed", { Code::Number(1.0f) }));
    automat.Transition(push, jump, Code::Pad("IsJustPressA"));
    automat.Transition(push, ride, Code::Not(Code::Pad("IsPressingUp")));
    automat.Action(jump, Code::Fn("Jump"));
    automat.Transition(jump, air, Code::Not(Code::Pad("IsJustPressA")));
    automat.Transition(air, ride, Code::Fn("IsLanded"));
    return automat.Build();
}

// FNV-1a over 32-bit words, each taken least significant byte first.
class StepHash
{
public:
    void Add(float value)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int byte = 0; byte < 4; ++byte) {
            m_value ^= (bits >> (8 * byte)) & 0xFFu;
            m_value *= 0x100000001B3ull;
        }
    }
    void Add(const btVector3& v)
    {
        Add(v.x());
        Add(v.y());
        Add(v.z());
    }
    uint64_t Value() const { return m_value; }

private:
    uint64_t m_value = 0xCBF29CE484222325ull;
};

class RideHashTest : public GroundTest
{
protected:
    void SetUp() override
    {
        GroundTest::SetUp();
        m_seed = Random::s_seed;
        Random::s_seed = 0;
        AddAutomat("player", RideAutomat("player"));
        AddAutomat("PlayerSpeed01", RideAutomat("PlayerSpeed01"));
        InstallSounds();
        BuildPark();
        Make();
        skater->m_statJumpHeight = 90;
        // A free ride: no intro, no tutorial.
        skater->m_introPlayed = skater->m_tutorialStarted = true;
        Stand(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
        Handler();
    }
    void TearDown() override
    {
        pad.unsetTarget();
        GroundTest::TearDown();
        Random::s_seed = m_seed;
    }

    // Flat ground of triangles, as a level's; a plank ramp ahead whose top
    // end hangs in the air, and a wall across the way beyond it.
    void BuildPark()
    {
        world.AddTriangleGround(200, 20000.0f);
        world.Tag(world.AddRamp(btVector3(0.0f, 800.0f, 0.0f), 12.0f, 300.0f, 600.0f), { 0 });
        world.Tag(world.AddWall(btVector3(-2000.0f, 1500.0f, 0.0f), btVector3(2000.0f, 1500.0f, 0.0f), 400.0f), { 20 });
    }

    // The player's input before frame `frame`, then the pad's update and
    // the animation pass after the frame's steps, as the game runs them.
    Input Player(int frame)
    {
        Input input;
        input.before = [this, frame](Skater&) { Touch(frame); };
        input.after = [this] {
            pad.Update(kStepMs);
            for (engine::scene::ISceneNode* node : { skater->GetSceneNode(), skater->GetSkateboard()->GetSceneNode() })
                node->OnAnimate(clock.Virtual());
        };
        // Two steps in one frame and a frame with none, as a slow frame and
        // a quick one bring them.
        input.steps = frame == 150 ? 2 : frame == 151 ? 0 : 1;
        return input;
    }
    // Stands, pushes off, ollies, lands, pushes again up the ramp and off its
    // end, turns right into the wall, pushes off again.
    void Touch(int frame)
    {
        struct Stick
        {
            int from, to; // held from `from`, let go at `to`
            float angle;
        };
        static constexpr Stick kSticks[] = {
            { 10, 80, 0.0f },
            { 140, 200, 0.6f },
            { 220, 260, -1.2f },
            { 320, 350, 0.0f },
        };
        for (const Stick& stick : kSticks) {
            if (frame >= stick.from && frame < stick.to)
                bus.raise(EvStickMove(stick.angle, 1.0f));
            if (frame == stick.to)
                bus.raise(EvStickReleased(stick.angle, 1.0f));
        }
        if (frame == kOllie)
            bus.raise(EvVirtualButton(EvVirtualButton::PHASE_PRESSED, EvVirtualButton::BUTTON_A));
        if (frame == kOllie + 3)
            bus.raise(EvVirtualButton(EvVirtualButton::PHASE_RELEASED, EvVirtualButton::BUTTON_A));
    }

private:
    // The automats read the pad the script drives.
    PadScriptHost m_padHost{ pad };
    engine::s32 m_seed = 0;
};

TEST_F(RideHashTest, TheScriptedRideHashesToItsPinnedValue)
{
    const Trace trace = Run(kFrames, [this](int frame) { return Player(frame); });

    StepHash hash;
    for (const Row& row : trace) {
        hash.Add(row.origin);
        for (int axis = 0; axis < 3; ++axis)
            hash.Add(row.basis[axis]);
        hash.Add(row.heading);
        hash.Add(row.speed);
    }
    // The ride does what the script says, so that the hash covers it all:
    // the ollie, the ramp's top and the stop at the wall.
    ASSERT_EQ(trace.size(), static_cast<size_t>(kFrames));
    auto any = [&trace](const std::function<bool(const Row&)>& test) {
        return std::any_of(trace.begin(), trace.end(), test);
    };
    EXPECT_TRUE(any([](const Row& row) { return !row.grounded && row.frame > kOllie && row.frame < kOllie + 30; }));
    EXPECT_TRUE(any([](const Row& row) { return row.grounded && row.origin.z() > 130.0f; }));
    EXPECT_TRUE(any([](const Row& row) { return row.frame > 300 && row.speed == 0.0f; }));
    EXPECT_TRUE(trace.back().grounded);
    EXPECT_EQ(hash.Value(), kPinnedHash) << "the ride now hashes to 0x" << std::hex << hash.Value();
}

} // namespace
} // namespace groundtest
