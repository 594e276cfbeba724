#pragma once
// The level tests: a device without GL over a scratch working folder, the
// world manager made over its scene manager with a collision world, a
// skater stand-in with a node of its own, and level scenes written with
// packkit's WorldSceneWriter.

#include "Core/Application.h"
#include "Game/World/World.h"
#include "Game/World/WorldManager.h"
#include "packkit/WorldSceneWriter.h"
#include "scene/CEmptySceneNode.h"
#include "support/ColladaFixture.h"
#include "support/FakeScriptHost.h"
#include "support/TestSceneManager.h"

#include <string>

namespace worldlevel {

using Scene = packkit::WorldSceneWriter;

class WorldLevelTest : public colladatest::ColladaFixture
{
protected:
    void SetUp() override
    {
        Application::s_videoDriver = device->getVideoDriver();
        world = WorldManager::CreateInstance(&deviceScene);
        world->m_skater = &skater;
        skater.m_node = skaterNode;
    }
    void TearDown() override
    {
        world->Unload();
        world->m_skater = nullptr;
        WorldManager::DestroyInstance();
        skaterNode->drop();
        World::GetInstance().m_gameMode = World::MODE_CAREER;
        Application::s_videoDriver = nullptr;
    }

    // The scene as the world builds it from a file; one reference for the caller.
    engine::scene::ISceneNode* Build(const Scene& scene, const std::string& file = "level.bdae")
    {
        write(file, scene.bytes());
        engine::scene::ISceneNode* root = WorldManager::SafeConstructScene(file.c_str());
        root->updateAbsolutePosition(true);
        return root;
    }
    void PlaceSkater(float x, float y, float z)
    {
        skaterNode->setPosition(engine::core::vector3df(x, y, z));
        skaterNode->updateAbsolutePosition(false);
    }

    // The device's scene manager, as the world is given it.
    testsupport::TestSceneManager deviceScene;
    FakeScriptHost host;
    FakeSkater& skater = host.m_skater;
    engine::scene::ISceneNode* skaterNode = new engine::scene::CEmptySceneNode(-1);
    WorldManager* world = nullptr;
};

} // namespace worldlevel
