#pragma once
// The world's scene manager. Against the engine's it changes three things:
// the sky box is drawn after the solid objects (the depth test then skips
// the sky wherever something covers it), the registration counters are its
// own, and the managers it creates are of its class. The rest (loading,
// culling, parameters, the deletion queue, update) is the engine's.
//
// The counters are shared by every world scene manager: each drawAll, of
// whichever manager, publishes as "calls" and "culled" every registration
// and refusal made since the previous drawAll of any of them, then resets
// them. The engine manager's own counters are left alone.

#include "scene/CSceneManager.h"

class CCustomSceneManager : public engine::scene::CSceneManager
{
public:
    using CSceneManager::CSceneManager;

    // The engine's filing, counted in this class's counters.
    bool registerNodeForRendering(engine::scene::ISceneNode* node, const engine::video::SMaterial* material, void* data,
                                  engine::scene::E_SCENE_NODE_RENDER_PASS pass, const engine::core::vector3df* position,
                                  engine::s32 layer) override;
    // The engine's frame with the sky box between the solid and the shadow
    // passes. The active camera registers first (its view culls the walk);
    // when the walk reaches it, it registers alone there, so that its
    // subtree is filed once, by the walk.
    void drawAll(engine::scene::ISceneNode* root = nullptr) override;
    // A world manager over the same driver, file system, cursor control,
    // mesh cache and GUI environment; with cloneContent, a copy of this
    // manager's tree.
    engine::scene::ISceneManager* createNewSceneManager(bool cloneContent = false) override;

private:
    void registerFrame(engine::scene::ISceneNode* root);

    // Set while the active camera registers alone: registrations of other
    // nodes are then set aside, uncounted, for the walk.
    bool m_cameraAlone = false;

    static engine::s32 s_registrations;
    static engine::s32 s_refusals;
};
