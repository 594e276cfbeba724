// SoundManager: the platform side. The audio session with its interruption
// listener, the OpenAL device and context, the context going down and up
// around interruptions and the application's pause and resume, and the
// watch on other applications' music, which makes the soundtrack step aside
// and greys out the HUD's music controls while it plays.
#include "IO/Audio/SoundManager.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "Game/Menus/HudMenu.h"
#include "Game/Menus/LoadingMenu.h"
#include "IO/Audio/ALSourcesPool.h"
#include "IO/Audio/MusicPlayer.h"
#include "IpodLibrary/cMediaPlayer.h"
#include "platform/sound/AudioDevice.h"
#include "platform/sound/AudioSession.h"

#include <AL/al.h>

using platform::AudioSession;

bool SoundManager::OtherAudioPlays()
{
    return AudioSession::OtherAudioIsPlaying() != 0;
}

void SoundManager::init()
{
    if (m_flags & FLAG_INITIALISED)
        return;
    m_otherAudioTimer = 0;
    AudioSession::Initialize(AudioCallback, this);
    if (m_musicVolume > 0.0f) {
        // Going active for playback silences another application's music.
        AudioSession::SetCategory(AudioSession::CATEGORY_MEDIA_PLAYBACK);
        AudioSession::SetActive(true);
    }
    // Start as an activation from the deactivated state; the application
    // registers the manager for updates itself.
    m_flags |= FLAG_DEACTIVATED;
    ++m_deactivations;
    Activate(false);

    platform::AudioDevice& output = platform::AudioDevice::Current();
    ALCdevice* device = output.Open();
    // A machine without a sound card: nothing went wrong, there is nothing to hear.
    if (!device)
        Logs::warningf("no audio output device opens: the game runs silent");
    m_context = device ? alcCreateContext(device, output.ContextAttributes()) : nullptr;
    if (device && !m_context) {
        Logs::errorf("no audio context on the output device: the game runs silent");
        alcCloseDevice(device);
    }
    alcMakeContextCurrent(m_context);
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    alGetError();

    m_flags |= FLAG_INITIALISED;
    m_isSoundInitialized = true;
    CreateALSourcesPool();
}

void SoundManager::CloseContext()
{
    if (!m_context)
        return;
    ALCdevice* device = alcGetContextsDevice(m_context);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_context);
    m_context = nullptr;
    if (device)
        alcCloseDevice(device);
}

void SoundManager::DeactivateContext()
{
    s_bAudioInterrupted = true; // playEx and stop refuse from here on
    if (m_flags & FLAG_DEACTIVATED)
        return;
    if (++m_deactivations < 1)
        return;
    // Suspending the context does not stop mixing everywhere: silence comes
    // from the paused sources.
    PauseAllSounds("");
    AudioSession::SetActive(false);
    alcMakeContextCurrent(nullptr);
    if (m_context)
        alcSuspendContext(m_context);
    m_flags |= FLAG_DEACTIVATED;
    Application::GetInstance().UnRegisterForUpdate(this);
}

void SoundManager::ActivateContext()
{
    Activate(true);
}

void SoundManager::Activate(bool registerForUpdates)
{
    s_bAudioInterrupted = false;
    if (!(m_flags & FLAG_DEACTIVATED))
        return;
    if (--m_deactivations > 0)
        return;
    const bool otherAudio = OtherAudioPlays();
    AudioSession::SetCategory(AudioSession::CATEGORY_AMBIENT_SOUND);
    AudioSession::SetActive(true);
    alcMakeContextCurrent(m_context);
    if (m_context)
        alcProcessContext(m_context);

    const Application& app = Application::GetInstance();
    if (app.m_inGameMenuShown || app.m_pausedInGame)
        PauseAllSounds("");
    if (otherAudio && !(m_flags & FLAG_NO_OTHER_AUDIO)) {
        SwitchOffHudMusicPlayer();
    } else {
        m_flags &= ~FLAG_NO_OTHER_AUDIO;
        SwitchOnHudMusicPlayer();
    }
    AudioSession::WaitForHardware();
    m_flags &= ~FLAG_DEACTIVATED;
    // While the context is active the manager is registered exactly once.
    if (registerForUpdates)
        Application::GetInstance().RegisterForUpdate(this);
}

// Marks other audio as playing, greying out the HUD's music controls the
// first time (only the game's soundtrack has controls to grey out).
void SoundManager::SwitchOffHudMusicPlayer()
{
    if (!(m_flags & FLAG_OTHER_AUDIO) && HudMenu::m_hudMenu && Application::s_gameMusicUsed)
        HudMenu::m_hudMenu->disableMusicPlayer();
    m_flags |= FLAG_OTHER_AUDIO;
}

// Clears the other-audio mark, restoring the HUD's controls if it was set.
void SoundManager::SwitchOnHudMusicPlayer()
{
    if ((m_flags & FLAG_OTHER_AUDIO) && HudMenu::m_hudMenu)
        HudMenu::m_hudMenu->enableMusicPlayer();
    m_flags &= ~FLAG_OTHER_AUDIO;
}

void SoundManager::AudioCallback(void* manager, unsigned long state)
{
    SoundManager* self = static_cast<SoundManager*>(manager);
    if (!self)
        return;
    if (state == AudioSession::BEGIN_INTERRUPTION)
        self->DeactivateContext();
    else if (state == AudioSession::END_INTERRUPTION)
        self->ActivateContext();
}

void SoundManager::CheckForOtherAudioPlaying()
{
    if (Application::s_isOS30Available)
        CheckMusicLibrary();
    else
        CheckOtherAudioWithoutLibrary();
}

void SoundManager::CheckOtherAudioWithoutLibrary()
{
    alcMakeContextCurrent(nullptr);
    const bool otherAudio = OtherAudioPlays();
    alcMakeContextCurrent(m_context);
    if (!otherAudio && (m_flags & FLAG_OTHER_AUDIO)) {
        ResumeAllBGM(-1);
        SwitchOnHudMusicPlayer();
    } else if (otherAudio && !(m_flags & FLAG_OTHER_AUDIO)) {
        SwitchOffHudMusicPlayer();
        if (!(m_flags & FLAG_ALL_PAUSED))
            PauseAllBGM("");
    }
}

void SoundManager::CheckMusicLibrary()
{
    Application& app = Application::GetInstance();
    cMediaPlayer* library = app.m_musicLibrary;
    if (!library)
        return;
    const MusicPlayer* player = app.m_musicPlayer;
    const bool soundtrackPaused = player && player->isMusicPaused();
    switch (library->GetPlayerState()) {
    case cMediaPlayer::STATE_PLAYING:
        if (Application::s_gameMusicUsed) {
            stopSoundsExtentions("BGM", 0);
        } else if (!player || player->GetNbOfTrack() < 1) {
            // Nothing of the player's own playlist plays: stop the library.
            if (HudMenu* hud = HudMenu::InPlay())
                hud->m_songText[0] = '\0';
            library->Stop();
        }
        if (HudMenu* hud = HudMenu::InPlay())
            hud->SetMusicPlayerStatus(true);
        break;
    case cMediaPlayer::STATE_STOPPED:
    case cMediaPlayer::STATE_PAUSED:
        if (Application::s_gameMusicUsed && !app.m_inGameMenuShown && !app.m_pausedInGame &&
            !LoadingMenu::m_LoadingMenu && !soundtrackPaused)
            PlayRandomBGM(1.0f, true);
        if (HudMenu* hud = HudMenu::InPlay())
            hud->SetMusicPlayerStatus(Application::s_gameMusicUsed && !soundtrackPaused);
        break;
    default:
        break;
    }
}

void SoundManager::MusicVolumeSessionStep(float volume)
{
    if (!(m_flags & FLAG_OTHER_AUDIO) || m_musicVolume > 0.0f || !(volume > 0.0f))
        return;
    // Turning the music up from silence takes the output back from the
    // foreign music.
    DeactivateContext();
    AudioSession::SetCategory(AudioSession::CATEGORY_MEDIA_PLAYBACK);
    AudioSession::SetActive(true);
    ActivateContext();
    SwitchOnHudMusicPlayer();
}
