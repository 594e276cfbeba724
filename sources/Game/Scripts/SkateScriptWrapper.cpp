/*
 * Gives scripts access to the game's world, skater, pad, sounds and music. The constructor
 * registers a table of script names, and FunctionCall offers a call to that table before leaving
 * it to Scriptable. The handlers reach the game through one host pointer shared by all objects,
 * and fetch its parts anew on each call, so a missing host or part makes a handler do nothing or
 * push null or 0. Sound requests turn a name into an id first, and script_PlaySound then picks a
 * route by that name.
 */
#include "Game/Scripts/SkateScriptWrapper.h"

#include "Game/ResManager/FileManager.h"
#include "Game/Scripts/IScriptHost.h"
#include "Game/Skate/ISkater.h"
#include "Game/World/IWorldManager.h"
#include "IO/Audio/IMusicPlayer.h"
#include "IO/Audio/ISoundManager.h"

#include <cstring>

// Registration and dispatch both use this table, so a name and its handler must stay in the same
// row. The size is also fixed in the header, so a new row needs both counts raised.
const ScriptFunctionEntry<SkateScriptWrapper> SkateScriptWrapper::s_functions[15] = {
    { "SkateScriptWrapperdummy_fn", &SkateScriptWrapper::script_dummy_fn },
    { "GetControl", &SkateScriptWrapper::script_GetControl },
    { "GetWorld", &SkateScriptWrapper::script_GetWorld },
    { "GetSkater", &SkateScriptWrapper::script_GetSkater },
    { "ResumeAllBGM", &SkateScriptWrapper::script_ResumeAllBGM },
    { "PauseAllBGM", &SkateScriptWrapper::script_PauseAllBGM },
    { "PlaySound", &SkateScriptWrapper::script_PlaySound },
    { "PlayRandomBGM", &SkateScriptWrapper::script_PlayRandomBGM },
    { "IsSoundPlaying", &SkateScriptWrapper::script_IsSoundPlaying },
    { "IsSoundExtPlaying", &SkateScriptWrapper::script_IsSoundExtPlaying },
    { "StopAllSounds", &SkateScriptWrapper::script_StopAllSounds },
    { "StopSound", &SkateScriptWrapper::script_StopSound },
    { "StopSoundsExtentions", &SkateScriptWrapper::script_StopSoundsExtentions },
    { "SetVolume", &SkateScriptWrapper::script_SetVolume },
    { "IsGamePaused", &SkateScriptWrapper::script_IsGamePaused },
};

IScriptHost* SkateScriptWrapper::s_host = nullptr;

namespace {

// Script volumes run from 0 to 100, sound gains from 0 to 1. Divided in
// floating point: an integer division would silence every volume below 100.
float GainFromVolume(float volume)
{
    // The volume is made whole before the division, so 50.9 gives 0.5. Nothing is clamped here:
    // 150 gives 1.5.
    return static_cast<float>(TruncateToInt(volume)) / 100.0f;
}

// Compares whole names, case included, unlike the prefix tests in script_PlaySound: "win1_wav"
// matches, "win1_wav_b" does not.
bool IsJingle(const char* name)
{
    static const char* const kJingles[] = { "lose_wav", "win1_wav", "win2_wav", "win3_wav" };
    for (const char* jingle : kJingles) {
        if (std::strcmp(name, jingle) == 0)
            return true;
    }
    return false;
}

} // namespace

SkateScriptWrapper::SkateScriptWrapper()
{
    // The index kept here is what FunctionCall later hands to the dispatcher together with the
    // same table.
    m_firstSkateFunction = RegisterScriptFunctions(*this, s_functions);
}

void SkateScriptWrapper::FunctionCall(const CallFunc& call, int local)
{
    if (!DispatchScriptFunction(*this, s_functions, m_firstSkateFunction, call, local))
        Scriptable::FunctionCall(call, local);
}

int SkateScriptWrapper::GetType()
{
    return -1;
}

ISoundManager* SkateScriptWrapper::Sound()
{
    return s_host ? s_host->GetSoundManager() : nullptr;
}

IWorldManager* SkateScriptWrapper::World()
{
    return s_host ? s_host->GetWorld() : nullptr;
}

ISkater* SkateScriptWrapper::Skater()
{
    IWorldManager* world = World();
    return world ? world->GetSkater() : nullptr;
}

// A null name yields -1 without a lookup, so callers can pass on a missing script argument and
// test only the id.
int SkateScriptWrapper::SoundId(const char* name)
{
    return name ? FileManager::_GetId(name) : -1;
}

void SkateScriptWrapper::script_dummy_fn(const CallFunc&) { }

void SkateScriptWrapper::script_GetControl(const CallFunc&)
{
    // A null is pushed even without a host, so the calling script still finds a result on the
    // stack.
    PushPtr(s_host ? s_host->GetControlManager() : nullptr);
}

void SkateScriptWrapper::script_GetWorld(const CallFunc&)
{
    IWorldManager* world = World();
    PushPtr(world ? world->GetScriptObject() : nullptr);
}

void SkateScriptWrapper::script_GetSkater(const CallFunc&)
{
    ISkater* skater = Skater();
    PushPtr(skater ? skater->GetScriptObject() : nullptr);
}

void SkateScriptWrapper::script_ResumeAllBGM(const CallFunc&)
{
    if (ISoundManager* sound = Sound())
        sound->ResumeAllBGM(-1);
}

void SkateScriptWrapper::script_PauseAllBGM(const CallFunc&)
{
    if (ISoundManager* sound = Sound())
        sound->PauseAllBGM("");
}

// Needs a sound manager, since the pointer is used unchecked; script_PlaySound has already
// returned when there is none. The playing track's id is taken before PauseAllBGM runs, and is
// recorded only when one was found.
void SkateScriptWrapper::PlayJingle(int id, bool loop, float gain, int fade, float pitch)
{
    ISoundManager* sound = Sound();
    sound->StopPlayingWinLoseBGM(-1, 0);
    const int playing = sound->FindPlayingBGMId();
    if (playing != -1)
        sound->SetPausedBGMId(playing);
    sound->PauseAllBGM("");
    sound->playEx(id, nullptr, loop, gain, fade, pitch, nullptr);
}

void SkateScriptWrapper::script_PlaySound(const CallFunc& call)
{
    ISoundManager* sound = Sound();
    // A non-null sound manager implies a host, so the test order makes the s_host calls valid here
    // and below.
    if (!sound || s_host->IsInGameMenuShown() || s_host->IsDialogHudShown())
        return;
    const char* name = call.GetString("name", 0, nullptr);
    const int id = SoundId(name);
    // This also covers a missing name, because SoundId turns null into -1; the string comparisons
    // below rely on it.
    if (id == -1)
        return;
    IWorldManager* world = s_host->GetWorld();
    if (world && world->IsFading())
        sound->StopAllSFX("", 0);

    const bool loop = call.GetNumber("loop", 0.0f) != 0.0f;
    const float gain = GainFromVolume(call.GetNumber("volume", 100.0f));
    const int fade = TruncateToInt(call.GetNumber("fadein", 0.0f));
    const float pitch = call.GetNumber("pitch", 1.0f);
    // True only when the music library is available and the game's own music is not in use; it
    // then suppresses jingles below.
    const bool libraryMusic = s_host->IsMusicLibraryAvailable() && !s_host->IsGameMusicUsed();

    // Any name starting with "bgm" is treated as music. With game music off, the named track is
    // not played: the music player is started instead, or nothing happens if the library or player
    // is absent.
    if (std::strncmp(name, "bgm", 3) == 0) {
        IMusicPlayer* music = s_host->GetMusicPlayer();
        if (s_host->IsGameMusicUsed()) {
            sound->playEx(id, nullptr, loop, gain, fade, pitch, nullptr);
            if (music) {
                music->setMusicTrackIndex(name);
                music->SetPausedMark(false);
            }
        } else if (s_host->IsMusicLibraryAvailable() && music) {
            music->play(true);
        }
    } else if (std::strncmp(name, "skater_fall_wav", 15) == 0) {
        // The 15 characters compared are the full length of the literal, so longer names with this
        // start match too. The skater plays the fall sound itself, and the script's volume, loop,
        // fade and pitch are not used.
        if (ISkater* skater = Skater())
            skater->playFallSound();
    } else if (IsJingle(name)) {
        if (!libraryMusic)
            PlayJingle(id, loop, gain, fade, pitch);
    } else {
        sound->playEx(id, nullptr, loop, gain, fade, pitch, nullptr);
    }
}

void SkateScriptWrapper::script_PlayRandomBGM(const CallFunc& call)
{
    if (ISoundManager* sound = Sound())
        sound->PlayRandomBGM(GainFromVolume(call.GetNumber("volume", 100.0f)), false);
}

void SkateScriptWrapper::script_IsSoundPlaying(const CallFunc& call)
{
    ISoundManager* sound = Sound();
    // The lookup is skipped when there is no sound manager, and the answer is then 0.
    PushNumber(sound && sound->IsSoundPlaying(SoundId(call.GetString(0)), 0) ? 1.0f : 0.0f);
}

void SkateScriptWrapper::script_IsSoundExtPlaying(const CallFunc& call)
{
    ISoundManager* sound = Sound();
    const char* pattern = call.GetString(0);
    PushNumber(sound && pattern && sound->IsSoundExtPlaying(pattern, 0) ? 1.0f : 0.0f);
}

void SkateScriptWrapper::script_StopAllSounds(const CallFunc& call)
{
    if (ISoundManager* sound = Sound())
        sound->stopAllSounds(TruncateToInt(call.GetNumber("fadeout", 0.0f)), true);
}

void SkateScriptWrapper::script_StopSound(const CallFunc& call)
{
    ISoundManager* sound = Sound();
    const int id = SoundId(call.GetString("name", 0, nullptr));
    if (sound && id != -1)
        sound->stop(id, TruncateToInt(call.GetNumber("fadeout", 0.0f)));
}

void SkateScriptWrapper::script_StopSoundsExtentions(const CallFunc& call)
{
    ISoundManager* sound = Sound();
    const char* pattern = call.GetString("ext", 0, nullptr);
    if (sound && pattern)
        sound->stopSoundsExtentions(pattern, TruncateToInt(call.GetNumber("fadeout", 0.0f)));
}

void SkateScriptWrapper::script_SetVolume(const CallFunc& call)
{
    ISoundManager* sound = Sound();
    const int id = SoundId(call.GetString("name", 0, nullptr));
    // An unknown name is ignored. Without a "volume" argument the default of 100 sets a gain of
    // 1.0.
    if (sound && id != -1)
        sound->SetVolume(id, GainFromVolume(call.GetNumber("volume", 100.0f)));
}

void SkateScriptWrapper::script_IsGamePaused(const CallFunc&)
{
    ISkater* skater = Skater();
    // Without a host, world or skater the answer is 0, the same as for a game that is not paused.
    PushNumber(skater && skater->IsPaused() ? 1.0f : 0.0f);
}
