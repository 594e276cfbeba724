#pragma once
// The device's platform-independent part: creation of the managers through
// the engine factory, event posting and teardown.

#include "EngineDevice.h"
#include "SEngineCreationParameters.h"

namespace engine {
namespace collada {
class CResFileManager;
}

class CEngineDeviceStub : public EngineDevice
{
public:
    explicit CEngineDeviceStub(const SEngineCreationParameters& params);
    ~CEngineDeviceStub() override;

    video::IVideoDriver* getVideoDriver() override { return VideoDriver; }
    io::IFileSystem* getFileSystem() override { return FileSystem; }
    gui::IGUIEnvironment* getGUIEnvironment() override { return GUIEnvironment; }
    scene::ISceneManager* getSceneManager() override { return SceneManager; }
    gui::ICursorControl* getCursorControl() override { return CursorControl; }
    ILogger* getLogger() override { return Logger; }
    video::IVideoModeList* getVideoModeList() override { return nullptr; }
    IOSOperator* getOSOperator() override { return Operator; }
    ITimer* getTimer() override { return Timer; }
    const c8* getVersion() const override { return ENGINE_SDK_VERSION; }

    void setEventReceiver(IEventReceiver* receiver) override;
    IEventReceiver* getEventReceiver() override { return UserReceiver; }
    bool postEventFromUser(const SEvent& event) override;
    void setInputReceivingSceneManager(scene::ISceneManager* sceneManager) override;

    const SEngineCreationParameters& getCreationParameters() const { return CreationParams; }

protected:
    // The GUI environment and the scene manager through the engine factory,
    // then the user's receiver; called by the platform device once its
    // driver exists (or failed).
    void createGUIAndScene();

    video::IVideoDriver* VideoDriver = nullptr;
    gui::IGUIEnvironment* GUIEnvironment = nullptr;
    scene::ISceneManager* SceneManager = nullptr;
    ITimer* Timer = nullptr;
    gui::ICursorControl* CursorControl = nullptr;
    IEventReceiver* UserReceiver = nullptr;
    ILogger* Logger = nullptr;
    IOSOperator* Operator = nullptr;
    io::IFileSystem* FileSystem = nullptr;
    collada::CResFileManager* ResFileManager = nullptr;
    scene::ISceneManager* InputReceivingSceneManager = nullptr;
    SEngineCreationParameters CreationParams;

private:
    void adoptInstalledLogger();
    void checkVersion(const c8* callerVersion) const;
};

} // namespace engine
