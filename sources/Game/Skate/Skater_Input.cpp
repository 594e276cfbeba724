// The skater's input: steering and tilt from the pad, the button actions,
// the tutorial's input gates, the developer replay buttons and the
// developer keyboard.

#include "Game/Skate/Skater.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "EventManager/Events/EvKeyboard.h"
#include "EventManager/Events/EvVirtualButton.h"
#include "Game/Camera/ChaseCamera.h"
#include "Game/Challenge/Challenge.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/Skate/ISkaterWorld.h"
#include "os/Timer.h"
#include "video/IVideoDriver.h"

#include <cmath>
#include <cstdio>

namespace {

// The low-pass filter keeps this much of the previous filtered tilt, a
// fraction 0..1.
constexpr float kTiltKeep = 0.6f;
constexpr float kTiltDeadZone = 0.03f; // radians
// A tilt this far back from its extreme moves the neutral point there.
constexpr float kTiltReturn = 0.1f; // radians
// The tilt on the balance's axis is this much to either side of neutral.
constexpr float kBalanceInput = 0.1f; // radians
// The tilt's share of the balance right after a recentre, a fraction 0..1
// that grows back to 1 (Skater_Balance.cpp).
constexpr float kRecentredSensitivity = 0.2f;
constexpr const char* kOutroScript = "Outro.graphml";
// A developer key moves the edited speed level by this much.
constexpr int kSpeedEditStep = 5; // speed
constexpr int kEditedLevels = 4; // the fifth speed level is never edited
constexpr float kInputDegreesPerRadian = 57.29578f;

// Developer keys, as engine key codes.
enum DeveloperKey
{
    KEY_REPLAY_PLAY = 0x45, // E
    KEY_EDIT_SPEEDS = 0x50, // P
    KEY_UNLOCK_ALL = 0x51, // Q
    KEY_REPLAY_RECORD = 0x52, // R
    KEY_GENERIC_CHARACTERS = 0x54, // T
    KEY_OUTRO = 0x55, // U
    KEY_PRINT_POSITION = 0x56, // V
    KEY_WIN_CHALLENGE = 0x59, // Y (with shift: every challenge done)
    KEY_RESET_COLLECTABLES = 0x63, // numeric pad 3
    KEY_REPLAY_BACKWARDS = 0x7A, // F11
    KEY_REPLAY_SLOWER = 0x7B, // F12
    KEY_REPLAY_STEP_BACK = 0x7C, // F13
    KEY_REPLAY_STEP_FORWARD = 0x7E, // F15
    KEY_REPLAY_FORWARDS = 0x80, // F17
    KEY_REPLAY_FASTER = 0x81, // F18
    KEY_SPEED_UP = 0x87,
    KEY_SPEED_DOWN = 0x88,
    KEY_PREVIOUS_LEVEL = 0x89,
    KEY_NEXT_LEVEL = 0x8A,
    KEY_TROPHY_TEST = 0x8B,
};

bool IsFinite(float x, float y, float z)
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

// -0.1, 0 or +0.1 by the side of `offset`.
float BalanceInput(float offset)
{
    return offset > 0.0f ? kBalanceInput : offset < 0.0f ? -kBalanceInput : 0.0f;
}

bool PadTouched()
{
    return HudMenu::m_hudMenu && HudMenu::m_hudMenu->isTouchingDPad();
}

ReplayManager* Replay()
{
    return Application::GetInstance().m_replayManager;
}

void TogglePlayback(ReplayManager& replay)
{
    const bool playing = replay.GetState() == ReplayManager::STATE_PLAYING;
    replay.SwitchState(playing ? ReplayManager::STATE_STOPPED : ReplayManager::STATE_PLAYING);
}

void ToggleRecording(ReplayManager& replay)
{
    const bool recording = replay.GetState() == ReplayManager::STATE_RECORDING;
    replay.SwitchState(recording ? ReplayManager::STATE_STOPPED : ReplayManager::STATE_RECORDING);
}

} // namespace

void Skater::move(float angle, float magnitude)
{
    if (m_chaseCamera && m_chaseCamera->IsFreeCamMoving())
        return;
    movePhysicsMode(angle, magnitude);
}

void Skater::performTrick(const char* name)
{
    if (m_animPlaying != 0)
        return;
    m_animPlaying = 1;
    SetAnim(name, false, 200.0f, 1.0f, 1.0f);
}

// Tilt and stick take turns: the stick sets its balance input directly and
// asks for a new neutral point, which the first sensor sample after it (the
// one after the sample that only ends the stick's turn) takes.
void Skater::moveAccelerometer(float x, float y, float z, bool fromStick)
{
    const uint32_t now = engine::os::Timer::getRealTime();
    if (now - m_manualStartTime < kManualTiltDeadMs)
        return;
    if (!fromStick && !IsFinite(x, y, z)) {
        // One bad sample would stay in the filter for the rest of the run.
        if (!m_badTiltLogged)
            Logs::warningf("Skater: a tilt sample that is not a number was dropped");
        m_badTiltLogged = true;
        return;
    }
    if (fromStick)
        TakeStickTilt(y, z);
    else if (!m_stickBalanceActive && !PadTouched())
        FilterTilt(x, y, z);
    m_stickBalanceActive = fromStick;
}

void Skater::FilterTilt(float x, float y, float z)
{
    const float raw[3] = { x, y, z };
    for (int i = 0; i < 3; ++i) {
        m_tiltRaw[i] = raw[i];
        m_tiltFiltered[i] = m_tiltFiltered[i] * kTiltKeep + raw[i] * (1.0f - kTiltKeep);
        m_tiltHighPass[i] = raw[i] - m_tiltFiltered[i];
    }
    const double fx = m_tiltFiltered[0], fy = m_tiltFiltered[1], fz = m_tiltFiltered[2];
    float roll = static_cast<float>(std::atan2(fx, std::sqrt(fz * fz + fy * fy)));
    float pitch = static_cast<float>(std::atan2(fy, std::sqrt(fz * fz + fx * fx)));
    const bool rollAxis = m_balanceAxis == 1;

    if (m_tiltRecentre) {
        // No stick balance yet has no side: |0| / 0 would be NaN.
        m_stickBalanceSign = m_stickBalance == 0.0f ? 0.0f : std::copysign(kBalanceInput, m_stickBalance);
        m_tiltCentre = m_tiltExtreme = rollAxis ? roll : pitch;
        m_accelSensitivity = kRecentredSensitivity;
        m_tiltRecentre = false;
    }
    if (std::fabs(roll - m_tiltCentre) <= kTiltDeadZone)
        roll = m_tiltCentre;
    if (std::fabs(pitch - m_tiltCentre) <= kTiltDeadZone)
        pitch = m_tiltCentre;

    // The furthest tilt on the centre's side is tracked; coming back more
    // than kTiltReturn from it makes it the new centre.
    const float v = rollAxis ? roll : pitch;
    float c = m_tiltCentre;
    const float e = m_tiltExtreme;
    if ((e - c >= 0.0f && v - c >= 0.0f && v > e) || (e - c <= 0.0f && v - c <= 0.0f && v < e)) {
        m_tiltExtreme = v;
    } else if (std::fabs(v - e) > kTiltReturn) {
        m_tiltCentre = m_tiltExtreme = e;
        m_accelSensitivity = kRecentredSensitivity;
        c = e;
    }
    m_tiltRoll = rollAxis ? BalanceInput(v - c) : roll;
    m_tiltPitch = rollAxis ? pitch : BalanceInput(v - c);
}

void Skater::TakeStickTilt(float y, float z)
{
    m_tiltRecentre = true;
    // Turned the other way, the screen reverses the stick's sense.
    engine::video::IVideoDriver* driver = Application::s_videoDriver;
    const float sense = driver && driver->getOrthoOrientation() == engine::video::EOO_90 ? -1.0f : 1.0f;
    const float roll = sense * z;
    const float pitch = sense * y;
    if (roll * m_tiltRoll < 0.0f || pitch * m_tiltPitch < 0.0f)
        m_accelSensitivity = kRecentredSensitivity;
    m_tiltRoll = roll;
    m_tiltPitch = pitch;
    m_stickBalance = m_balanceAxis == 1 ? roll : pitch;
}

void Skater::onEvent(const IEvent* event, const EventManager*)
{
    const int id = event->getEventID();
    const auto* button = id == EV_VIRTUAL_BUTTON ? static_cast<const EvVirtualButton*>(event) : nullptr;
    // A box of the tutorial that pauses the game waits for the player as a
    // challenge's prompt does: the game's own events under it (the stick
    // let go as the box opens) must not open the controls, or the press
    // that closes it would also act.
    if (m_exerciseRunning || (m_challengeId == -1 && !TutorialBoxWaits())) {
        // A held or released button belongs to the touch that answered.
        const bool sameTouch = button &&
            (button->m_phase == EvVirtualButton::PHASE_HELD || button->m_phase == EvVirtualButton::PHASE_RELEASED);
        if (!sameTouch)
            m_tutorialPrompt = false;
    }
    m_inputSeen = false;
    if (ChaseCamera::s_cameraBeingModified)
        return;

    switch (id) {
    case EV_KEYBOARD: {
        const auto* key = static_cast<const EvKeyboard*>(event);
        if (key->m_pressed)
            OnDeveloperKey(key->m_keyCode, key->m_shift);
        break;
    }
    case EV_STICK_MOVE:
        CountTutorialInput(true, true);
        break;
    case EV_STICK_PRESSED:
        CountTutorialInput(false, true);
        break;
    case EV_VIRTUAL_BUTTON:
        if (button->m_phase == EvVirtualButton::PHASE_PRESSED)
            CountTutorialInput(false, false);
        else if (button->m_phase == EvVirtualButton::PHASE_RELEASED && m_debugReplay)
            OnReplayButton(button->m_button);
        break;
    default: // tilt and stick releases
        break;
    }
}

// Input in the first moments of a tutorial step is the player still acting
// on the previous one: it is not counted.
void Skater::CountTutorialInput(bool needsChallenge, bool stick)
{
    const uint32_t now = engine::os::Timer::getRealTime();
    if (m_tutorialStartTime == -1 || now - static_cast<uint32_t>(m_tutorialStartTime) <= kTutorialInputDelayMs)
        return;
    if (!needsChallenge || m_challengeId > 0)
        m_inputSeen = true;
    if (stick && m_tutorialLockInput)
        m_challengeStickInput = true;
    updateChallenge(s_world ? s_world->GetSkaterZone() : nullptr, Application::getDT(false));
}

void Skater::OnReplayButton(int button)
{
    ReplayManager* replay = Replay();
    if (!replay)
        return;
    if (button == EvVirtualButton::BUTTON_A)
        ToggleRecording(*replay);
    else if (button == EvVirtualButton::BUTTON_B)
        TogglePlayback(*replay);
}

void Skater::OnDeveloperKey(int keyCode, bool shift)
{
    if (OnReplayKey(keyCode) || OnSpeedEditKey(keyCode))
        return;
    OnCareerKey(keyCode, shift);
}

bool Skater::OnReplayKey(int keyCode)
{
    ReplayManager* replay = Replay();
    if (!replay)
        return false;
    const bool seeks = keyCode == KEY_REPLAY_BACKWARDS || keyCode == KEY_REPLAY_SLOWER ||
        keyCode == KEY_REPLAY_STEP_BACK || keyCode == KEY_REPLAY_STEP_FORWARD || keyCode == KEY_REPLAY_FORWARDS ||
        keyCode == KEY_REPLAY_FASTER;
    if (seeks && replay->GetState() != ReplayManager::STATE_PLAYING)
        replay->SwitchState(ReplayManager::STATE_PLAYING);
    const double step = Application::getDT(false);
    switch (keyCode) {
    case KEY_REPLAY_PLAY:
        TogglePlayback(*replay);
        return true;
    case KEY_REPLAY_RECORD:
        ToggleRecording(*replay);
        return true;
    case KEY_REPLAY_BACKWARDS:
        replay->SetSpeed(-2.0f);
        return true;
    case KEY_REPLAY_SLOWER:
        replay->SetSpeed(replay->GetSpeed() * 0.5f);
        return true;
    case KEY_REPLAY_STEP_BACK:
    case KEY_REPLAY_STEP_FORWARD:
        replay->SetSpeed(0.0f);
        replay->SeekTime(keyCode == KEY_REPLAY_STEP_BACK ? -step : step);
        return true;
    case KEY_REPLAY_FORWARDS:
        replay->SetSpeed(2.0f);
        return true;
    case KEY_REPLAY_FASTER:
        replay->SetSpeed(replay->GetSpeed() * 2.0f);
        return true;
    default:
        return false;
    }
}

bool Skater::OnSpeedEditKey(int keyCode)
{
    const bool editing = m_skaterValueIndex >= 1 && m_skaterValueIndex <= kEditedLevels;
    switch (keyCode) {
    case KEY_EDIT_SPEEDS:
        m_skaterValueIndex = editing ? -1 : 1;
        s_skaterBeingModified = !editing;
        return true;
    case KEY_SPEED_UP:
    case KEY_SPEED_DOWN:
        if (editing)
            m_maxSpeedLevels[m_skaterValueIndex - 1] += keyCode == KEY_SPEED_UP ? kSpeedEditStep : -kSpeedEditStep;
        return true;
    case KEY_PREVIOUS_LEVEL:
        if (editing)
            m_skaterValueIndex = m_skaterValueIndex < 2 ? kEditedLevels : m_skaterValueIndex - 1;
        return true;
    case KEY_NEXT_LEVEL:
        if (editing)
            m_skaterValueIndex = m_skaterValueIndex >= kEditedLevels ? 1 : m_skaterValueIndex + 1;
        return true;
    default:
        return false;
    }
}

void Skater::OnCareerKey(int keyCode, bool shift)
{
    Application& app = Application::GetInstance();
    switch (keyCode) {
    case KEY_UNLOCK_ALL:
        UnlockAll();
        break;
    case KEY_GENERIC_CHARACTERS:
        for (Application::GenericCharacter& character : app.m_genericCharacters)
            character.status = Application::GENERIC_UNLOCKED;
        app.SaveGenericCharactersStatus();
        break;
    case KEY_OUTRO:
        LoadAutomat(AutomatIdFromName(kOutroScript), true);
        m_outroShown = true;
        m_outroPlayed = true;
        SaveSkaterConfiguration();
        break;
    case KEY_PRINT_POSITION: {
        const btVector3 origin = GetWorldTransform().getOrigin();
        std::printf("(%f, %f, %f), yaw = %f\n", origin.x(), origin.y(), origin.z(),
                    m_turnAngle * kInputDegreesPerRadian);
        break;
    }
    case KEY_WIN_CHALLENGE:
        if (!shift) {
            if (m_isInChallenge && m_currentChallenge)
                m_currentChallenge->m_succeeded = true;
            break;
        }
        for (int i = 2; i < kUnlockFlagCount; ++i) {
            m_unlockFlags[i] = true;
            app.SaveChallengeValue(i, 1, 1);
        }
        m_unlockFlags[1] = false;
        m_outroPlayed = false;
        SaveSkaterConfiguration();
        break;
    case KEY_RESET_COLLECTABLES:
        if (s_world)
            s_world->ResetCollectables(false);
        break;
    case KEY_TROPHY_TEST: {
        static int trophy = 0;
        app.m_trophyUnlocked[trophy] = 0;
        app.UnlockTrophy(trophy);
        trophy = (trophy + 1) % Application::kTrophyCount;
        break;
    }
    default:
        break;
    }
}
