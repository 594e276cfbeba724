#pragma once
// The skater in career mode on flat ground, with the level file of the
// level start and the spawn point, the automats the career loads, and a log
// of the game events the skater raises.

#include "EventManager/EventManager.h"
#include "EventManager/IEvent.h"
#include "Game/Scripts/CallFunc.h"
#include "Game/World/World.h"
#include "Game/automat/Automat.h"
#include "Game/automat/AutomatData.h"
#include "packkit/LevelFileWriter.h"
#include "support/SkaterRig.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace careertest {

using testsupport::SkaterRig;

class CareerTest : public SkaterRig
{
protected:
    // Where the level file puts the level start and the spawn point.
    static constexpr float kStartX = 300.0f, kStartY = -400.0f;
    static constexpr float kSpawnX = -1200.0f, kSpawnY = 900.0f;

    void SetUp() override
    {
        SkaterRig::SetUp();
        World::GetInstance().m_gameMode = kCareerMode;
        packkit::LevelFileWriter level;
        level.placedObject({ "Skater_01_Position", { kStartX, kStartY, 0.0f }, {}, {} });
        level.placedObject({ "SpawnPoint_01_Position", { kSpawnX, kSpawnY, 0.0f }, {}, {} });
        write("wonderland.gmap", level.bytes());
        for (const char* name : kAutomats)
            AddAutomat(name);
        InstallSounds();
        world.AddGround();
        Make();
        skater->SettleOnGround(&world.world());
        for (int id = 0; id <= kLastEvent; ++id)
            bus.attach(id, &m_log);
    }
    void TearDown() override
    {
        for (int id = 0; id <= kLastEvent; ++id)
            bus.detach(id, &m_log);
        SkaterRig::TearDown();
    }

    // The events raised since the last call.
    std::vector<int> Events()
    {
        std::vector<int> ids;
        ids.swap(m_log.ids);
        return ids;
    }
    static bool Has(const std::vector<int>& events, int id)
    {
        return std::find(events.begin(), events.end(), id) != events.end();
    }
    // The graph name of the skater's running automat ("" none).
    std::string RunningAutomat() const
    {
        const Automat* automat = skater->TopAutomat();
        return automat && automat->m_data ? automat->m_data->Name() : "";
    }
    // Indexes of the skater's career script functions.
    enum Script
    {
        kShowDialog = 49,
        kShowDialogStr = 50,
        kStopDialog = 51,
        kStartChallenge = 52,
        kSetChallengeArea = 53,
        kChallengeSucceeded = 54,
        kStopChallenge = 55,
        kGetChallengeId = 56,
        kShowChallenge = 57,
        kShowChallengeDescription = 58,
        kResetChallenge = 59,
        kGetSelectedChallengeId = 60,
        kAddChallengeField = 61,
        kGetNPCChallengeId = 62,
        kAddChallengeTitle = 63,
        kIsInChallenge = 64,
        kIsInChallengeDialog = 65,
        kSetUnlockable = 70,
        kShowUnlockedItem = 71,
        kHideUnlockedItem = 72,
        kHasUnlockedItem = 73,
        kUnlockItems = 74,
        kSaveSkaterConfiguration = 75,
        kResetPlayer = 76,
        kIsInTutorial = 87,
        kChallengeRespawn = 89,
        kSetIsInChallenge = 90,
        kResetIsInChallenge = 91,
        kGetIsInChallenge = 92,
    };
    // Calls a script function with positional arguments; returns the number
    // it pushed (NAN when it pushed none).
    float Call(int index, std::initializer_list<Token> arguments = {})
    {
        CallFunc call("test");
        for (const Token& argument : arguments)
            call.AddPositional(argument);
        const int before = skater->Stack().Top();
        skater->FunctionCall(call, skater->FirstFunctionId() + index);
        return skater->Stack().Top() > before ? skater->Stack().At(skater->Stack().Top() - 1).AsFloat() : NAN;
    }
    btVector3 Feet() const
    {
        return btVector3(skater->GetPosition().X, skater->GetPosition().Y, skater->GetPosition().Z);
    }

    static constexpr int kCareerMode = 2;

private:
    static constexpr int kLastEvent = 70;
    static constexpr const char* kAutomats[] = {
        "Player", "PlayerStartChallenge", "PlayerChallengeResult", "PlayerChallengeSlowDown", "Intro",
        "Outro",  "UnlockedItem",
    };

    class Log : public IEventReceiver
    {
    public:
        void onEvent(const IEvent* event, const EventManager*) override { ids.push_back(event->getEventID()); }
        std::vector<int> ids;
    };
    Log m_log;
};

} // namespace careertest
