#pragma once
// The skater's tricks, balances, grinds and wall hits: the ground tests'
// rolling skater with a journal of what it tells the HUD and the view (the
// tilt sensor switches, trick, balance and timed-trick events, in order), a
// recording trophy tracker, the speed and trick automats by name and the
// sounds by name.

#include "Core/IApplicationView.h"
#include "EventManager/Events/EvBalanceInit.h"
#include "EventManager/Events/EvTrickDone.h"
#include "Game/Trophy/Trophy.h"
#include "Game/automat/Automat.h"
#include "Game/automat/AutomatData.h"
#include "support/GroundFixture.h"

#include <string>
#include <vector>

namespace trickstest {

using Lines = std::vector<std::string>;

// Indexes of the skater's script functions.
enum Script
{
    kAddCompletedTrick = 28,
    kStopTimedTrick = 29,
    kBailTrick = 30,
    kClearCompletedTrick = 31,
    kPauseTimedTrick = 32,
    kResumeTimedTrick = 33,
    kSetManual = 43,
    kUnsetManual = 44,
    kIsOnGrind = 45,
    kIsManual = 46,
    kGetTrickScale = 48,
    kGetGrindType = 82,
    kGetLipType = 83,
    kIsFS = 84,
    kIsWallRide = 86,
    kIsManualBail = 96,
};

// The view's tilt-sensor switches and the skater's trick and balance events.
class Journal : public IApplicationView, public IEventReceiver
{
public:
    void SetStatusBarOrientation(bool) override { }
    void UpdateAutoOrientation() override { }
    void ShowStatusBar(bool) override { }
    void EnableAccelerator(bool on) override { lines.push_back(on ? "accelerator on" : "accelerator off"); }
    void GetYouTubeUser(char*, int) override { }
    void GetYouTubePassword(char*, int) override { }
    void InitYouTubeLogin() override { }
    void UninitYouTubeLogin() override { }
    void ShowYouTubeLoginFields() override { }
    void HideYouTubeLoginFields() override { }

    void onEvent(const IEvent* event, const EventManager*) override
    {
        const int id = event->getEventID();
        std::string line = "event " + std::to_string(id);
        if (id == EV_TRICK_DONE) {
            const auto& done = static_cast<const EvTrickDone&>(*event);
            line += " " + std::to_string(done.m_trickTextId) + " " + std::to_string(done.m_points) +
                (done.m_timed ? " timed" : "");
        } else if (id == EV_BALANCE_INIT) {
            const auto& init = static_cast<const EvBalanceInit&>(*event);
            line += " " + std::to_string(init.m_kind) + " " + std::to_string(init.m_first) + " " +
                std::to_string(init.m_second);
        }
        lines.push_back(line);
    }
    // The lines since the last call.
    Lines Take()
    {
        Lines taken;
        taken.swap(lines);
        return taken;
    }

    Lines lines;
};

class RecordingTrophy : public Trophy
{
public:
    void StartGrinding() override { calls.push_back("start grinding"); }
    void StopGrinding() override { calls.push_back("stop grinding"); }
    void WaterslidesGrindDone(int id) override { calls.push_back("waterslides " + std::to_string(id)); }
    void ResetWaterslides() override { calls.push_back("reset waterslides"); }
    void OverTheRainbowGrindDone() override { calls.push_back("rainbow done"); }
    void MelonSquasherTrickDone(int id) override { calls.push_back("melon " + std::to_string(id)); }
    void BailedDuringChallenge() override { calls.push_back("bailed in challenge"); }
    Lines calls;
};

class TricksTest : public groundtest::GroundTest
{
protected:
    static constexpr int kHeardEvents[] = { EV_TRICK_DONE,   EV_TIMED_TRICK_FINISH, EV_TRICK_COMPLETED,
                                            EV_TRICK_BAIL,   EV_TRICK_PAUSE,        EV_TRICK_RESUME,
                                            EV_BALANCE_INIT, EV_BALANCE_DEINIT,     EV_SHOW_SCORE };

    void SetUp() override
    {
        GroundTest::SetUp();
        for (int id : kHeardEvents)
            bus.attach(id, &journal);
        Application::GetInstance().SetView(&journal);
        Application::GetInstance().m_trophy = &trophy;
        for (const char* name : { "PlayerSpeed01", "PlayerSpeed02", "OnAGrind", "LipTricks" })
            AddAutomat(name);
        InstallSounds();
    }
    void TearDown() override
    {
        Application& app = Application::GetInstance();
        app.SetView(nullptr);
        app.m_trophy = nullptr;
        std::fill(std::begin(app.m_trophyUnlocked), std::end(app.m_trophyUnlocked), uint8_t(0));
        for (int id : kHeardEvents)
            bus.detach(id, &journal);
        GroundTest::TearDown();
    }

    // The automat on top of the skater's stack is the one of that name
    // ("PlayerSpeed01", "PlayerSpeed02", "OnAGrind", "LipTricks").
    bool Runs(const char* name)
    {
        const Automat* top = skater->TopAutomat();
        return top && top->m_data && std::string(top->m_data->Name()) == name;
    }
    // Calls a script function with one text argument.
    float CallText(int index, const char* text)
    {
        CallFunc call("test");
        call.AddPositional(Token::String(text));
        const int before = skater->Stack().Top();
        skater->FunctionCall(call, skater->FirstFunctionId() + index);
        return skater->Stack().Top() > before ? skater->Stack().At(skater->Stack().Top() - 1).AsFloat() : NAN;
    }
    // The journal's lines from the first one that names `what` on.
    static Lines From(const Lines& lines, const std::string& what)
    {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(what) != std::string::npos)
                return Lines(lines.begin() + static_cast<long>(i), lines.end());
        return {};
    }

    Journal journal;
    RecordingTrophy trophy;
};

} // namespace trickstest
