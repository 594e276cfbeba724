/*
 * Follows the pad through a four-key sequence and fires an effect when it is complete. Update
 * feeds a released key to UpdateKey, which moves the progress on or resets it, and a full count
 * leads to Activate. Progress returns to zero before the effect runs, so the cheat can be entered
 * again.
 */
#include "Game/Cheats/Cheat.h"

#include "Core/Application.h"
#include "EventManager/Events/EvSignal.h"
#include "Game/Scripts/SkateScriptWrapper.h"
#include "Game/Skate/ISkater.h"
#include "Game/Skate/ISkaterWorld.h"
#include "Game/Skate/Skater.h"
#include "IO/Audio/ISoundManager.h"

#include <cstdio>

Cheat::Cheat(EKey first, EKey second, EKey third, EKey fourth, Callback callback, const char* name)
    : m_sequence{ first, second, third, fourth }, m_callback(callback)
{
    std::snprintf(m_name, sizeof m_name, "%s", name ? name : "");
}

Cheat::Step Cheat::Update(const PadInput& pad)
{
    m_activated = false;
    // A release takes precedence: a tap elsewhere in the same update is ignored.
    if (pad.released != kNoKey) {
        if (!UpdateKey(pad.released))
            return FAILED;
    } else if (pad.tappedElsewhere) {
        m_progress = 0;
        return FAILED;
    }
    if (m_progress < kSequenceLength)
        return IN_PROGRESS;
    m_progress = 0;
    Activate();
    return FIRED;
}

bool Cheat::UpdateKey(int key)
{
    if (m_progress < kSequenceLength && key == m_sequence[m_progress]) {
        ++m_progress;
        return true;
    }
    // The wrong key isn't tried as a new first key: with a sequence starting A, B, the input A, A
    // leaves the progress at 0, not 1.
    m_progress = 0;
    return false;
}

void Cheat::Activate()
{
    m_activated = true;
    char alert[Skater::kFormatSize];
    std::snprintf(alert, sizeof alert, kAlertFormat, m_name);
    ISkaterWorld* world = Skater::GetWorld();
    if (ISkater* skater = world ? world->GetSkater() : nullptr)
        skater->CopyAlertText(alert);
    if (ISoundManager* sound = SkateScriptWrapper::Sound())
        sound->playEx(SkateScriptWrapper::SoundId(kSound), nullptr, false, 1.0f, 0, 1.0f, nullptr);
    Application& app = Application::GetInstance();
    // The alert's text is handed to the skater before these events announce it.
    app.RaiseEvent(EvUpdateAlert());
    app.RaiseEvent(EvShowAlert());
    InvokeCallback();
}

void Cheat::InvokeCallback()
{
    if (m_callback)
        m_callback();
}
