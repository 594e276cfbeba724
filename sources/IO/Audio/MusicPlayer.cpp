// MusicPlayer: construction and the music controls over the soundtrack and
// the library player.
#include "IO/Audio/MusicPlayer.h"

#include "Core/Application.h"
#include "Game/Menus/HudMenu.h"
#include "Game/ResManager/FileManager.h"
#include "IO/Audio/SoundManager.h"
#include "IpodLibrary/MediaLibraryAccess.h"
#include "IpodLibrary/cMediaPlayer.h"

namespace {

// After starting library music, the sound manager's next check for other
// audio comes one second later instead of half a second.
constexpr int kOtherAudioCheckDelayMs = -500;

// Can be null, so callers test the result before using it.
cMediaPlayer* LibraryPlayer()
{
    return Application::GetInstance().m_musicLibrary;
}

} // namespace

MusicPlayer& MusicPlayer::getInstance()
{
    // The argument is evaluated first, so the sound manager is complete before this object and is
    // destroyed after it, which keeps m_sounds valid for the player's whole life.
    static MusicPlayer s_instance(SoundManager::getInstance());
    return s_instance;
}

MusicPlayer::MusicPlayer(SoundManager& sounds) : m_soundtrack(MusicArray::kFileName), m_sounds(sounds)
{
    Load();
}

MusicPlayer::~MusicPlayer()
{
    Save();
}

// Gives -1 when the list has no current entry, for example when it is empty.
int MusicPlayer::CurrentSoundId() const
{
    const MusicTrackDescriptor* entry = m_soundtrack.Get(m_current);
    return entry ? FileManager::_GetId(entry->m_resourceName.get()) : -1;
}

void MusicPlayer::play(bool start)
{
    if (Application::s_gameMusicUsed) {
        const int id = CurrentSoundId();
        // A start begins the entry anew only without the paused mark; with the mark set, even
        // play(true) resumes.
        if (m_paused || !start)
            m_sounds.Resume(id);
        else
            m_sounds.playEx(id, nullptr, false, 1.0f, 0, 1.0f, nullptr);
        // play(false) leaves the paused mark standing.
        if (start)
            m_paused = false;
    } else if (Application::s_isOS30Available && GetNbOfTrack() > 0) {
        if (cMediaPlayer* library = LibraryPlayer())
            library->Play();
        m_sounds.SetOtherAudioTimer(kOtherAudioCheckDelayMs);
        if (start)
            m_paused = false;
    }
    m_stopped = false;
}

void MusicPlayer::pause(bool mark)
{
    if (Application::s_gameMusicUsed) {
        m_sounds.Pause(CurrentSoundId());
    } else if (Application::s_isOS30Available) {
        if (cMediaPlayer* library = LibraryPlayer())
            library->Pause();
    } else {
        // Neither source is in use, so nothing was paused and the mark must not be set.
        return;
    }
    if (mark)
        m_paused = true;
}

void MusicPlayer::playNext()
{
    Step(1, MP_SKIP_NEXT);
}

void MusicPlayer::playPrevious()
{
    Step(-1, MP_SKIP_PREVIOUS);
}

void MusicPlayer::Step(int step, int librarySkip)
{
    if (Application::s_gameMusicUsed) {
        // Without entries there is nothing to step to.
        const int count = m_soundtrack.GetCount();
        if (count == 0)
            return;
        m_sounds.stop(CurrentSoundId(), 0);
        // With the mark still set, play(true) would try to resume the new entry instead of
        // starting it.
        m_paused = false;
        // Adding count keeps the index from going negative, since % keeps the sign: with 5
        // entries, stepping back from 0 gives (-1 + 5) % 5 = 4, and stepping on from 4 gives 0.
        m_current = ((m_current + step) % count + count) % count;
        play(true);
    } else if (Application::s_isOS30Available && LibraryPlayer()) {
        LibraryPlayer()->Skip(librarySkip);
        // A skip made while paused also starts playback, and play(true) clears the mark.
        if (m_paused)
            play(true);
    }
}

void MusicPlayer::setToPaused(bool paused)
{
    m_paused = paused;
    if (HudMenu::m_hudMenu)
        HudMenu::m_hudMenu->SetMusicPlayerStatus(!paused);
}

int MusicPlayer::setMusicTrackIndex(const char* name)
{
    const int found = m_soundtrack.Find(name);
    // An unknown name selects entry 0 even when the list is empty; readers of the current entry
    // therefore still check for null.
    m_current = found < 0 ? 0 : found;
    m_stopped = false;
    return m_current;
}

const char* MusicPlayer::getMusicTrackName() const
{
    const MusicTrackDescriptor* entry = m_soundtrack.Get(m_current);
    return entry ? entry->m_displayName.get() : "";
}
