#pragma once
// Makes the objects the application owns, and reaches the world. The
// application asks for each in its start-up order; tests replace single
// objects with recording ones.

class AccelerometerIPhone;
class CControlManager;
class CheatManager;
class DataReloaderManager;
class EventManager;
class EventRegister;
class FileSystemBase;
class FileSystemIPhone;
class IWorldManager;
class MediaPlayerIPhone;
class PyDataArrays;
class PyDataConstants;
class ReplayManager;
class SkateInventoryConfiguration;
class StateBase;
class StateMachine;
class StringMgr;
class TouchScreenIPhone;
class Trophy;
class VLRenderFX;
class VLReplayObserver;
class VLServerConfigObserver;

namespace platform {
class RunLoop;
}

class ManagerFactory
{
public:
    virtual ~ManagerFactory() = default;

    virtual FileSystemIPhone* CreateFileSystem();
    virtual TouchScreenIPhone* CreateTouchScreen(float left, float top, float right, float bottom);
    virtual AccelerometerIPhone* CreateAccelerometer();
    // Movies play on the run loop; without one the facade plays none.
    virtual MediaPlayerIPhone* CreateMoviePlayer(platform::RunLoop* loop);
    virtual StringMgr* CreateStringMgr();
    virtual CControlManager* CreateControlManager();
    virtual EventManager* CreateEventManager();
    virtual EventRegister* CreateEventRegister();
    virtual StateMachine* CreateStateMachine();
    virtual DataReloaderManager* CreateDataReloader();
    virtual PyDataConstants* CreatePyConstants(FileSystemBase& fileSystem, DataReloaderManager& reloader);
    virtual PyDataArrays* CreatePyArrays();
    virtual CheatManager* CreateCheatManager();
    virtual ReplayManager* CreateReplayManager();
    virtual Trophy* CreateTrophy();
    virtual SkateInventoryConfiguration* CreateInventory();
    virtual VLServerConfigObserver* CreateServerConfigObserver();
    // Sends the replay file of `replayManager`.
    virtual VLReplayObserver* CreateReplayObserver(ReplayManager* replayManager);
    virtual VLRenderFX* CreateMenuFX();
    // The state the game starts in.
    virtual StateBase* CreateFirstState();
    // The state a started game runs in.
    virtual StateBase* CreatePlayState();

    // The world singleton, created on first use.
    virtual IWorldManager* GetWorld();
    virtual void DestroyWorld();
};
