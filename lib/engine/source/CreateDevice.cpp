/*
 * Builds the platform device from separate arguments or from a filled parameter record; the first
 * form fills a record and calls the second, so both fail alike.
 */
#include "CreateDevice.h"

#include "CEngineDeviceIPhoneOS.h"

namespace engine {

EngineDevice* createDevice(video::E_DRIVER_TYPE driverType, const core::dimension2d<s32>& windowSize, u32 bits,
                           bool fullscreen, bool stencilbuffer, bool vsync, IEventReceiver* receiver)
{
    SEngineCreationParameters params;
    params.DriverType = driverType;
    params.WindowSize = windowSize;
    params.Bits = u8(bits);
    params.Fullscreen = fullscreen;
    params.Stencilbuffer = stencilbuffer;
    params.Vsync = vsync;
    params.EventReceiver = receiver;
    return createDeviceEx(params);
}

EngineDevice* createDeviceEx(const SEngineCreationParameters& params)
{
    CEngineDeviceIPhoneOS* device = new CEngineDeviceIPhoneOS(params);
    // A device without a driver counts as a failure unless the null driver was asked for; drop
    // gives up the reference that new made.
    if (!device->getVideoDriver() && params.DriverType != video::EDT_NULL) {
        device->drop();
        return nullptr;
    }
    return device;
}

} // namespace engine
