// SoundManager: playing, stopping, pausing and resuming, the queries, the
// volumes and the soundtrack.
#include "IO/Audio/SoundManager.h"

#include "Core/Application.h"
#include "Game/ResManager/FileManager.h"
#include "Game/Scripts/Random.h"
#include "IO/Audio/CSound.h"
#include "IO/Audio/CSoundData.h"
#include "IO/Audio/MusicPlayer.h"
#include "IpodLibrary/cMediaPlayer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// The soundtrack's candidates and the track every start plays.
const char* const kSoundtrackCandidates[] = { "bgm1_wav" };
constexpr char kSoundtrackTrack[] = "BGM1.wav";

// The negated test also catches a NaN, which fails every comparison and so comes out as 0 instead
// of passing through.
float Clamp01(float value)
{
    if (!(value > 0.0f))
        return 0.0f;
    return value < 1.0f ? value : 1.0f;
}

// Can be null, so callers test the result before using it.
MusicPlayer* TheMusicPlayer()
{
    return Application::GetInstance().m_musicPlayer;
}

} // namespace

// Returns the position of the playing instance in the row's queue, which IsSoundPlaying takes as
// its second argument, or -1 when the play is refused. Refusals leave the replay record alone,
// because the command is added only once Play has been called.
int SoundManager::playEx(int id, const engine::core::vector3d<engine::f32>* position, bool loop, float volume,
                         int fadeInMs, float pitch, EndCallback onEnd)
{
    // Playback refuses direct calls, so that only the recorded commands are heard;
    // SReplayData::Execute pauses the replay player to get past this test.
    if (s_bAudioInterrupted || id == -1 || m_activeCount >= kMaxActiveInstances || IsReplayPlaying() ||
        !(m_flags & FLAG_INITIALISED))
        return -1;
    const int row = FindRow(id);
    if (row < 0)
        return -1;
    Row& entry = m_rows[static_cast<size_t>(row)];
    int index = 0;
    if ((entry.flags & SOUND_STREAMED) && !entry.instances.empty()) {
        // A streamed sound has one instance: a playing one-shot restarts.
        CSound& oldest = *entry.instances.front();
        // A loop that already sounds is left running, and an instance whose source is not playing,
        // a paused one for example, refuses the new play as well.
        if (oldest.GetOpenALStatus() != AL_PLAYING || oldest.IsLooping())
            return -1;
        oldest.Stop(0);
    } else {
        index = _getReadySound(row);
        if (index < 0)
            return -1;
    }
    CSound& instance = *entry.instances[static_cast<size_t>(index)];
    // Without a position the instance's own position is not touched.
    if (position)
        instance.SetPosition(*position);
    instance.SetPitch(pitch);
    instance.SetEndCallback(onEnd);
    // The caller's volume scales the music or effects volume: 0.5 with the default 0.8 gives a
    // gain of 0.4. The replay record below receives this product, not the caller's value.
    const float gain = volume * (IsMusic(entry) ? m_musicVolume : m_sfxVolume);
    instance.Play(loop, gain, fadeInMs);
    AddReplayCmd(SReplayData::CMD_PLAY, row, loop, gain, fadeInMs);
    return index;
}

// Stops every instance of the sound, not just the oldest. StopAllSFX and stopSoundsExtentions go
// through here row by row, so each row they stop gets its own replay command.
void SoundManager::stop(int id, int fadeMs)
{
    if (s_bAudioInterrupted || id == -1 || IsReplayPlaying() || !(m_flags & FLAG_INITIALISED))
        return;
    const int row = FindRow(id);
    if (row < 0)
        return;
    Row& entry = m_rows[static_cast<size_t>(row)];
    for (auto& instance : entry.instances) {
        instance->Stop(fadeMs);
        // An instance still playing after Stop is only fading, so it gives up its place in the
        // count that playEx compares with kMaxActiveInstances.
        if (instance->GetStatus() == CSound::STATUS_PLAYING)
            --m_activeCount; // a fade-out has begun
    }
    // A sound without instances had nothing to stop, so it does not use up one of the frame's
    // eight replay records.
    if (!entry.instances.empty())
        AddReplayCmd(SReplayData::CMD_STOP, row, false, 0.0f, fadeMs);
}

void SoundManager::stopAllSounds(int fadeMs, bool)
{
    if (IsReplayPlaying() || !(m_flags & FLAG_INITIALISED))
        return;
    // Row 0 only fills the field, since the command concerns the whole table; AddReplayCmd rejects
    // a row outside the table.
    AddReplayCmd(SReplayData::CMD_STOP_ALL, 0, false, 0.0f, fadeMs);
    for (Row& row : m_rows)
        StopInstances(row, fadeMs);
}

// Effects whose name contains keep go on playing. The match is case-sensitive, and an empty keep
// is found in every name, so nothing is stopped then.
void SoundManager::StopAllSFX(const char* keep, int fadeMs)
{
    if (!keep || IsReplayPlaying())
        return;
    for (const Row& row : m_rows) {
        if (!IsMusic(row) && !std::strstr(NameOf(row), keep))
            stop(row.id, fadeMs);
    }
}

// Matches any part of the name, case-sensitively, for music and effects alike; an empty pattern
// matches every row and stops them all.
void SoundManager::stopSoundsExtentions(const char* pattern, int fadeMs)
{
    if (!pattern || IsReplayPlaying())
        return;
    for (const Row& row : m_rows) {
        if (std::strstr(NameOf(row), pattern))
            stop(row.id, fadeMs);
    }
}

// Works on the instances directly instead of calling stop, so it adds no replay command and is not
// refused during playback.
void SoundManager::StopPlayingWinLoseBGM(int except, int fadeMs)
{
    if (!(m_flags & FLAG_INITIALISED))
        return;
    for (Row& row : m_rows) {
        if (IsMusic(row) && row.id != except && IsJingle(row) && IsFirstInstancePlaying(row))
            StopInstances(row, fadeMs);
    }
}

void SoundManager::Pause(int id)
{
    const int row = FindRow(id);
    if (row < 0 || IsReplayPlaying() || !(m_flags & FLAG_INITIALISED))
        return;
    AddReplayCmd(SReplayData::CMD_PAUSE, row, false, 0.0f, 0);
    PauseInstances(m_rows[static_cast<size_t>(row)]);
}

void SoundManager::Resume(int id)
{
    const int row = FindRow(id);
    if (row < 0 || IsReplayPlaying() || !(m_flags & FLAG_INITIALISED))
        return;
    AddReplayCmd(SReplayData::CMD_RESUME, row, false, 0.0f, 0);
    ResumePausedInstances(m_rows[static_cast<size_t>(row)]);
}

// The exception is one exact file name, not a pattern as in StopAllSFX.
void SoundManager::PauseAllSounds(const char* except)
{
    if (IsReplayPlaying() || !(m_flags & FLAG_INITIALISED))
        return;
    // CheckOtherAudioWithoutLibrary reads this flag and leaves out its own pausing of the music
    // while everything is paused already.
    m_flags |= FLAG_ALL_PAUSED;
    AddReplayCmd(SReplayData::CMD_PAUSE_ALL, 0, false, 0.0f, 0);
    const int kept = FindRowByName(except);
    for (size_t row = 0; row < m_rows.size(); ++row) {
        // Without an exception kept is negative, which no row index equals, so every row
        // qualifies. Only the oldest instance is tested, but all instances of the row are then
        // paused.
        if (static_cast<int>(row) != kept && IsFirstInstancePlaying(m_rows[row]))
            PauseInstances(m_rows[row]);
    }
}

void SoundManager::ResumeAllSounds(int except)
{
    if (IsReplayPlaying())
        return;
    if (m_flags & FLAG_INITIALISED) {
        m_flags &= ~FLAG_ALL_PAUSED;
        AddReplayCmd(SReplayData::CMD_RESUME_ALL, 0, false, 0.0f, 0);
        for (Row& row : m_rows) {
            // Music stays paused while another application's plays.
            if (row.id != except && !(IsMusic(row) && (m_flags & FLAG_OTHER_AUDIO)))
                ResumePausedInstances(row);
        }
    }
    // Music the player paused stays paused.
    MusicPlayer* player = TheMusicPlayer();
    // This has to follow the loop, which may just have resumed the very track the player holds
    // paused. It runs even when the engine is not initialised.
    if (Application::s_gameMusicUsed && player && player->isMusicPaused())
        player->pause(true);
}

// Unlike PauseAllSounds, this neither sets FLAG_ALL_PAUSED nor adds a replay command.
void SoundManager::PauseAllBGM(const char* except)
{
    if (IsReplayPlaying() || !(m_flags & FLAG_INITIALISED))
        return;
    const int kept = FindRowByName(except);
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (static_cast<int>(row) != kept && IsMusic(m_rows[row]) && IsFirstInstancePlaying(m_rows[row]))
            PauseInstances(m_rows[row]);
    }
}

// Does not test FLAG_OTHER_AUDIO, as ResumeAllSounds does: CheckOtherAudioWithoutLibrary calls it
// while that flag is still set and clears the flag afterwards, so such a test would keep the music
// paused.
void SoundManager::ResumeAllBGM(int except)
{
    if (IsReplayPlaying())
        return;
    if (m_flags & FLAG_INITIALISED) {
        for (Row& row : m_rows) {
            if (row.id != except && IsMusic(row))
                ResumePausedInstances(row);
        }
    }
    MusicPlayer* player = TheMusicPlayer();
    if (!player)
        return;
    // With the game's soundtrack in use, a track the player paused is paused again after the loop.
    // Otherwise the player is told to play, unless it was stopped or paused.
    if (Application::s_gameMusicUsed) {
        if (player->isMusicPaused())
            player->pause(true);
    } else if (Application::s_isOS30Available && !player->isMusicStopped() && !player->isMusicPaused()) {
        player->play(true);
    }
}

void SoundManager::PauseInstances(Row& row)
{
    for (auto& instance : row.instances)
        instance->Pause();
}

void SoundManager::ResumePausedInstances(Row& row)
{
    for (auto& instance : row.instances) {
        // Only paused instances are resumed, so ready or playing ones in the same row are not
        // disturbed.
        if (instance->GetStatus() == CSound::STATUS_PAUSED)
            instance->Resume();
    }
}

// Neither lowers m_activeCount nor records a command; callers that need a record add it
// themselves.
void SoundManager::StopInstances(Row& row, int fadeMs)
{
    for (auto& instance : row.instances)
        instance->Stop(fadeMs);
}

// Looks at the oldest instance only: a row whose later instances alone still sound counts as not
// playing.
bool SoundManager::IsFirstInstancePlaying(const Row& row) const
{
    return InstancePlays(row.id, 0);
}

bool SoundManager::IsSoundPlaying(int id, int instance)
{
    return InstancePlays(id, instance);
}

bool SoundManager::InstancePlays(int id, int instance) const
{
    if (id < 0 || !(m_flags & FLAG_INITIALISED))
        return false;
    const CSound* sound = GetInstance(id, instance);
    if (!sound)
        return false;
    const int status = sound->GetStatus();
    // The instance's own status and its OpenAL source must agree, so a source that has run out
    // gives false even if the status still says playing.
    return (status == CSound::STATUS_PLAYING || status == CSound::STATUS_RESTART) &&
        sound->GetOpenALStatus() == AL_PLAYING;
}

bool SoundManager::IsSoundExtPlaying(const char* pattern, int)
{
    if (!pattern)
        return false;
    // Soundtrack music the player paused counts as playing.
    const MusicPlayer* player = TheMusicPlayer();
    // The whole pattern is compared here, ignoring case, while the names below are searched
    // case-sensitively for a part. Through this line a paused soundtrack keeps PlayRandomBGM and
    // ReplayPlay from starting another track.
    if (strcasecmp(pattern, "bgm") == 0 && player && player->isMusicPaused())
        return true;
    for (const Row& row : m_rows) {
        if (std::strstr(NameOf(row), pattern) && IsFirstInstancePlaying(row))
            return true;
    }
    return false;
}

// Returns the first match in table order; the row must be music and have "BGM" in its name, so
// other music is passed over.
int SoundManager::FindPlayingBGMId()
{
    if (!(m_flags & FLAG_INITIALISED))
        return -1;
    for (const Row& row : m_rows) {
        if (IsMusic(row) && std::strstr(NameOf(row), "BGM") && IsFirstInstancePlaying(row))
            return row.id;
    }
    return -1;
}

void SoundManager::setSfxVolume(float volume)
{
    m_sfxVolume = Clamp01(volume);
    for (Row& row : m_rows) {
        if (IsMusic(row))
            continue;
        for (auto& instance : row.instances)
            instance->SetVolume(m_sfxVolume);
    }
}

void SoundManager::setMusicVolume(float volume)
{
    // Must run before the assignment below: it compares the old m_musicVolume with the new value
    // to detect the step up from silence.
    MusicVolumeSessionStep(volume);
    // Stored even before init, which reads it to decide whether to claim the audio session.
    m_musicVolume = Clamp01(volume);
    if (!(m_flags & FLAG_INITIALISED))
        return;
    for (Row& row : m_rows) {
        if (!IsMusic(row))
            continue;
        for (auto& instance : row.instances)
            instance->SetVolume(m_musicVolume);
    }
}

void SoundManager::SetVolume(int id, float volume)
{
    if (CSound* oldest = (m_flags & FLAG_INITIALISED) ? GetInstance(id, 0) : nullptr)
        oldest->SetVolume(volume);
}

// Starts the soundtrack if nothing stands in its way: a track noted by SetPausedBGMId is resumed
// first, otherwise one queue entry is used up.
void SoundManager::PlayRandomBGM(float volume, bool loop)
{
    Application& app = Application::GetInstance();
    if (((m_flags & FLAG_OTHER_AUDIO) && !Application::s_isOS30Available) || app.GetOrvixState())
        return;
    // Refilling comes before the checks below, so a call that starts nothing may still draw random
    // numbers.
    if (m_bgmQueue.empty()) {
        // The candidates go to the queue in random order; one draw per pick,
        // even with one candidate left.
        std::vector<int> candidates;
        for (const char* name : kSoundtrackCandidates)
            candidates.push_back(FileManager::_GetId(name));
        while (!candidates.empty()) {
            const int remaining = static_cast<int>(candidates.size());
            // A negative draw leaves a negative remainder, which abs brings back into range: -7
            // with 3 left gives -1, then index 1.
            const size_t pick = static_cast<size_t>(std::abs(Random::Next() % remaining));
            m_bgmQueue.push_back(candidates[pick]);
            candidates.erase(candidates.begin() + static_cast<long>(pick));
        }
    }
    if (s_bAudioInterrupted || app.m_inGameMenuShown || app.m_pausedInGame)
        return;
    if (IsSoundExtPlaying("BGM", 0) || std::any_of(m_rows.begin(), m_rows.end(), [this](const Row& row) {
            return IsJingle(row) && IsFirstInstancePlaying(row);
        }))
        return;
    if (m_pausedBgmId != -1) {
        const int id = m_pausedBgmId;
        // Cleared before resuming, so one SetPausedBGMId leads to one attempt; the queue is left
        // as it was.
        m_pausedBgmId = -1;
        Resume(id);
        return;
    }
    const int next = m_bgmQueue.front();
    m_bgmQueue.pop_front();
    // The entry is already off the queue here, so it is spent even when no music starts.
    if (next == -1 || !Application::s_gameMusicUsed)
        return;
    const cMediaPlayer* library = app.m_musicLibrary;
    if (Application::s_isOS30Available && library && library->GetPlayerState() == cMediaPlayer::STATE_PLAYING)
        return;
    // The queue decides whether music starts; the track is always the same.
    const int track = FileManager::_GetId(kSoundtrackTrack);
    playEx(track, nullptr, loop, volume, 0, 1.0f, nullptr);
    if (MusicPlayer* player = TheMusicPlayer()) {
        player->setMusicTrackIndex(FileManager::_GetCstName(track));
        player->SetPausedMark(false);
    }
}
