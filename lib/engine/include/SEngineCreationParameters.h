#pragma once
// What the device is created with; the device keeps a copy.

#include "EngineTypes.h"
#include "core/dimension2d.h"
#include "video/EDriverTypes.h"

namespace engine {

class IEventReceiver;

namespace video {
// Finds a GL function by its exported name (eglGetProcAddress,
// SDL_GL_GetProcAddress); null when there is none. GL ES 1.1 libraries need
// not export extension functions, so the OpenGL ES driver fetches them
// through the loader of whoever made the context, or EGL's own when it is
// given none.
using GLProcLoader = void* (*)(const c8* name);
} // namespace video

// The version of the engine library, and of the interface a caller was
// built with when it fills SDKVersionDate itself.
constexpr const c8* ENGINE_SDK_VERSION = "1.4.2";

struct SEngineCreationParameters
{
    video::E_DRIVER_TYPE DriverType = video::EDT_NULL;
    core::dimension2d<s32> WindowSize = core::dimension2d<s32>(320, 480);
    u8 Bits = 16;
    u8 ZBufferBits = 16;
    bool Fullscreen = false;
    bool Stencilbuffer = false;
    bool Vsync = false;
    // May be null.
    IEventReceiver* EventReceiver = nullptr;
    // Null: EGL's own loader.
    video::GLProcLoader GLLoader = nullptr;
    const c8* SDKVersionDate = ENGINE_SDK_VERSION;
};

} // namespace engine
