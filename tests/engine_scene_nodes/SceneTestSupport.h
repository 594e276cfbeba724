#pragma once
// A scene manager and a camera to drive scene nodes in tests: the manager
// records registrations and hands out a recording driver.

#include "support/RecordingVideoDriver.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNodeAnimator.h"

#include <string>
#include <vector>

namespace scenetest {

using namespace engine;

// The engine's camera at position looking at target, its view built at
// once (x = view x up, y = x x view).
class TestCamera : public scene::CCameraSceneNode {
public:
    TestCamera(const core::vector3df& position, const core::vector3df& target,
               const core::vector3df& up = core::vector3df(0, 1, 0))
        : CCameraSceneNode(-1, position, target)
    {
        setUpVector(up);
        updateAbsolutePosition(false);
        OnRegisterSceneNode();
    }
};

// The engine's scene manager over a recording driver (a member, made before
// the manager), recording registrations instead of filing them.
struct RecordingDriverHolder {
    testsupport::RecordingVideoDriver driver;
};

class TestSceneManager : public RecordingDriverHolder, public scene::CSceneManager {
public:
    TestSceneManager() : CSceneManager(&driver, nullptr, nullptr) {}

    struct Registration {
        scene::ISceneNode* node;
        scene::E_SCENE_NODE_RENDER_PASS pass;
        void* data;
    };

    video::IVideoDriver* getVideoDriver() override { return withDriver ? &driver : nullptr; }
    scene::ICameraSceneNode* getActiveCamera() const override { return camera; }
    bool registerNodeForRendering(scene::ISceneNode* node, const video::SMaterial*, void* data,
                                  scene::E_SCENE_NODE_RENDER_PASS pass, const core::vector3df*, s32) override
    {
        registrations.push_back({node, pass, data});
        return true;
    }

    bool withDriver = true;
    scene::ICameraSceneNode* camera = nullptr;
    std::vector<Registration> registrations;
};

// Appends "<name>:<event>;" to a shared journal for every call it gets.
class JournalAnimator : public scene::ISceneNodeAnimator {
public:
    JournalAnimator(std::string& journal, const char* name) : m_journal(journal), m_name(name) {}
    ~JournalAnimator() override { m_journal += m_name + ":destroyed;"; }
    void animateNode(scene::ISceneNode*, u32) override { m_journal += m_name + ":animate;"; }
    void updateTime(u32) override { m_journal += m_name + ":time;"; }
    scene::ISceneNodeAnimator* createClone() override { return new JournalAnimator(m_journal, (m_name + "'").c_str()); }
    void onBind(scene::ISceneNode*) override { m_journal += m_name + ":bind;"; }
    void onUnbind(scene::ISceneNode*) override { m_journal += m_name + ":unbind;"; }

private:
    std::string& m_journal;
    std::string m_name;
};

} // namespace scenetest
