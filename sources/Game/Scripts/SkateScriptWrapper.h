#pragma once
// Base of the game's script objects (the world, the virtual pad, the skater):
// adds the game-wide script functions that reach the world, the skater, the
// pad, the sounds and the music through the installed host.

#include "Game/Scripts/Scriptable.h"

class IScriptHost;
class ISkater;
class ISoundManager;
class IWorldManager;

class SkateScriptWrapper : public Scriptable
{
public:
    SkateScriptWrapper();

    void FunctionCall(const CallFunc& call, int local) override;
    int GetType() override;
    void Update(int ms) { Scriptable::Update(ms); }

    // The game services the functions use; none installed: they do nothing
    // and push empty answers.
    static void SetHost(IScriptHost* host) { s_host = host; }
    static IScriptHost* GetHost() { return s_host; }
    // The host's parts, which the world's objects reach this way too; null
    // without a host (or without the part).
    static ISoundManager* Sound();
    static IWorldManager* World();
    static ISkater* Skater();
    // The sound id of a sound name; -1 for none or an unknown name.
    static int SoundId(const char* name);

protected:
    engine::s32 m_firstSkateFunction;

private:
    static void PlayJingle(int id, bool loop, float gain, int fade, float pitch);

    void script_dummy_fn(const CallFunc& call);
    void script_GetControl(const CallFunc& call);
    void script_GetWorld(const CallFunc& call);
    void script_GetSkater(const CallFunc& call);
    void script_ResumeAllBGM(const CallFunc& call);
    void script_PauseAllBGM(const CallFunc& call);
    void script_PlaySound(const CallFunc& call);
    void script_PlayRandomBGM(const CallFunc& call);
    void script_IsSoundPlaying(const CallFunc& call);
    void script_IsSoundExtPlaying(const CallFunc& call);
    void script_StopAllSounds(const CallFunc& call);
    void script_StopSound(const CallFunc& call);
    void script_StopSoundsExtentions(const CallFunc& call);
    void script_SetVolume(const CallFunc& call);
    void script_IsGamePaused(const CallFunc& call);

    static const ScriptFunctionEntry<SkateScriptWrapper> s_functions[15];
    static IScriptHost* s_host;
};
