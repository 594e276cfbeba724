// The developer keys of play (keyboard events, which a developer run
// passes on): camera animations, the skater's facing and stance, the
// world's leak hook, the pause menu with its sounds and the HUD hidden. A
// fresh press is a key event that is down and was not down before.

#include "Game/States/GS3DStuff.h"

#include "Core/Application.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Skate/ISkater.h"
#include "Game/World/IWorldManager.h"
#include "IO/Audio/SoundManager.h"

namespace {

enum KeyCode
{
    KEY_B = 66,
    KEY_F = 70,
    KEY_G = 71,
    KEY_H = 72,
    KEY_I = 73,
    KEY_M = 77,
    KEY_N = 78,
    KEY_O = 79,
};

} // namespace

void GS3DStuff::OnKey(int keyCode, bool pressed, bool wasPressed)
{
    // The HUD flips once a keystroke, when the key comes up.
    if (keyCode == KEY_H) {
        if (!pressed && wasPressed)
            m_hudHidden = !m_hudHidden;
        return;
    }
    if (keyCode == KEY_O && !pressed && wasPressed) {
        SetCameraAnim("");
        return;
    }
    if (!pressed || wasPressed)
        return;
    ISkater* skater = Skater();
    switch (keyCode) {
    case KEY_B:
        SetCameraAnim("cinematic03");
        break;
    case KEY_F:
        if (skater)
            skater->ChangeFacing();
        break;
    case KEY_G:
        if (skater) {
            skater->PrepareChangeGoofiness();
            skater->ChangeGoofiness();
        }
        break;
    case KEY_I:
        if (m_world)
            m_world->TestLeak();
        break;
    case KEY_M:
        TogglePauseWithSounds();
        break;
    case KEY_N:
        SetCameraAnim("cinematic01");
        break;
    case KEY_O:
        SetCameraAnim("cinematic04");
        break;
    default:
        break;
    }
}

// Opening plays the pause sound and pauses every other one; closing
// resumes them but the paused soundtrack.
void GS3DStuff::TogglePauseWithSounds()
{
    if (SoundManager* sounds = Application::GetInstance().m_soundManager) {
        if (!m_menuShown)
            HudMenu::PlayPauseSoundAlone();
        else
            sounds->ResumeAllSounds(sounds->GetPausedBGMId());
    }
    ShowMenu(!m_menuShown);
}

void GS3DStuff::SetCameraAnim(const char* name)
{
    if (m_world)
        m_world->SetCameraAnim(name);
}
