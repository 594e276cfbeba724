#include "Game/World/WorldManager.h"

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
