/*
 * Creates, replaces and destroys the single world manager and gives access to its scene root,
 * collision world, camera and shadow. The constructor registers the script functions and makes the
 * object the skater's world; the destructor unloads a level still held and undoes the skater link.
 * Scenes are built and released through a pair of helpers that cope with missing files and null
 * pointers.
 */
#include "Game/World/WorldManager.h"

#include "Core/Application.h"
#include "Core/Logs.h"
#include "EngineDevice.h"
#include "Game/Camera/GenericCamera.h"
#include "Game/Skate/Skater.h"
#include "Game/World/SimpleAnimatedWorldObject.h"
#include "RenderingEffects/Shadow.h"
#include "collada/CColladaDatabase.h"
#include "scene/CEmptySceneNode.h"
#include "scene/ISceneManager.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

WorldManager* WorldManager::s_worldManager = nullptr;

WorldManager::CollisionMesh::CollisionMesh() = default;
WorldManager::CollisionMesh::~CollisionMesh() = default;

WorldManager* WorldManager::GetInstance()
{
    if (!s_worldManager) {
        // Without a device the manager is still made, with a null scene manager, and GetSceneRoot
        // gives null until m_sceneManager is set.
        engine::EngineDevice* device = Application::GetInstance().m_device;
        CreateInstance(device ? device->getSceneManager() : nullptr);
    }
    return s_worldManager;
}

WorldManager* WorldManager::CreateInstance(engine::scene::ISceneManager* deviceSceneManager)
{
    // The old manager goes first, so its destructor clears its own links before the new
    // constructor sets them. s_worldManager is assigned only when that constructor has returned,
    // so a GetInstance call from inside it would start another manager.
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
    m_firstScriptFunction = RegisterScriptFunctions(*this, s_functions);
    InitSpawnTables();
    Skater::SetWorld(this);
}

WorldManager::~WorldManager()
{
    // Unloading comes before the links are cleared, so code it runs can still reach this manager
    // through them.
    if (HoldsLevel())
        Unload();
    // Both links are cleared only when they point at this object, so those of another manager
    // survive.
    if (s_worldManager == this)
        s_worldManager = nullptr;
    if (Skater::GetWorld() == this)
        Skater::SetWorld(nullptr);
}

engine::scene::ISceneNode* WorldManager::GetSceneRoot()
{
    // The manager's own scene manager, when set, takes precedence over the device's.
    engine::scene::ISceneManager* scene = m_sceneManager ? m_sceneManager : m_deviceSceneManager;
    return scene ? scene->getRootSceneNode() : nullptr;
}

void WorldManager::OnOrientationChanged()
{
    if (m_activeCamera)
        m_activeCamera->OnOrientationChanged();
}

btCollisionWorld* WorldManager::GetCollisionWorld()
{
    return m_collisionWorld;
}

bool WorldManager::KeepsSkaterState() const
{
    // The zone must both carry doNotStop and warp; outside any zone the answer is false.
    const ZoneInformation* zone = m_skaterZone;
    return zone && zone->doNotStop && zone->Warps();
}

void WorldManager::SetShadowVisible(bool visible)
{
    if (m_shadow)
        m_shadow->SetVisible(visible);
}

// Scenes -----------------------------------------------------------------------

engine::scene::ISceneNode* WorldManager::SafeConstructScene(const char* file)
{
    // The result is never null, so callers can use the scene without a check. A null or empty name
    // gives the empty node silently, while a name that fails to build is logged first.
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
    // The reference dropped last keeps the node alive while it is detached and loses its
    // animators. The caller's own pointer is then set to null, so a second call returns at once.
    scene->remove();
    scene->removeBindedAnimators();
    scene->removeAnimators();
    scene->drop();
    scene = nullptr;
}
