#pragma once
// Creation of the engine device.

#include "EngineDevice.h"
#include "SEngineCreationParameters.h"

namespace engine {

// The device with the given driver (0 null driver, 9 OpenGL ES 1.1) and
// window; the caller holds its one reference. Null when the driver cannot
// be created, except for the null driver, which always can.
EngineDevice* createDevice(video::E_DRIVER_TYPE driverType = video::EDT_NULL,
                           const core::dimension2d<s32>& windowSize = core::dimension2d<s32>(320, 480), u32 bits = 16,
                           bool fullscreen = false, bool stencilbuffer = false, bool vsync = false,
                           IEventReceiver* receiver = nullptr);

EngineDevice* createDeviceEx(const SEngineCreationParameters& params);

} // namespace engine
