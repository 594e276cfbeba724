// The settings a saved profile holds, as the main menu and the pause menu
// both apply them when they open.

#include "Game/Menus/GameMenu.h"

#include "Core/Application.h"
#include "Data/Settings/GameProfile.h"
#include "IO/Audio/SoundManager.h"

namespace {

// Used when there is no profile or its stored volume lies outside 0 to 100.
constexpr int kDefaultEffectsVolume = 50;
constexpr int kDefaultMusicVolume = 100;

bool InRange(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}

} // namespace

// Both volumes are percentages: the sliders get them as they are, the sound manager as a fraction,
// 50 becoming 0.5. The range is not checked here.
void GameMenu::SetVolumes(int effects, int music)
{
    SetFlashVariableInt("volumeSFX", effects);
    SetFlashVariableInt("volumeMusic", music);
    if (SoundManager* sounds = Application::GetInstance().m_soundManager) {
        sounds->setSfxVolume(effects / 100.0f);
        sounds->setMusicVolume(music / 100.0f);
    }
}

void GameMenu::SetStoredVolumes(const GameProfile* profile)
{
    // Each volume is judged on its own: stored values of 150 and 30 give the default 50 for
    // effects and keep 30 for music.
    const bool effects = profile && InRange(profile->m_effectsVolume, 0, 100);
    const bool music = profile && InRange(profile->m_musicVolume, 0, 100);
    SetVolumes(effects ? profile->m_effectsVolume : kDefaultEffectsVolume,
               music ? profile->m_musicVolume : kDefaultMusicVolume);
}

// A value outside its range leaves both the movie and the application's setting untouched.
void GameMenu::SetStoredToggles(const GameProfile& profile)
{
    Application& app = Application::GetInstance();
    if (InRange(profile.m_invertY, -1, 1)) {
        // Only 1 means not inverted; -1 and 0 both count as inverted and give the application -1.
        const bool inverted = profile.m_invertY != 1;
        SetFlashVariableInt("isYAxisInverted", inverted ? 1 : 0);
        app.m_invertY = inverted ? -1 : 1;
    }
    if (InRange(profile.m_controlsFlipped, 0, 1)) {
        SetFlashVariableInt("areControlsFlipped", profile.m_controlsFlipped);
        app.m_leftHanded = profile.m_controlsFlipped != 0;
    }
    if (InRange(profile.m_musicType, 0, 1)) {
        SetFlashVariableInt("musicType", profile.m_musicType);
        // Type 0 is the game's own soundtrack; 1 is the device's library, which HandMusicOver
        // starts when the pages close.
        Application::s_gameMusicUsed = profile.m_musicType == 0;
    }
}
