#pragma once
// The skater rolling under its own movement step in a MiniWorld of the
// grounds the movement reads: flat ground, slopes, a quarter-pipe strip,
// kerbs, grass and belts, each built by the test that needs it.

#include "Core/Application.h"
#include "Game/Scripts/CallFunc.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/ControlHandlers/COnFootControlHandler.h"
#include "support/SkaterRig.h"

#include <cmath>

namespace groundtest {

using testsupport::SkaterRig;

// Indexes of the skater's script functions.
enum Script
{
    kIsIdle = 8,
    kSetMaxSpeed = 14,
    kGetMaxSpeed = 15,
    kPowerSlideControl = 19,
    kIsBreaking = 21,
    kIsOnSidewalk = 39,
    kGetZMovement = 40,
    kDoNotPush = 80,
    kNeedAccelerateAfterCollision = 94,
};

class GroundTest : public SkaterRig
{
protected:
    static constexpr float kDegrees = 0.017453292f;

    void SetUp() override
    {
        SkaterRig::SetUp();
        walkByHand = false;
        Application::GetInstance().m_controlManager = &pad;
    }
    void TearDown() override
    {
        Application::GetInstance().m_controlManager = nullptr;
        SkaterRig::TearDown();
    }

    // A ramp rising along +Y at `degrees` from y = 0, 4000 long and wide.
    btCollisionObject* Slope(float degrees, std::initializer_list<int> tags = { 0 })
    {
        return world.Tag(world.AddRamp(btVector3(0.0f, 0.0f, 0.0f), degrees, 4000.0f, 4000.0f), tags);
    }
    // The ghost's origin standing on the slope at distance `along` from its
    // foot, upright.
    static btVector3 OnSlope(float degrees, float along)
    {
        return btVector3(0.0f, along * std::cos(degrees * kDegrees), along * std::sin(degrees * kDegrees) + 80.0f);
    }
    // Stands the ghost at `origin` turned to `heading` and lets the probes
    // find the ground there, as a respawn does.
    void Stand(const btVector3& origin, float heading)
    {
        Place(origin, heading);
        skater->m_velocity.setZero();
        skater->m_speed = 0.0f;
        skater->SettleOnGround(&world.world());
    }
    // The skater on flat ground at the origin, heading 0.
    void MakeOnFlatGround()
    {
        world.AddGround();
        Make();
        Stand(btVector3(0.0f, 0.0f, 80.0f), 0.0f);
    }
    // Sets speed level `level` as the automats do, at its speed already.
    void Ride(int level)
    {
        skater->SetMaxSpeedIndice(level);
        skater->m_speed = skater->m_targetSpeed;
    }
    float Level(int number) const { return static_cast<float>(skater->m_maxSpeedLevels[number - 1]); }
    // Calls a script function with positional and named number arguments;
    // returns the number it pushed (NAN when it pushed none).
    float Call(int index, std::initializer_list<float> positional = {},
               std::initializer_list<std::pair<const char*, float>> named = {})
    {
        CallFunc call("test");
        for (float value : positional)
            call.AddPositional(Token::Number(value));
        for (const auto& [name, value] : named)
            call.AddNamed(name, Token::Number(value));
        const int before = skater->Stack().Top();
        skater->FunctionCall(call, skater->FirstFunctionId() + index);
        return skater->Stack().Top() > before ? skater->Stack().At(skater->Stack().Top() - 1).AsFloat() : NAN;
    }
    // The pad's handler, bound to the skater on first use: tests set its
    // held and pressed bits.
    COnFootControlHandler& Handler()
    {
        if (!pad.GetActiveHandler())
            pad.setTarget(skater.get());
        return *pad.GetActiveHandler();
    }

    CControlManager pad;
};

} // namespace groundtest
