#include "IO/Audio/SoundManager.h"

#include "Core/Application.h"

bool SoundManager::m_isSoundInitialized = false;
bool SoundManager::s_bAudioInterrupted = false;

SoundManager& SoundManager::getInstance()
{
    static SoundManager s_instance;
    return s_instance;
}

void SoundManager::init()
{
    m_isSoundInitialized = true;
}

void SoundManager::allocBuffers()
{
    // No sound is resident while there is no audio output.
}

void SoundManager::DeactivateContext()
{
    s_bAudioInterrupted = true;
    PauseAllSounds("");
    Application::GetInstance().UnRegisterForUpdate(this);
}

void SoundManager::ActivateContext()
{
    s_bAudioInterrupted = false;
    Application::GetInstance().RegisterForUpdate(this);
}

void SoundManager::PauseAllSounds(const char* keep)
{
    m_soundsPaused = true;
    m_keptSound = keep ? keep : "";
}

void SoundManager::ResumeAllSounds(int)
{
    m_soundsPaused = false;
    m_keptSound.clear();
}

void SoundManager::setSfxVolume(float volume)
{
    m_sfxVolume = Clamp01(volume);
}

void SoundManager::setMusicVolume(float volume)
{
    m_musicVolume = Clamp01(volume);
}

float SoundManager::Clamp01(float value)
{
    if (!(value > 0.0f))
        return 0.0f;
    return value < 1.0f ? value : 1.0f;
}

void SoundManager::update(double) { }

int SoundManager::playEx(int, const engine::core::vector3d<engine::f32>*, bool, float, int, float, EndCallback)
{
    return -1;
}

void SoundManager::stop(int, int) { }

void SoundManager::stopAllSounds(int, bool) { }

void SoundManager::stopSoundsExtentions(const char*, int) { }

void SoundManager::StopAllSFX(const char*, int) { }

bool SoundManager::IsSoundPlaying(int, int)
{
    return false;
}

bool SoundManager::IsSoundExtPlaying(const char*, int)
{
    return false;
}

void SoundManager::SetVolume(int, float) { }

void SoundManager::ResumeAllBGM(int) { }

void SoundManager::PauseAllBGM(const char*) { }

void SoundManager::PlayRandomBGM(float, bool) { }

void SoundManager::StopPlayingWinLoseBGM(int, int) { }

int SoundManager::FindPlayingBGMId()
{
    return -1;
}

void SoundManager::SetPausedBGMId(int id)
{
    m_pausedBgmId = id;
}
