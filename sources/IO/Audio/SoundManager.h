#pragma once
// The game's audio engine. Every sound is a ".wav" or ".swav" file in the
// root folder of the game data, named by its resource id (-1: no sound);
// the constructor builds one table row per such file. The manager makes
// playing instances on demand (CSound: whole-buffer for the click, streamed
// for the rest), keeps a per-row limit on them, applies the music and
// effects volumes, pauses, resumes and stops sounds singly, by name pattern
// or all together, starts the soundtrack, reaps finished instances every
// frame, and takes part in every replay frame with a 48-byte slice of audio
// commands.
//
// SoundManager.cpp holds the table, the instances and the frame's reaping;
// SoundManager_Play.cpp playing, stopping, pausing and resuming, the
// queries, the volumes and the soundtrack; SoundManager_Replay.cpp the
// replay slice. It also holds the platform side (SoundManager_Session.cpp):
// the audio session with its interruptions, the OpenAL device and context,
// and the watch on other applications' audio, which makes the soundtrack
// step aside.
//
// Main thread only. The game uses the one instance of getInstance; tests
// make their own over a registry of their own.

#include "Core/IUpdatable.h"
#include "Game/Replay/IReplayable.h"
#include "IO/Audio/ISoundManager.h"
#include "core/vector3d.h"

#include <AL/alc.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CSound;
class CSoundData;

class SoundManager : public IUpdatable, public IReplayable, public ISoundManager
{
public:
    // State flags.
    enum EFlag : unsigned
    {
        FLAG_INITIALISED = 0x2,
        FLAG_ALL_PAUSED = 0x80,
        FLAG_OTHER_AUDIO = 0x100, // another application's audio plays
        FLAG_DEACTIVATED = 0x200, // the OpenAL context is down
        FLAG_NO_OTHER_AUDIO = 0x400, // none played at the last update
    };

    // One audio command of a replay frame: 6 bytes, little-endian.
    struct SReplayData
    {
        enum EReplayAudioCmd
        {
            CMD_NONE = 0,
            CMD_PLAY = 1,
            CMD_PAUSE = 2,
            CMD_PAUSE_ALL = 3,
            CMD_RESUME = 4,
            CMD_RESUME_ALL = 5,
            CMD_STOP = 6,
            CMD_STOP_ALL = 7,
            CMD_UNUSED = 8,
            CMD_KEEP_PLAYING = 9, // a recorded row that still plays
        };
        static constexpr int kSize = 6;

        uint16_t fadeMs = 0; // the low 16 bits of the fade given
        uint16_t rowAndCommand = 0; // bits 0-11 row, 12-15 command
        uint8_t volumeAndLoop = 0; // bits 0-6 volume x 127, bit 7 loop
        uint8_t reserved = 0;

        int GetRow() const { return rowAndCommand & 0xFFF; }
        int GetCommand() const { return rowAndCommand >> 12; }
        bool GetLoop() const { return (volumeAndLoop & 0x80) != 0; }
        void Write(uint8_t* bytes) const;
        void Read(const uint8_t* bytes);
        // Replays the command on `manager`, with the replay player paused
        // meanwhile; records of rows the table lacks are ignored.
        void Execute(SoundManager& manager) const;
    };

    static constexpr int kReplayRecords = 8;
    static constexpr int kMaxActiveInstances = 8;
    static constexpr int kOtherAudioCheckMs = 500;
    static constexpr float kDefaultVolume = 0.8f;
    static constexpr int kSwavRate = 22050;
    static constexpr int kSwavChannels = 2;

    static SoundManager& getInstance();

    // Builds the sound table from the resource registry.
    SoundManager();
    // Shuts the engine down (unInit) and frees the table.
    ~SoundManager() override;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // The platform side: SoundManager_Session.cpp.
    void init();
    void ActivateContext();
    void DeactivateContext();
    static void AudioCallback(void* manager, unsigned long state);
    void CheckForOtherAudioPlaying();
    // Creates the data of every preload row (no row is one).
    void allocBuffers();
    // Keeps a sound held whole (the click) decoded, with a ready instance,
    // until as many Release calls: its plays meanwhile make nothing, so the
    // first one inside a frame opens no file. A streamed sound reads its
    // file as it plays and is not held.
    void Hold(int id);
    void Release(int id);
    // Stops everything, frees instances, data and the source pool, closes
    // the context and the device; afterwards init may start afresh. Reaches
    // nothing of the application and records no replay command: the
    // destructor runs it at exit, when the application may be gone.
    void unInit();

    int playEx(int id, const engine::core::vector3d<engine::f32>* position, bool loop, float volume, int fadeInMs,
               float pitch, EndCallback onEnd) override;
    void PlayRandomBGM(float volume, bool loop) override;
    void SetPausedBGMId(int id) override { m_pausedBgmId = id; }
    int GetPausedBGMId() const { return m_pausedBgmId; }
    IReplayable* GetReplayPart() override { return this; }
    static engine::core::vector3d<engine::f32> convertVisual3DToSound3D(const engine::core::vector3d<engine::f32>& v);

    void stop(int id, int fadeMs) override;
    // The flag has no effect.
    void stopAllSounds(int fadeMs, bool) override;
    void StopAllSFX(const char* keep, int fadeMs) override;
    void stopSoundsExtentions(const char* pattern, int fadeMs) override;
    void StopPlayingWinLoseBGM(int except, int fadeMs) override;
    void Pause(int id);
    void Resume(int id);
    // "" or a negative id excepts nothing.
    void PauseAllSounds(const char* except);
    void ResumeAllSounds(int except);
    void PauseAllBGM(const char* except) override;
    void ResumeAllBGM(int except) override;

    bool IsSoundPlaying(int id, int instance) override;
    bool IsSoundExtPlaying(const char* pattern, int) override;
    int FindPlayingBGMId() override;

    // 0 to 1; below 0 gives 0, above 1 gives 1.
    void setMusicVolume(float volume);
    void setSfxVolume(float volume);
    float getMusicVolume() const { return m_musicVolume; }
    float getSfxVolume() const { return m_sfxVolume; }
    // The oldest instance of the sound only.
    void SetVolume(int id, float volume) override;

    // Recomputes the active count, reaps ready instances, records the
    // commands of rows that keep playing, and every 500 ms watches other
    // applications' audio.
    void update(double ms) override;

    void InitReplayable() override;
    int CalculateReplaySize() const override { return kReplayRecords * SReplayData::kSize; }
    void UpdateRecordReplay(BufferStream& out) const override;
    void UpdatePlaybackReplay(BufferStream& in) override;
    // Records a command for this frame while the replay records: at most
    // eight, one per command and row.
    void AddReplayCmd(SReplayData::EReplayAudioCmd command, int row, bool loop, float volume, int fadeMs);

    // What tests and the application read.
    bool HasFlag(EFlag flag) const { return (m_flags & flag) != 0; }
    bool AreSoundsPaused() const { return HasFlag(FLAG_ALL_PAUSED); }
    int GetSoundCount() const { return static_cast<int>(m_rows.size()); }
    int GetSoundId(int row) const { return m_rows[static_cast<size_t>(row)].id; }
    unsigned GetRowFlags(int row) const { return m_rows[static_cast<size_t>(row)].flags; }
    int GetInstanceLimit(int row) const { return m_rows[static_cast<size_t>(row)].limit; }
    int GetInstanceCount(int id) const;
    // The instance at a position of the sound's queue, or null.
    CSound* GetInstance(int id, int instance) const;
    int GetActiveInstanceCount() const { return m_activeCount; }
    int GetDeactivationCount() const { return m_deactivations; }
    // Milliseconds since the last check for other audio; set below 0 to put
    // the next check off.
    int GetOtherAudioTimer() const { return m_otherAudioTimer; }
    void SetOtherAudioTimer(int ms) { m_otherAudioTimer = ms; }
    const SReplayData& GetReplayRecord(int index) const { return m_replay[index]; }
    int GetReplayRecordCount() const { return m_replayCount; }

    static bool m_isSoundInitialized;
    static bool s_bAudioInterrupted;

private:
    struct Row
    {
        int id = -1;
        unsigned flags = 0;
        int limit = 1;
        std::unique_ptr<CSoundData> data;
        std::deque<std::unique_ptr<CSound>> instances; // oldest first
        bool recorded = false; // a replay command was recorded for it
        int holds = 0; // while above 0, ready instances and the data stay
    };

    void BuildSoundTable();
    int FindRow(int id) const;
    // The row of a file name ("" or null: none).
    int FindRowByName(const char* name) const;
    const char* NameOf(const Row& row) const;
    static bool IsMusic(const Row& row);
    bool IsFirstInstancePlaying(const Row& row) const;
    static void PauseInstances(Row& row);
    static void ResumePausedInstances(Row& row);
    static void StopInstances(Row& row, int fadeMs);
    bool InstancePlays(int id, int instance) const;
    bool IsJingle(const Row& row) const;
    bool IsReplayPlaying() const;
    bool IsReplayRecording() const;

    int _getReadySound(int row);
    CSoundData* _getSoundData(int row);
    std::unique_ptr<CSound> CreateInstance(int row);
    void ReleaseData(Row& row);
    void ReapRow(int row, int ms);
    // The shared part of replaying a play command.
    void ReplayPlay(int id, bool loop, int fadeMs);

    static bool OtherAudioPlays();
    void Activate(bool registerForUpdates);
    void SwitchOffHudMusicPlayer();
    void SwitchOnHudMusicPlayer();
    void CheckOtherAudioWithoutLibrary();
    void CheckMusicLibrary();
    void MusicVolumeSessionStep(float volume);
    void CloseContext();

    std::deque<int> m_bgmQueue;
    int m_activeCount = 0;
    int m_pausedBgmId = -1;
    std::vector<Row> m_rows;
    ALCcontext* m_context = nullptr;
    unsigned m_flags = 0;
    float m_musicVolume = kDefaultVolume;
    float m_sfxVolume = kDefaultVolume;
    int m_deactivations = 0;
    SReplayData m_replay[kReplayRecords];
    int m_replayCount = 0;
    int m_otherAudioTimer = 0;
};
