#pragma once
// The animated objects' tests: a device without GL over a scratch working
// folder, whose recording driver is the application's, the script host's
// recording parts, models written with AnimatedModelWriter, and a clock
// for the scene's animation pass.

#include "Core/Application.h"
#include "packkit/AnimatedModelWriter.h"
#include "scene/ISceneNode.h"
#include "scene/ITimelineController.h"
#include "support/ColladaFixture.h"
#include "support/FakeScriptHost.h"

#include <string>

namespace worldobjects {

class WorldObjectsTest : public colladatest::ColladaFixture
{
protected:
    void SetUp() override { Application::s_videoDriver = device->getVideoDriver(); }
    void TearDown() override { Application::s_videoDriver = nullptr; }

    void write(const std::string& name, const packkit::AnimatedModelWriter& model)
    {
        ColladaFixture::write(name, model.bytes());
    }
    // The animation pass of the frame `ms` after the last one.
    void Animate(engine::scene::ISceneNode* node, int ms)
    {
        m_time += engine::u32(ms);
        node->OnAnimate(m_time);
    }

    engine::u32 m_time = 5000;
    FakeScriptHost m_host;
};

// A model whose first node "body" slides along x (x = the animation time)
// through clips "c0" to "c3", 1000 ms each.
inline packkit::AnimatedModelWriter FourClips()
{
    packkit::AnimatedModelWriter model;
    model.meshNode("body").clip("c0", 0, 1000).clip("c1", 1000, 2000).clip("c2", 2000, 3000).clip("c3", 3000, 4000);
    return model;
}

} // namespace worldobjects
