// SoundManager: its part of every replay frame, eight 6-byte audio
// commands, recorded from the calls of game code and replayed in order.
// Records name table rows, so a replay is valid only with the registry it
// was recorded with.
#include "IO/Audio/SoundManager.h"

#include "Core/Application.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/ResManager/FileManager.h"
#include "IO/Audio/CSound.h"
#include "IO/DataStream/BufferStream.h"

#include <algorithm>
#include <cstring>

// Writes each field byte by byte, low byte first, so the format does not depend on the machine's
// byte order or on struct padding. Row 5 with CMD_PLAY is 0x1005 and is stored as 0x05, 0x10.
void SoundManager::SReplayData::Write(uint8_t* bytes) const
{
    bytes[0] = static_cast<uint8_t>(fadeMs);
    bytes[1] = static_cast<uint8_t>(fadeMs >> 8);
    bytes[2] = static_cast<uint8_t>(rowAndCommand);
    bytes[3] = static_cast<uint8_t>(rowAndCommand >> 8);
    bytes[4] = volumeAndLoop;
    bytes[5] = reserved;
}

void SoundManager::SReplayData::Read(const uint8_t* bytes)
{
    fadeMs = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    rowAndCommand = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));
    volumeAndLoop = bytes[4];
    reserved = bytes[5];
}

void SoundManager::SReplayData::Execute(SoundManager& manager) const
{
    // With the player paused the refusals of playback do not apply and
    // nothing is recorded again.
    ReplayManager* replay = Application::GetInstance().m_replayManager;
    if (!replay)
        return;
    // Every path from here must reach the Resume at the end; an early return would leave the
    // replay player paused.
    replay->Pause();
    const int row = GetRow();
    // The 12-bit row can name up to 4095, beyond the end of the table, so it is checked before
    // GetSoundId indexes with it.
    if (row < manager.GetSoundCount() && replay->GetSpeed() > 0.0f) {
        const int id = manager.GetSoundId(row);
        switch (GetCommand()) {
        case CMD_PLAY:
            manager.ReplayPlay(id, GetLoop(), fadeMs);
            break;
        case CMD_PAUSE:
            manager.Pause(id);
            break;
        case CMD_PAUSE_ALL:
            manager.PauseAllSounds("");
            break;
        case CMD_RESUME:
            manager.Resume(id);
            break;
        case CMD_RESUME_ALL:
            manager.ResumeAllSounds(-1);
            break;
        case CMD_STOP:
            manager.stop(id, fadeMs);
            break;
        case CMD_STOP_ALL:
            manager.stopAllSounds(fadeMs, true);
            break;
        case CMD_KEEP_PLAYING: {
            const CSound* oldest = manager.GetInstance(id, 0);
            // The sound is started only if it has no instance or its oldest is ready, so a
            // repeated record does not restart one already under way.
            if (!oldest || oldest->GetStatus() == CSound::STATUS_READY)
                manager.ReplayPlay(id, GetLoop(), fadeMs);
            break;
        }
        default:
            break;
        }
    }
    replay->Resume();
}

void SoundManager::ReplayPlay(int id, bool loop, int fadeMs)
{
    // Soundtrack music starts only when none plays yet. The recorded volume
    // is not used.
    if (std::strstr(FileManager::_GetName(id), "BGM") && IsSoundExtPlaying("BGM", 0))
        return;
    // With 1.0 given here, playEx uses the current music or effects volume as the gain. A record
    // holds no position, pitch or callback, hence the fixed arguments.
    playEx(id, nullptr, loop, 1.0f, fadeMs, 1.0f, nullptr);
}

void SoundManager::InitReplayable()
{
    IReplayable::InitReplayable();
    m_participates = true;
}

void SoundManager::UpdateRecordReplay(BufferStream& out) const
{
    uint8_t bytes[kReplayRecords * SReplayData::kSize];
    // Unused slots are written too, which keeps the slice at the fixed size CalculateReplaySize
    // reports.
    for (int i = 0; i < kReplayRecords; ++i)
        m_replay[i].Write(bytes + i * SReplayData::kSize);
    out.Write(bytes, sizeof bytes);
}

void SoundManager::UpdatePlaybackReplay(BufferStream& in)
{
    // Zero bytes decode as CMD_NONE, so any part of the buffer that Read leaves unfilled does
    // nothing when executed.
    uint8_t bytes[kReplayRecords * SReplayData::kSize] = {};
    in.Read(bytes, sizeof bytes);
    for (int i = 0; i < kReplayRecords; ++i)
        m_replay[i].Read(bytes + i * SReplayData::kSize);
    for (const SReplayData& record : m_replay)
        record.Execute(*this);
}

void SoundManager::AddReplayCmd(SReplayData::EReplayAudioCmd command, int row, bool loop, float volume, int fadeMs)
{
    const ReplayManager* replay = Application::GetInstance().m_replayManager;
    if (!replay || row < 0 || static_cast<size_t>(row) >= m_rows.size())
        return;
    // Commands that Execute issues arrive in this state; they clear the row's mark and add no
    // record.
    if (replay->GetState() == ReplayManager::STATE_PAUSED) {
        m_rows[static_cast<size_t>(row)].recorded = false;
        return;
    }
    if (replay->GetState() != ReplayManager::STATE_RECORDING || m_replayCount >= kReplayRecords)
        return;
    const uint16_t rowAndCommand = static_cast<uint16_t>((row & 0xFFF) | (command << 12));
    const auto end = m_replay + m_replayCount;
    // The first record of a command and row wins; a later one in the same frame is dropped even if
    // its volume, loop or fade differs.
    if (std::any_of(m_replay, end, [rowAndCommand](const SReplayData& r) { return r.rowAndCommand == rowAndCommand; }))
        return;
    SReplayData& record = m_replay[m_replayCount++];
    record.fadeMs = static_cast<uint16_t>(fadeMs);
    record.rowAndCommand = rowAndCommand;
    // The clamp keeps bit 7 free for the loop flag: a volume of 0.8 gives 101, and 229 with the
    // loop bit.
    const int level = std::clamp(static_cast<int>(volume * 127.0f), 0, 127);
    record.volumeAndLoop = static_cast<uint8_t>(level | (loop ? 0x80 : 0));
    record.reserved = 0;
    m_rows[static_cast<size_t>(row)].recorded = true;
}
