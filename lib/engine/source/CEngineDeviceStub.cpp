/*
 * Holds what the devices share: creating and releasing the managers, and routing input events.
 * Construction has two stages, because the GUI and scene need a driver, cursor and operator that
 * the derived constructor supplies before it calls createGUIAndScene(). Events go to the user's
 * receiver, then the GUI, then one scene manager, until one of them handles the event. The
 * destructor gives back the device's references.
 */
#include "CEngineDeviceStub.h"

#include "CEngineFactory.h"
#include "CTimer.h"
#include "ILogger.h"
#include "collada/CResFileManager.h"
#include "core/string.h"
#include "gui/ICursorControl.h"
#include "gui/IGUIEnvironment.h"
#include "io/IFileSystem.h"
#include "os/Printer.h"
#include "os/Timer.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

#include <cstring>

namespace engine {

namespace {

// Gives up the device's own reference only; an object that others have grabbed lives on. Null is
// accepted.
template <class T>
void dropAndClear(T*& object)
{
    if (object)
        object->drop();
    object = nullptr;
}

} // namespace

CEngineDeviceStub::CEngineDeviceStub(const SEngineCreationParameters& params) : CreationParams(params)
{
    CreationParams.SDKVersionDate = ENGINE_SDK_VERSION;
    UserReceiver = params.EventReceiver;
    // The scene-file cache comes first and goes last: whatever the other
    // managers built from scene files is gone before it.
    ResFileManager = new collada::CResFileManager(this);
    Timer = new CTimer;
    os::Timer::initTimer();
    adoptInstalledLogger();
    FileSystem = CEngineFactory::getInstance()->createFileSystem();
    os::Printer::log((core::stringc("Engine version ") + ENGINE_SDK_VERSION).c_str(), ELL_INFORMATION);
    // Takes the caller's version from params, since the copy in CreationParams already holds the
    // library's own.
    checkVersion(params.SDKVersionDate);
}

CEngineDeviceStub::~CEngineDeviceStub()
{
    dropAndClear(FileSystem);
    dropAndClear(GUIEnvironment);
    dropAndClear(VideoDriver);
    dropAndClear(SceneManager);
    dropAndClear(InputReceivingSceneManager);
    dropAndClear(CursorControl);
    dropAndClear(Operator);
    dropAndClear(Timer);
    dropAndClear(ResFileManager);
    if (Logger) {
        // Compared before the drop, while the logger surely exists. The global pointer is cleared
        // only if that drop released the last reference, so a logger held elsewhere stays
        // installed.
        const bool installed = os::Printer::Logger == Logger;
        if (Logger->drop() && installed)
            os::Printer::Logger = nullptr;
        Logger = nullptr;
    }
}

void CEngineDeviceStub::adoptInstalledLogger()
{
    // The device never makes a logger: with none installed the engine stays
    // silent, as the game wants.
    Logger = os::Printer::Logger;
    // This reference is the one the destructor drops.
    if (Logger)
        Logger->grab();
}

void CEngineDeviceStub::checkVersion(const c8* callerVersion) const
{
    // A null version counts as a mismatch. The result is only a warning, and construction
    // continues.
    if (callerVersion && std::strcmp(callerVersion, ENGINE_SDK_VERSION) == 0)
        return;
    core::stringc warning("Warning: The library version of the engine (");
    warning += ENGINE_SDK_VERSION;
    warning += ") does not match the version the application was compiled with (";
    warning += callerVersion ? callerVersion : "";
    warning += "). This may cause problems.";
    os::Printer::log(warning.c_str(), ELL_WARNING);
}

void CEngineDeviceStub::createGUIAndScene()
{
    CEngineFactory* factory = CEngineFactory::getInstance();
    GUIEnvironment = factory->createGUIEnvironment(FileSystem, VideoDriver, Operator);
    SceneManager = factory->createSceneManager(VideoDriver, FileSystem, CursorControl, GUIEnvironment);
    // Passes on the receiver stored by the constructor, when there was no GUI environment to tell.
    setEventReceiver(UserReceiver);
}

// The receiver is not reference counted here, so it must outlive its use by the device.
void CEngineDeviceStub::setEventReceiver(IEventReceiver* receiver)
{
    UserReceiver = receiver;
    if (GUIEnvironment)
        GUIEnvironment->setUserEventReceiver(receiver);
}

bool CEngineDeviceStub::postEventFromUser(const SEvent& event)
{
    if (UserReceiver && UserReceiver->OnEvent(event))
        return true;
    if (GUIEnvironment && GUIEnvironment->postEventFromUser(event))
        return true;
    // A separate input scene manager replaces the device's own for events; the two are not tried
    // in turn.
    scene::ISceneManager* input = InputReceivingSceneManager ? InputReceivingSceneManager : SceneManager;
    return input && input->postEventFromUser(event);
}

// Grabbing before dropping keeps the manager alive when the current one is passed again. Null
// sends events back to the device's own scene manager.
void CEngineDeviceStub::setInputReceivingSceneManager(scene::ISceneManager* sceneManager)
{
    if (sceneManager)
        sceneManager->grab();
    if (InputReceivingSceneManager)
        InputReceivingSceneManager->drop();
    InputReceivingSceneManager = sceneManager;
}

} // namespace engine
