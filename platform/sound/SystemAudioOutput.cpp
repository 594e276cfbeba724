#include "platform/sound/SystemAudioOutput.h"

#include "platform/log/Log.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

namespace platform {

namespace {

using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

__attribute__((format(printf, 5, 6))) void traceAlsa(const char* file, int line, const char* function, int,
                                                     const char* format, ...)
{
    char text[Log::MAX_TEXT];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Log::write(LogLevel::Trace, "ALSA lib %s:%d:(%s) %s", file, line, function, text);
}

// OpenAL loads ALSA by the same name, so it shares this copy of the library
// and its handler; the library stays loaded for the handler's sake. Whether
// the handler is in place.
bool routeAlsaMessages()
{
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    auto setHandler = alsa ? reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")) : nullptr;
    return setHandler && setHandler(traceAlsa) == 0;
}

} // namespace

ALCdevice* SystemAudioOutput::open()
{
    // Once, before the first device is tried.
    [[maybe_unused]] static const bool routed = routeAlsaMessages();
    return alcOpenDevice(nullptr);
}

} // namespace platform
