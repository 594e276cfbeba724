#pragma once
// A scene manager and a camera small enough to drive scene nodes in tests:
// the manager records registrations and hands out a recording driver.

#include "support/RecordingVideoDriver.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNodeAnimator.h"

#include <string>
#include <vector>

namespace scenetest {

using namespace engine;

// A camera at position looking at target, with the view axes the engine's
// camera builds (x = view x up, y = x x view).
class TestCamera : public scene::ICameraSceneNode {
public:
    TestCamera(const core::vector3df& position, const core::vector3df& target,
               const core::vector3df& up = core::vector3df(0, 1, 0))
        : ICameraSceneNode(-1, position), m_target(target), m_up(up)
    {
        core::vector3df z = (target - position).normalize();
        core::vector3df x = z.crossProduct(up).normalize();
        core::vector3df y = x.crossProduct(z);
        const f32 m[16] = {x.X, y.X, z.X, 0, x.Y, y.Y, z.Y, 0, x.Z, y.Z, z.Z, 0,
                           -x.dotProduct(position), -y.dotProduct(position), -z.dotProduct(position), 1};
        m_view.setM(m);
    }
    void render(void*) override {}
    const core::aabbox3df& getBoundingBox() const override { return m_box; }
    const core::matrix4& getViewMatrix() const override { return m_view; }
    const core::vector3df& getTarget() const override { return m_target; }
    const core::vector3df& getUpVector() const override { return m_up; }

private:
    core::vector3df m_target;
    core::vector3df m_up;
    core::matrix4 m_view;
    core::aabbox3df m_box;
};

class TestSceneManager : public scene::ISceneManager {
public:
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

    testsupport::RecordingVideoDriver driver;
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
