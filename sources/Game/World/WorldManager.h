#pragma once
// The in-game world singleton, a script object. It exists from its first
// use to the application's end; the level, its skater and its rendering come
// with the world itself. Until then it holds no skater and never fades.

#include "Game/Scripts/SkateScriptWrapper.h"
#include "Game/World/IWorldManager.h"

class WorldManager : public SkateScriptWrapper, public IWorldManager
{
public:
    // Creates the world on first use; never null.
    static WorldManager* GetInstance();
    // Deletes the world when it exists.
    static void DestroyInstance();

    Scriptable* GetScriptObject() override { return this; }
    ISkater* GetSkater() override { return nullptr; }
    // No scene of its own yet: the device's.
    engine::scene::ISceneNode* GetSceneRoot() override;
    bool IsFading() const override { return false; }
    // Stops and restarts the HUD's trick timer with the application.
    void pause() override { m_paused = true; }
    void resume() override { m_paused = false; }
    // No camera yet: the cameras come with the level.
    void OnOrientationChanged() override { }

    bool IsPaused() const { return m_paused; }

private:
    WorldManager() = default;

    bool m_paused = false;

    static WorldManager* s_instance;
};
