#pragma once
// A world script object holding an optional skater, a scene root of its own,
// a settable fade and input-ready flag, that counts its pauses, resumes and
// orientation changes and logs the fades, camera animations and NPC-effect
// clips it is asked for.

#include "Game/Scripts/SkateScriptWrapper.h"
#include "Game/World/IWorldManager.h"
#include "scene/CEmptySceneNode.h"

#include <cstdio>
#include <string>
#include <vector>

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
    bool AllowsInput() const override { return m_inputReady; }
    void FadeOut(float ms, int colour, bool drawnInPlay) override
    {
        char line[64];
        std::snprintf(line, sizeof line, "fade %g 0x%06X %d", double(ms), unsigned(colour), int(drawnInPlay));
        m_fades.push_back(line);
    }
    void SetCameraAnim(const char* name) override { m_calls.push_back(std::string("camera anim ") + name); }
    void SetNpcEffectAnim(const char* clip, bool loop, int blendMs, float speed) override
    {
        char line[96];
        std::snprintf(line, sizeof line, "npc %s %s %d %g", clip, loop ? "loop" : "once", blendMs, double(speed));
        m_calls.push_back(line);
    }
    void pause() override { ++m_pauses; }
    void resume() override { ++m_resumes; }
    void OnOrientationChanged() override { ++m_orientationChanges; }

    ISkater* m_skater = nullptr;
    engine::scene::ISceneNode* const m_sceneRoot;
    bool m_fading = false;
    bool m_inputReady = true;
    // "fade <ms> 0x<colour> <drawn in play>" for each FadeOut.
    std::vector<std::string> m_fades;
    // "camera anim <name>" and "npc <clip> once|loop <blend ms> <speed>".
    std::vector<std::string> m_calls;
    int m_pauses = 0;
    int m_resumes = 0;
    int m_orientationChanges = 0;
};
