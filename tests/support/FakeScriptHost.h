/*
 * Gives script functions a host whose getters hand out its own public parts and flags, which a
 * test sets beforehand and inspects afterwards.
 */
#pragma once
// The game as the script functions see it, made of recording parts; installs
// itself as the script host for its lifetime.

#include "Game/Scripts/IScriptHost.h"
#include "Game/Scripts/SkateScriptWrapper.h"
#include "support/FakeSkater.h"
#include "support/FakeWorld.h"
#include "support/RecordingMusicPlayer.h"
#include "support/RecordingSoundManager.h"

class FakeScriptHost : public IScriptHost
{
public:
    FakeScriptHost()
    {
        // The world and the test share this one skater, so what scripts do to it through the world
        // shows in m_skater.
        m_world.m_skater = &m_skater;
        SkateScriptWrapper::SetHost(this);
    }
    // Sets the host to null and does not restore an earlier one, so two hosts should not overlap
    // in lifetime.
    ~FakeScriptHost() override { SkateScriptWrapper::SetHost(nullptr); }

    Scriptable* GetControlManager() override { return &m_control; }
    IWorldManager* GetWorld() override { return &m_world; }
    ISoundManager* GetSoundManager() override { return &m_sound; }
    IMusicPlayer* GetMusicPlayer() override { return &m_music; }
    bool IsInGameMenuShown() const override { return m_inGameMenuShown; }
    bool IsDialogHudShown() const override { return m_dialogHudShown; }
    bool IsGameMusicUsed() const override { return m_gameMusicUsed; }
    bool IsMusicLibraryAvailable() const override { return m_musicLibraryAvailable; }

    RecordingSoundManager m_sound;
    RecordingMusicPlayer m_music;
    FakeSkater m_skater;
    FakeWorld m_world;
    // Separate from the skater's own script object.
    SkateScriptWrapper m_control;
    bool m_inGameMenuShown = false;
    bool m_dialogHudShown = false;
    bool m_gameMusicUsed = true;
    bool m_musicLibraryAvailable = false;
};
