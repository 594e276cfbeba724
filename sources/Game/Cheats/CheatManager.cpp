/*
 * Lets a developer run trigger skater effects by entering short button sequences on the pad. Each
 * update first counts down the alert, then reads at most one new release through CControlManager
 * and, while m_armed is set, passes it to the cheats. The touch gesture is followed only on
 * updates where no cheat sequence is in progress, and finishing it sets m_armed. Init has to fill
 * m_cheats before that, because with no cheats an armed manager disarms on its next update.
 */
#include "Game/Cheats/CheatManager.h"

#include "Core/Application.h"
#include "EventManager/Events/EvSignal.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/Skate/Skater.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"

#include <algorithm>
#include <iterator>

namespace {

using Rect = engine::core::rect<float>;

// The gesture's corner of the screen and its five cells: an access code of
// the hidden mode, kept in the code alone.
const Rect kArmingArea(0.0f, 0.0f, 96.0f, 64.0f);
const Rect kArmingRects[CheatManager::kArmingSteps] = {
    Rect(0.0f, 0.0f, 32.0f, 32.0f),  Rect(64.0f, 32.0f, 96.0f, 64.0f), Rect(0.0f, 32.0f, 32.0f, 64.0f),
    Rect(64.0f, 0.0f, 96.0f, 32.0f), Rect(32.0f, 16.0f, 64.0f, 48.0f),
};

bool Inside(const Rect& rect, const Point2D<short>& point)
{
    return point.x >= rect.UpperLeftCorner.X && point.x <= rect.LowerRightCorner.X &&
        point.y >= rect.UpperLeftCorner.Y && point.y <= rect.LowerRightCorner.Y;
}

// The first input released on the pad, in the order the cheats test them.
int ReleasedKey(const CControlManager& pad)
{
    const struct
    {
        bool released;
        Cheat::EKey key;
    } inputs[] = {
        { pad.IsJustReleasedUp(), Cheat::KEY_UP },     { pad.IsJustReleasedDown(), Cheat::KEY_DOWN },
        { pad.IsJustReleasedLeft(), Cheat::KEY_LEFT }, { pad.IsJustReleasedRight(), Cheat::KEY_RIGHT },
        { pad.IsJustReleasedA(), Cheat::KEY_A },       { pad.IsJustReleasedB(), Cheat::KEY_B },
    };
    // One key at most is reported per update. When several inputs read as released together the
    // earliest entry wins, so up and B together give KEY_UP.
    for (const auto& input : inputs) {
        if (input.released)
            return input.key;
    }
    return Cheat::kNoKey;
}

bool TappedElsewhere(const CControlManager& pad)
{
    // A touch that also steers or holds A or B is pad use, so it must not count as a tap
    // elsewhere.
    const bool direction = pad.IsPressingUp() || pad.IsPressingDown() || pad.IsPressingLeft() || pad.IsPressingRight();
    return pad.IsJustPressAnywhere() && !direction && !pad.IsHoldingA() && !pad.IsHoldingB();
}

} // namespace

bool CheatManager::s_developerRun = false;

CheatManager::~CheatManager() = default;

const engine::core::rect<float>& CheatManager::GetArmingArea()
{
    return kArmingArea;
}

const engine::core::rect<float>& CheatManager::GetArmingRect(int step)
{
    // A step outside 0 to 4 falls back to the first rectangle, so the reference returned is valid
    // for any argument.
    return kArmingRects[step >= 0 && step < kArmingSteps ? step : 0];
}

void CheatManager::Init()
{
    // A second call would otherwise append the same cheats again, and each sequence would then
    // have two entries.
    if (!m_cheats.empty())
        return;
    const auto add = [this](Cheat::EKey a, Cheat::EKey b, Cheat::EKey c, Cheat::EKey d, Cheat::Callback effect,
                            const char* name) {
        m_cheats.push_back(std::make_unique<Cheat>(a, b, c, d, effect, name));
    };
    add(Cheat::KEY_LEFT, Cheat::KEY_A, Cheat::KEY_RIGHT, Cheat::KEY_B, &Skater::CheatWinChallenge, "Win challenge");
    add(Cheat::KEY_DOWN, Cheat::KEY_B, Cheat::KEY_UP, Cheat::KEY_A, &Skater::CheatShowOutro, "Show outro");
    add(Cheat::KEY_A, Cheat::KEY_UP, Cheat::KEY_B, Cheat::KEY_DOWN, &Skater::CheatUnlockAll, "Unlock All");
    add(Cheat::KEY_RIGHT, Cheat::KEY_LEFT, Cheat::KEY_B, Cheat::KEY_A, &Skater::CheatUnlockGenericCharacters,
        "Unlock Generic Characters");
    add(Cheat::KEY_UP, Cheat::KEY_DOWN, Cheat::KEY_A, Cheat::KEY_RIGHT, &Skater::CheatDebugReplay, "Debug replay");
}

void CheatManager::Enable(bool on)
{
    if (on && !s_developerRun)
        return;
    m_enabled = on;
    // Switching off also drops a half-made gesture, so the next Enable(true) starts from the first
    // rectangle.
    if (!on) {
        m_armed = false;
        RestartGesture();
    }
}

void CheatManager::update(double)
{
    if (!m_enabled)
        return;
    // Counting down before the cheats run gives an alert raised in this update its full
    // kAlertSeconds.
    CountDownAlert();
    // The pad is read even while disarmed, to keep m_lastReleased current. A release already seen
    // before arming is then not taken as the first key of a sequence.
    const Cheat::PadInput pad = ReadPad();
    if (m_armed && RunCheats(pad))
        return;
    WatchGesture();
}

void CheatManager::CountDownAlert()
{
    if (m_alertTimer <= 0.0f)
        return;
    m_alertTimer -= Application::getDT(false);
    // Zero means that no alert is pending. The event goes out once, on the update that crosses
    // zero, and the early return above keeps later updates quiet.
    if (m_alertTimer <= 0.0f) {
        m_alertTimer = 0.0f;
        Application::GetInstance().RaiseEvent(EvHideAlert());
    }
}

Cheat::PadInput CheatManager::ReadPad()
{
    const CControlManager* pad = Application::GetInstance().m_controlManager;
    if (!pad)
        return {};
    const int released = ReleasedKey(*pad);
    Cheat::PadInput input;
    // With left reading as released for ten updates, the first yields KEY_LEFT and the other nine
    // kNoKey. The same key counts again only after an update that saw something else.
    input.released = released != m_lastReleased ? released : Cheat::kNoKey;
    input.tappedElsewhere = TappedElsewhere(*pad);
    m_lastReleased = released;
    return input;
}

bool CheatManager::RunCheats(const Cheat::PadInput& pad)
{
    bool inProgress = false;
    for (const std::unique_ptr<Cheat>& cheat : m_cheats) {
        const Cheat::Step step = cheat->Update(pad);
        // The loop stops at the first cheat that fires, so those after it in Init's order do not
        // receive this input. Clearing inProgress discards what earlier cheats reported, which
        // disarms the manager below.
        if (step == Cheat::FIRED) {
            m_alertTimer = kAlertSeconds;
            inProgress = false;
            break;
        }
        inProgress = inProgress || step == Cheat::IN_PROGRESS;
    }
    m_armed = inProgress;
    return inProgress;
}

void CheatManager::WatchGesture()
{
    const TouchScreenBase* screen = Application::GetInstance().m_touchScreen;
    const int slot = screen ? screen->getTouchIDInRegion(kArmingArea) : -1;
    const Point2D<short>* touch = slot >= 0 ? screen->getTouchPoint(slot) : nullptr;
    // A finger that is down only marks the current step, and the step advances once it has lifted.
    // A touch at (10, 10) marks step 0 and lifting it moves to step 1. Touching (10, 10) again is
    // outside the second rectangle and starts over. No time limit applies between taps.
    if (touch) {
        if (Inside(kArmingRects[m_step], *touch)) {
            m_stepTouched[m_step] = true;
        } else {
            RestartGesture();
        }
        return;
    }
    if (!m_stepTouched[m_step])
        return;
    m_stepTouched[m_step] = false;
    // The fifth lift brings m_step to 5, one past the last rectangle, so it must return to 0
    // before either array is indexed again.
    if (++m_step == kArmingSteps) {
        m_armed = true;
        m_step = 0;
    }
}

void CheatManager::RestartGesture()
{
    m_step = 0;
    std::fill(std::begin(m_stepTouched), std::end(m_stepTouched), false);
}
