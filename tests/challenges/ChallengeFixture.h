#pragma once
// The challenges' and cheats' world: a hand-driven clock, an event bus
// whose events are logged as text lines, the recording script host (its
// sound manager; its FakeSkater is the world's skater), a skater world that
// records the automats it is asked to run, and text tables whose entry i of
// table t reads "t.i".

#include "Core/Application.h"
#include "EventManager/EventManager.h"
#include "EventManager/IEventReceiver.h"
#include "Text/StringMgr.h"
#include "support/FakeScriptHost.h"
#include "support/ManualClock.h"
#include "support/QuietSkaterWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace challengetest {

using Lines = std::vector<std::string>;

// Every game event as a line: its id, then the fields that matter here.
class EventLog : public IEventReceiver
{
public:
    void onEvent(const IEvent* event, const EventManager*) override;
    // The lines logged since the last call.
    Lines Take();

    Lines lines;
};

class ChallengeWorld : public testsupport::QuietSkaterWorld
{
public:
    using QuietSkaterWorld::QuietSkaterWorld;
    void RunWorldAutomat(const char* name) override { automats.push_back(name); }

    Lines automats;
};

class ChallengeTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads tables 0 to 5 with entries 0 to 299, entry i of table t reading
    // prefix + "t.i".
    void LoadTexts(const std::string& prefix = "");

    testsupport::ManualClock clock;
    EventManager bus;
    EventLog log;
    FakeScriptHost host;
    FakeSkater& skater = host.m_skater;
    ChallengeWorld world{ &host.m_skater };
    StringMgr strings;
};

} // namespace challengetest
