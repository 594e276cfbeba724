#pragma once
// The device of the phone build: a passive touch cursor, a driver chosen by
// type, and an image presenter that leaves presenting to the main view.

#include "CEngineDeviceStub.h"
#include "gui/ICursorControl.h"
#include "video/IImagePresenter.h"

namespace engine {
namespace io {
class IFileSystem;
}

class CEngineDeviceIPhoneOS : public CEngineDeviceStub, public video::IImagePresenter
{
public:
    // Makes the OpenGL ES 1.1 driver; null when it cannot initialise.
    using GLDriverCreator = video::IVideoDriver* (*)(const SEngineCreationParameters& params,
                                                     io::IFileSystem* fileSystem, CEngineDeviceIPhoneOS* device);

    // The OpenGL ES 1.1 driver unless replaced (tests put fakes here); null
    // makes driver type 9 fail.
    static void setGLDriverCreator(GLDriverCreator creator) { s_glDriverCreator = creator; }

    explicit CEngineDeviceIPhoneOS(const SEngineCreationParameters& params);

    bool run() override;
    void yield() override;
    void sleep(u32 timeMs, bool pauseTimer = false) override;
    void setWindowCaption(const wchar_t*) override { }
    bool isWindowActive() const override { return true; }
    bool isWindowFocused() const override { return true; }
    bool isWindowMinimized() const override { return false; }
    bool isFullscreen() const override { return CreationParams.Fullscreen; }
    video::ECOLOR_FORMAT getColorFormat() const override { return video::ECF_R5G6B5; }
    void closeDevice() override { m_running = false; }
    void setResizeAble(bool) override { }

    // Presenting is the main view's work.
    bool present(video::IImage*, void* = nullptr, core::rect<s32>* = nullptr) override { return true; }
    void flush() { }

    // A cursor for a touch screen: it keeps positions and never draws.
    class CCursorControl : public gui::ICursorControl
    {
    public:
        CCursorControl(const core::dimension2d<s32>& windowSize, CEngineDeviceIPhoneOS* device);

        void setVisible(bool visible) override { m_visible = visible; }
        bool isVisible() const override { return m_visible; }
        void setPosition(const core::position2d<f32>& position) override { setPosition(position.X, position.Y); }
        void setPosition(f32 x, f32 y) override;
        void setPosition(const core::position2d<s32>& position) override;
        void setPosition(s32 x, s32 y) override { m_position = core::position2d<s32>(x, y); }
        core::position2d<s32> getPosition() override { return m_position; }
        core::position2d<f32> getRelativePosition() override;
        void setReferenceRect(core::rect<s32>* rect = nullptr) override;

    private:
        core::position2d<s32> m_position;
        core::dimension2d<s32> m_windowSize;
        f32 m_inverseWidth;
        f32 m_inverseHeight;
        core::rect<s32> m_referenceRect;
        CEngineDeviceIPhoneOS* m_device;
        bool m_visible = true;
        bool m_useReferenceRect = false;
    };

private:
    void createDriver();

    static GLDriverCreator s_glDriverCreator;
    bool m_running = true;
};

} // namespace engine
