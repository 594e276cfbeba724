#pragma once
// The scene-node tests' doubles: the shared test manager and camera, and an
// animator that keeps a journal.

#include "scene/ISceneNodeAnimator.h"
#include "support/TestCamera.h"
#include "support/TestSceneManager.h"

#include <string>
#include <vector>

namespace scenetest {

using namespace engine;

using testsupport::TestCamera;
using testsupport::TestSceneManager;

// Appends "<name>:<event>;" to a shared journal for every call it gets.
class JournalAnimator : public scene::ISceneNodeAnimator
{
public:
    JournalAnimator(std::string& journal, const char* name) : m_journal(journal), m_name(name) { }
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
