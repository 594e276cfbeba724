#pragma once
// The skater's jumps and airs: the ground tests' rolling skater over the
// pieces an air needs (flat ground, a quarter pipe, a tag-6 roof 600 units
// up, a drop into the void), the automats an air starts by name, a count of
// the timed-trick ends it raises, and the chase camera's charge delay.

#include "EventManager/EventIds.h"
#include "Game/automat/Automat.h"
#include "Game/automat/AutomatData.h"
#include "scene/ITimelineController.h"
#include "support/GroundFixture.h"

#include <string>

namespace airtest {

using testsupport::SkaterRig;

// Indexes of the skater's script functions.
enum Script
{
    kJump = 4,
    kGetJumpPeakHeight = 13,
    kIsAirTurning = 47,
    kGetInAirTurnAngle = 79,
    kGetPrepareJumpAnim = 85,
    kCanJump = 99,
};

// The chase camera's charge delay, which a jump restarts.
struct ChargeDelay : ChaseCamera
{
    static float ChaseCamera::*Delay() { return &ChargeDelay::m_chargeDelay; }
    static int ChaseCamera::*State() { return &ChargeDelay::m_chargeState; }
};

class AirTest : public groundtest::GroundTest, public IEventReceiver
{
protected:
    static constexpr float kHalfHeight = 80.0f;
    static constexpr float kGravityStep = 920.0f * kDt * kDt;

    void SetUp() override
    {
        GroundTest::SetUp();
        bus.attach(EV_TIMED_TRICK_FINISH, this);
        for (const char* name : { "PlayerSpeed01", "PlayerSpeed02", "InTheAir", "Player" })
            AddAutomat(name);
        InstallSounds();
    }
    void TearDown() override
    {
        bus.detach(EV_TIMED_TRICK_FINISH, this);
        Application::GetInstance().SetSlowMotion(1.0f);
        GroundTest::TearDown();
    }
    void onEvent(const IEvent*, const EventManager*) override { ++trickFinishes; }

    // The automat on top of the skater's stack is the one of that name.
    bool Runs(const char* name)
    {
        const Automat* top = skater->TopAutomat();
        return top && top->m_data && std::string(top->m_data->Name()) == name;
    }
    // Calls a script function with one text argument; its text answer.
    std::string CallText(int index, const char* text, const char* named = nullptr, const char* namedText = nullptr)
    {
        CallFunc call("test");
        if (text)
            call.AddPositional(Token::String(text));
        if (named)
            call.AddNamed(named, Token::String(namedText));
        const int before = skater->Stack().Top();
        skater->FunctionCall(call, skater->FirstFunctionId() + index);
        if (skater->Stack().Top() <= before)
            return "(none)";
        const char* answer = skater->Stack().At(skater->Stack().Top() - 1).AsString();
        return answer ? answer : "(none)";
    }
    float ChargeDelayMs() const { return camera.get()->*ChargeDelay::Delay(); }
    void ArmChargeDelay()
    {
        camera.get()->*ChargeDelay::State() = 2;
        camera.get()->*ChargeDelay::Delay() = -1.0f;
    }
    // The static clip laid over the current one; "" none.
    std::string StaticClip() const
    {
        engine::scene::ITimelineController* timeline =
            AnimatedWorldObject::GetTimeline(skater->GetAnimatorSet(AnimatedWorldObject::STATIC));
        return timeline ? timeline->getClipName(timeline->getCurrentClipIndex()) : "";
    }
    // A quarter pipe whose face rises along +Y from y = 0 to a vertical top
    // 400 up and 400 on.
    btCollisionObject* QuarterPipe(int tag)
    {
        return world.Tag(world.AddQuarterPipe(btVector3(0.0f, 0.0f, 0.0f), kPipeRadius, 2000.0f, 24), { tag });
    }
    // The skater in the air at `origin`, upright, heading 0, moving by
    // `walk` a step, its probes cast there.
    void Fly(const btVector3& origin, const btVector3& walk)
    {
        Place(origin, 0.0f);
        skater->m_velocity = walk;
        skater->m_jumpTimer = skater->m_jumpDuration = -1.0f;
        skater->CastAllRays(&world.world(), kDt);
    }

    static constexpr float kPipeRadius = 400.0f;
    int trickFinishes = 0;
};

} // namespace airtest
