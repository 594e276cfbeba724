#pragma once
// The developer cheats. The application creates one at start-up, calls Init
// and steps it every update; level loading enables it while a level is
// loaded, which takes effect in a developer run only (the shell's
// --developer): in any other run the cheats stay dormant.
//
// Enabled, the manager watches a small area of the screen for its arming
// gesture: one tap inside each of its rectangles, in order (a touch of the
// area outside the expected rectangle starts the gesture over). Armed, it
// hands every cheat the pad's input each update; the first cheat whose
// sequence completes fires and disarms the manager, and so does an input
// that no cheat can use. The alert a cheat shows is hidden 3 s later.

#include "Core/IUpdatable.h"
#include "Game/Cheats/Cheat.h"
#include "core/rect.h"

#include <memory>
#include <vector>

class CheatManager : public IUpdatable
{
public:
    static constexpr int kArmingSteps = 5;
    static constexpr float kAlertSeconds = 3.0f;

    CheatManager() = default;
    ~CheatManager() override;
    CheatManager(const CheatManager&) = delete;
    CheatManager& operator=(const CheatManager&) = delete;

    // Set by the shell before the game starts: whether this is a developer
    // run, in which alone the cheats may be enabled.
    static void SetDeveloperRun(bool developer) { s_developerRun = developer; }

    // Makes the five cheats; nothing when they exist already.
    virtual void Init();
    void update(double dt) override;
    // True enables the cheats in a developer run (else nothing changes);
    // false makes them dormant and disarmed.
    virtual void Enable(bool on);
    bool IsEnabled() const { return m_enabled; }
    // Armed: the cheats follow the pad.
    virtual bool IsCheatOn() const { return m_armed; }

    // Where the arming gesture is watched, and its rectangles in order
    // (landscape screen coordinates, edges included).
    static const engine::core::rect<float>& GetArmingArea();
    static const engine::core::rect<float>& GetArmingRect(int step);
    const std::vector<std::unique_ptr<Cheat>>& GetCheats() const { return m_cheats; }
    float GetAlertTimer() const { return m_alertTimer; }

private:
    void CountDownAlert();
    // The pad's input of this update: a release still seen from the last
    // update (the pad reports a direction released for a while) counts once.
    Cheat::PadInput ReadPad();
    // Hands the input to the cheats; false when the manager disarms.
    bool RunCheats(const Cheat::PadInput& pad);
    void WatchGesture();
    void RestartGesture();

    static bool s_developerRun;

    float m_alertTimer = 0.0f;
    bool m_armed = false;
    bool m_enabled = false;
    bool m_stepTouched[kArmingSteps] = {};
    int m_step = 0;
    int m_lastReleased = Cheat::kNoKey;
    std::vector<std::unique_ptr<Cheat>> m_cheats;
};
