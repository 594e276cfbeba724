/*
 * Makes the concrete managers and game states that Application works with, so that the choice of
 * class stays in one place. The Create methods return a new heap object on every call and keep no
 * pointer to it, so ownership passes to the caller and a second call gives a second object. The
 * world is the exception: it is reached and destroyed through WorldManager's static functions, and
 * no caller should delete it. Some methods need the results of others, which limits the order of
 * creation.
 */
#include "Core/ManagerFactory.h"

#include "Data/Descriptors/SkateInventoryConfiguration.h"
#include "Data/PyData/PyDataArrays.h"
#include "Data/PyData/PyDataConstants.h"
#include "DataReloader/DataReloaderManager.h"
#include "EventManager/EventManager.h"
#include "EventManager/EventRegister.h"
#include "Game/Cheats/CheatManager.h"
#include "Game/ControlHandlers/CControlManager.h"
#include "Game/Menus/VLRenderFX.h"
#include "Game/Replay/ReplayManager.h"
#include "Game/States/GS3DStuff.h"
#include "Game/States/GSSplash.h"
#include "Game/Trophy/Trophy.h"
#include "Game/World/VLReplayObserver.h"
#include "Game/World/VLServerConfigObserver.h"
#include "Game/World/WorldManager.h"
#include "IO/Accelerometer/AccelerometerIPhone.h"
#include "IO/FileSystem/FileSystemIPhone.h"
#include "IO/TouchScreen/TouchScreenIPhone.h"
#include "MediaPlayer/MediaPlayerIPhone.h"
#include "StateMachine/StateMachine.h"
#include "Text/StringMgr.h"

FileSystemIPhone* ManagerFactory::CreateFileSystem()
{
    return new FileSystemIPhone();
}

// Four edges, not a position and a size. All are floats, so swapped arguments would still compile.
TouchScreenIPhone* ManagerFactory::CreateTouchScreen(float left, float top, float right, float bottom)
{
    return new TouchScreenIPhone(left, top, right, bottom);
}

AccelerometerIPhone* ManagerFactory::CreateAccelerometer()
{
    return new AccelerometerIPhone();
}

// Application's run loop may be null, and it is handed on here unchecked.
MediaPlayerIPhone* ManagerFactory::CreateMoviePlayer(platform::RunLoop* loop)
{
    return new MediaPlayerIPhone(loop);
}

StringMgr* ManagerFactory::CreateStringMgr()
{
    return new StringMgr();
}

CControlManager* ManagerFactory::CreateControlManager()
{
    return new CControlManager();
}

EventManager* ManagerFactory::CreateEventManager()
{
    return new EventManager();
}

EventRegister* ManagerFactory::CreateEventRegister()
{
    return new EventRegister();
}

StateMachine* ManagerFactory::CreateStateMachine()
{
    return new StateMachine();
}

DataReloaderManager* ManagerFactory::CreateDataReloader()
{
    return new DataReloaderManager();
}

// Both parameters are references, so the file system and the data reloader must be created first.
PyDataConstants* ManagerFactory::CreatePyConstants(FileSystemBase& fileSystem, DataReloaderManager& reloader)
{
    return new PyDataConstants(fileSystem, reloader);
}

PyDataArrays* ManagerFactory::CreatePyArrays()
{
    return new PyDataArrays();
}

CheatManager* ManagerFactory::CreateCheatManager()
{
    return new CheatManager();
}

ReplayManager* ManagerFactory::CreateReplayManager()
{
    return new ReplayManager();
}

Trophy* ManagerFactory::CreateTrophy()
{
    return new Trophy();
}

SkateInventoryConfiguration* ManagerFactory::CreateInventory()
{
    return new SkateInventoryConfiguration();
}

VLServerConfigObserver* ManagerFactory::CreateServerConfigObserver()
{
    return new VLServerConfigObserver();
}

// Pass the result of CreateReplayManager; the pointer goes to the observer unchecked.
VLReplayObserver* ManagerFactory::CreateReplayObserver(ReplayManager* replayManager)
{
    return new VLReplayObserver(replayManager);
}

VLRenderFX* ManagerFactory::CreateMenuFX()
{
    return new VLRenderFX();
}

// Returned as StateBase, so another opening state can be chosen here without changing the caller.
StateBase* ManagerFactory::CreateFirstState()
{
    return new GSSplash();
}

StateBase* ManagerFactory::CreatePlayState()
{
    return new GS3DStuff();
}

IWorldManager* ManagerFactory::GetWorld()
{
    return WorldManager::GetInstance();
}

// Pointers obtained earlier from GetWorld must not be used after this call.
void ManagerFactory::DestroyWorld()
{
    WorldManager::DestroyInstance();
}
