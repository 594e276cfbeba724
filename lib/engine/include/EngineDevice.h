#pragma once
// The one object through which the game reaches the engine: it owns the
// video driver, the file system, the scene manager, the GUI environment, the
// timer, the cursor control and the OS operator, and passes input events to
// them.

#include "IEventReceiver.h"
#include "IReferenceCounted.h"
#include "video/EColorFormat.h"

namespace engine {

class ILogger;
class IOSOperator;
class ITimer;
namespace gui {
class ICursorControl;
class IGUIEnvironment;
} // namespace gui
namespace io {
class IFileSystem;
}
namespace scene {
class ISceneManager;
}
namespace video {
class IVideoDriver;
class IVideoModeList;
} // namespace video

class EngineDevice : public virtual IReferenceCounted
{
public:
    // The first live device gives the process-buffer heap its size, and the
    // last one to go frees it.
    EngineDevice();
    ~EngineDevice() override;

    // Ticks the engine clock; false once the device is closed.
    virtual bool run() = 0;
    virtual void yield() = 0;
    virtual void sleep(u32 timeMs, bool pauseTimer = false) = 0;

    virtual video::IVideoDriver* getVideoDriver() = 0;
    virtual io::IFileSystem* getFileSystem() = 0;
    virtual gui::IGUIEnvironment* getGUIEnvironment() = 0;
    virtual scene::ISceneManager* getSceneManager() = 0;
    virtual gui::ICursorControl* getCursorControl() = 0;
    virtual ILogger* getLogger() = 0;
    virtual video::IVideoModeList* getVideoModeList() = 0;
    virtual IOSOperator* getOSOperator() = 0;
    virtual ITimer* getTimer() = 0;

    virtual void setWindowCaption(const wchar_t* text) = 0;
    virtual bool isWindowActive() const = 0;
    virtual bool isWindowFocused() const = 0;
    virtual bool isWindowMinimized() const = 0;
    virtual bool isFullscreen() const = 0;
    virtual video::ECOLOR_FORMAT getColorFormat() const = 0;
    virtual void closeDevice() = 0;
    virtual const c8* getVersion() const = 0;

    virtual void setEventReceiver(IEventReceiver* receiver) = 0;
    virtual IEventReceiver* getEventReceiver() = 0;
    // The user's receiver first, then the GUI, then the scene.
    virtual bool postEventFromUser(const SEvent& event) = 0;
    // A scene manager that takes input instead of the main one (grabbed;
    // null gives input back to the main one).
    virtual void setInputReceivingSceneManager(scene::ISceneManager* sceneManager) = 0;
    virtual void setResizeAble(bool resize = false) = 0;
    virtual void setScreenCapture(bool capture) { (void)capture; }

    static s32 getLiveDeviceCount() { return s_liveDevices; }

private:
    static s32 s_liveDevices;
};

} // namespace engine
