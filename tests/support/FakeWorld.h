#pragma once
// A world script object holding an optional skater, a scene root of its own
// and a settable fade, that counts its pauses, resumes and orientation
// changes.

#include "Game/Scripts/SkateScriptWrapper.h"
#include "Game/World/IWorldManager.h"
#include "scene/CEmptySceneNode.h"

class FakeWorld : public SkateScriptWrapper, public IWorldManager
{
public:
    FakeWorld() : m_sceneRoot(new engine::scene::CEmptySceneNode(-1)) { }
    ~FakeWorld() override
    {
        m_sceneRoot->removeAll();
        m_sceneRoot->drop();
    }
    FakeWorld(const FakeWorld&) = delete;
    FakeWorld& operator=(const FakeWorld&) = delete;

    Scriptable* GetScriptObject() override { return this; }
    ISkater* GetSkater() override { return m_skater; }
    engine::scene::ISceneNode* GetSceneRoot() override { return m_sceneRoot; }
    bool IsFading() const override { return m_fading; }
    void pause() override { ++m_pauses; }
    void resume() override { ++m_resumes; }
    void OnOrientationChanged() override { ++m_orientationChanges; }

    ISkater* m_skater = nullptr;
    engine::scene::ISceneNode* const m_sceneRoot;
    bool m_fading = false;
    int m_pauses = 0;
    int m_resumes = 0;
    int m_orientationChanges = 0;
};
