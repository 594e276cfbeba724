#include "Game/World/WorldManager.h"

#include "Core/Application.h"
#include "EngineDevice.h"
#include "scene/ISceneManager.h"

WorldManager* WorldManager::s_instance = nullptr;

WorldManager* WorldManager::GetInstance()
{
    if (!s_instance)
        s_instance = new WorldManager();
    return s_instance;
}

void WorldManager::DestroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

engine::scene::ISceneNode* WorldManager::GetSceneRoot()
{
    engine::EngineDevice* device = Application::GetInstance().m_device;
    engine::scene::ISceneManager* scene = device ? device->getSceneManager() : nullptr;
    return scene ? scene->getRootSceneNode() : nullptr;
}
