#include "platform/runloop/MainThread.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace platform {

namespace {

std::thread::id mainThreadId()
{
    static const std::thread::id id = std::this_thread::get_id();
    return id;
}

// Fixes the id while the program loads, whoever asks first later.
[[maybe_unused]] const std::thread::id s_loadingThread = mainThreadId();

} // namespace

bool isMainThread()
{
    return std::this_thread::get_id() == mainThreadId();
}

#ifndef NDEBUG

void checkMainThread(const char* function, const char* file, int line)
{
    if (isMainThread())
        return;
    std::fprintf(stderr, "%s runs off the main thread at %s:%d; it is main thread only\n", function, file, line);
    std::abort();
}

#endif

} // namespace platform
