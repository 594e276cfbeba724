#include "Game/World/WorldManager.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "EngineDevice.h"
#include "Game/Camera/GenericCamera.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "collada/CColladaDatabase.h"
#include "scene/CEmptySceneNode.h"
#include "scene/ISceneManager.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

WorldManager* WorldManager::s_worldManager = nullptr;

WorldManager::CollisionMesh::CollisionMesh() = default;
WorldManager::CollisionMesh::~CollisionMesh() = default;

WorldManager* WorldManager::GetInstance()
{
    if (!s_worldManager) {
        engine::EngineDevice* device = Application::GetInstance().m_device;
        CreateInstance(device ? device->getSceneManager() : nullptr);
    }
    return s_worldManager;
}

WorldManager* WorldManager::CreateInstance(engine::scene::ISceneManager* deviceSceneManager)
{
    DestroyInstance();
    s_worldManager = new WorldManager(deviceSceneManager);
    return s_worldManager;
}

void WorldManager::DestroyInstance()
{
    delete s_worldManager;
    s_worldManager = nullptr;
}

WorldManager::WorldManager(engine::scene::ISceneManager* deviceSceneManager) : m_deviceSceneManager(deviceSceneManager)
{
    for (engine::core::aabbox3df& box : m_lowResBox)
        box = engine::core::aabbox3df(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
    InitSpawnTables();
}

WorldManager::~WorldManager()
{
    if (s_worldManager == this)
        s_worldManager = nullptr;
}

engine::scene::ISceneNode* WorldManager::GetSceneRoot()
{
    engine::scene::ISceneManager* scene = m_sceneManager ? m_sceneManager : m_deviceSceneManager;
    return scene ? scene->getRootSceneNode() : nullptr;
}

void WorldManager::OnOrientationChanged()
{
    if (m_activeCamera)
        m_activeCamera->OnOrientationChanged();
}

void WorldManager::Unload()
{
    ReleaseSceneNodeInformation();
    ReleaseCollisionWorld();
    m_currentArea = -1;
    m_loaded = false;
    m_loadStep = 0;
}

// Scenes -----------------------------------------------------------------------

engine::scene::ISceneNode* WorldManager::SafeConstructScene(const char* file)
{
    engine::scene::ISceneNode* scene =
        file && *file ? engine::collada::CColladaDatabase::constructScene(file) : nullptr;
    if (scene)
        return scene;
    if (file && *file)
        Logs::errorf("the scene \"%s\" cannot be built; an empty scene stands in", file);
    return new engine::scene::CEmptySceneNode(-1);
}

void WorldManager::ReleaseScene(engine::scene::ISceneNode*& scene)
{
    if (!scene)
        return;
    scene->remove();
    scene->removeBindedAnimators();
    scene->removeAnimators();
    scene->drop();
    scene = nullptr;
}
