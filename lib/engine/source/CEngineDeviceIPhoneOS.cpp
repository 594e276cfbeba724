/*
 * Builds the phone device on top of the stub. The base constructor has already set up the timer
 * and file system when this one adds the operator, the cursor and the driver, and only then asks
 * the base to create the GUI and scene from them. The driver comes from a replaceable creator
 * function or from the null driver's factory. Afterwards the caller loops on run() until
 * closeDevice() clears the running flag.
 */
#include "CEngineDeviceIPhoneOS.h"

#include "COSOperator.h"
#include "ITimer.h"
#include "os/Printer.h"
#include "os/Timer.h"
#include "video/CNullDriver.h"
#include "video/COpenGLESDriver.h"

#include <ctime>
#include <sched.h>
#include <sys/utsname.h>

namespace engine {

// Shared by all devices and read while a device is being constructed, so a replacement has to be
// set before that.
CEngineDeviceIPhoneOS::GLDriverCreator CEngineDeviceIPhoneOS::s_glDriverCreator = video::createOpenGLES1Driver;

CEngineDeviceIPhoneOS::CEngineDeviceIPhoneOS(const SEngineCreationParameters& params) : CEngineDeviceStub(params)
{
    utsname name;
    core::stringc version;
    // When uname() fails the version stays empty, and the device is still built.
    if (uname(&name) == 0) {
        version = name.sysname;
        version += " ";
        version += name.release;
    }
    Operator = new COSOperator(version.c_str());
    os::Printer::log(version.c_str(), ELL_INFORMATION);

    CursorControl = new CCursorControl(CreationParams.WindowSize, this);
    createDriver();
    createGUIAndScene();
}

// The failing cases log an error and assign no driver; the constructor does not stop there but
// goes on to the GUI and scene.
void CEngineDeviceIPhoneOS::createDriver()
{
    // Types 16 and 24 are the desktop drivers of the stock library.
    switch (s32(CreationParams.DriverType)) {
    case video::EDT_NULL:
        VideoDriver = video::createNullDriver(FileSystem, CreationParams.WindowSize);
        break;
    case video::EDT_OGLES1:
        if (s_glDriverCreator)
            VideoDriver = s_glDriverCreator(CreationParams, FileSystem, this);
        else
            os::Printer::log("The OpenGL ES 1.1 driver is not part of this build.", ELL_ERROR);
        break;
    case 16:
    case 24:
        os::Printer::log("This driver is not available in OSX. Try OpenGL or Software renderer.", ELL_ERROR);
        break;
    default:
        os::Printer::log("Unable to create video driver of unknown type.", ELL_ERROR);
        break;
    }
}

bool CEngineDeviceIPhoneOS::run()
{
    os::Timer::tick();
    return m_running;
}

void CEngineDeviceIPhoneOS::yield()
{
    sched_yield();
}

void CEngineDeviceIPhoneOS::sleep(u32 timeMs, bool pauseTimer)
{
    // Only a running timer is paused, so one that the caller had stopped is not started by the
    // sleep.
    const bool pause = pauseTimer && !Timer->isStopped();
    if (pause)
        Timer->stop();
    timespec duration;
    // tv_nsec must stay below one second: 1500 ms becomes 1 s and 500000000 ns.
    duration.tv_sec = time_t(timeMs / 1000);
    duration.tv_nsec = long(timeMs % 1000) * 1000000L;
    nanosleep(&duration, nullptr);
    if (pause)
        Timer->start();
}

// The inverses are computed once from the size given here; a zero dimension gets inverse 0, so
// relative positions come out as 0 instead of dividing by zero.
CEngineDeviceIPhoneOS::CCursorControl::CCursorControl(const core::dimension2d<s32>& windowSize,
                                                      CEngineDeviceIPhoneOS* device)
    : m_windowSize(windowSize), m_inverseWidth(windowSize.Width ? 1.0f / f32(windowSize.Width) : 0.0f),
      m_inverseHeight(windowSize.Height ? 1.0f / f32(windowSize.Height) : 0.0f), m_device(device)
{
}

void CEngineDeviceIPhoneOS::CCursorControl::setPosition(f32 x, f32 y)
{
    // The product is truncated: x = 0.5 in a window 321 wide gives pixel 160.
    setPosition(s32(x * f32(m_windowSize.Width)), s32(y * f32(m_windowSize.Height)));
}

void CEngineDeviceIPhoneOS::CCursorControl::setPosition(const core::position2d<s32>& position)
{
    if (position != m_position)
        m_position = position;
}

core::position2d<f32> CEngineDeviceIPhoneOS::CCursorControl::getRelativePosition()
{
    if (!m_useReferenceRect)
        return core::position2d<f32>(f32(m_position.X) * m_inverseWidth, f32(m_position.Y) * m_inverseHeight);
    return core::position2d<f32>(f32(m_position.X) / f32(m_referenceRect.getWidth()),
                                 f32(m_position.Y) / f32(m_referenceRect.getHeight()));
}

void CEngineDeviceIPhoneOS::CCursorControl::setReferenceRect(core::rect<s32>* rect)
{
    m_useReferenceRect = rect != nullptr;
    if (!rect)
        return;
    // The sizes are adjusted on a copy, so the caller's rectangle is untouched; a width of 101
    // becomes 102.
    m_referenceRect = *rect;
    // Even, non-zero sizes, so that relative positions never divide by 0.
    const s32 height = m_referenceRect.getHeight();
    if (height == 0 || height % 2 != 0)
        m_referenceRect.LowerRightCorner.Y += 1;
    const s32 width = m_referenceRect.getWidth();
    if (width == 0 || width % 2 != 0)
        m_referenceRect.LowerRightCorner.X += 1;
}

} // namespace engine
