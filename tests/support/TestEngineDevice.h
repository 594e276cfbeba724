#pragma once
// An engine device without a window or GL context: the engine factory's
// file system, a recording video driver and the device's scene-file cache.

#include "CEngineDeviceStub.h"
#include "collada/CResFileManager.h"
#include "support/RecordingVideoDriver.h"

namespace testsupport {

class TestEngineDevice : public engine::CEngineDeviceStub
{
public:
    TestEngineDevice() : CEngineDeviceStub(engine::SEngineCreationParameters())
    {
        VideoDriver = new RecordingVideoDriver(FileSystem);
    }
    // Around another driver (a GL driver of a test context), with the
    // factory's scene manager; driver() is then not to be called.
    explicit TestEngineDevice(engine::video::IVideoDriver* driver)
        : CEngineDeviceStub(engine::SEngineCreationParameters())
    {
        driver->grab();
        VideoDriver = driver;
        createGUIAndScene();
    }

    // The GUI environment and the scene manager through the engine factory,
    // for tests of code that makes its scenes from the device's.
    void createScene() { createGUIAndScene(); }

    RecordingVideoDriver* driver() const { return static_cast<RecordingVideoDriver*>(VideoDriver); }
    engine::collada::CResFileManager* cache() const { return ResFileManager; }

    bool run() override { return true; }
    void yield() override { }
    void sleep(engine::u32, bool) override { }
    void setWindowCaption(const wchar_t*) override { }
    bool isWindowActive() const override { return true; }
    bool isWindowFocused() const override { return true; }
    bool isWindowMinimized() const override { return false; }
    bool isFullscreen() const override { return false; }
    engine::video::ECOLOR_FORMAT getColorFormat() const override { return engine::video::ECF_A8R8G8B8; }
    void closeDevice() override { }
    void setResizeAble(bool) override { }
};

} // namespace testsupport
