/*
 * Writes each sound call as one line in m_calls through Record() and plays nothing. The queries
 * answer from m_playing, m_playingPattern and m_playingBgm, which playEx() and the stop calls
 * leave alone: a test that wants a sound to count as playing, or as stopped, has to change those
 * fields itself.
 */
#include "support/RecordingSoundManager.h"

#include <cstdarg>
#include <cstdio>

// Formats like printf. A line longer than 255 characters is cut to fit the buffer.
void RecordingSoundManager::Record(const char* format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    m_calls.emplace_back(line);
}

int RecordingSoundManager::playEx(int id, const engine::core::vector3d<engine::f32>* position, bool loop, float gain,
                                  int fadeInMs, float pitch, EndCallback callback)
{
    // Optional parts appear only when given, as in "playEx 3 placed loop=1 gain=1 fade=200 pitch=1
    // callback". The callback itself is never called.
    Record("playEx %d%s loop=%d gain=%g fade=%d pitch=%g%s", id, position ? " placed" : "", loop ? 1 : 0, gain,
           fadeInMs, pitch, callback ? " callback" : "");
    return 0;
}

void RecordingSoundManager::stop(int id, int fadeMs)
{
    Record("stop %d %d", id, fadeMs);
}
void RecordingSoundManager::stopAllSounds(int fadeMs, bool)
{
    Record("stopAllSounds %d", fadeMs);
}

void RecordingSoundManager::stopSoundsExtentions(const char* pattern, int fadeMs)
{
    Record("stopSoundsExtentions %s %d", pattern, fadeMs);
}

void RecordingSoundManager::StopAllSFX(const char* keep, int fadeMs)
{
    Record("StopAllSFX '%s' %d", keep, fadeMs);
}

bool RecordingSoundManager::IsSoundPlaying(int id, int)
{
    Record("IsSoundPlaying %d", id);
    return m_playing.count(id) > 0;
}

bool RecordingSoundManager::IsSoundExtPlaying(const char* pattern, int)
{
    Record("IsSoundExtPlaying %s", pattern);
    // The pattern is compared as plain text, without wildcards. While m_playingPattern is empty
    // nothing matches, not even an empty pattern.
    return !m_playingPattern.empty() && m_playingPattern == pattern;
}

void RecordingSoundManager::SetVolume(int id, float gain)
{
    Record("SetVolume %d %g", id, gain);
}
void RecordingSoundManager::ResumeAllBGM(int except)
{
    Record("ResumeAllBGM %d", except);
}
void RecordingSoundManager::PauseAllBGM(const char* keep)
{
    Record("PauseAllBGM '%s'", keep);
}
void RecordingSoundManager::PlayRandomBGM(float gain, bool)
{
    Record("PlayRandomBGM %g", gain);
}

void RecordingSoundManager::StopPlayingWinLoseBGM(int except, int fadeMs)
{
    Record("StopPlayingWinLoseBGM %d %d", except, fadeMs);
}

int RecordingSoundManager::FindPlayingBGMId()
{
    Record("FindPlayingBGMId");
    return m_playingBgm;
}

void RecordingSoundManager::SetPausedBGMId(int id)
{
    Record("SetPausedBGMId %d", id);
}
