#pragma once
// The program's main thread, and the Debug builds' check behind the "main
// thread only" contracts of the game and the platform layer. The catalogue
// and the music output run worker threads; a call from one of them into the
// game's state would race the frame without a sign, so MAIN_THREAD_ONLY()
// at the top of such an entry writes the function, file and line and stops a
// Debug build when it runs on another thread. In Release builds it is
// nothing.

namespace platform {

// Whether the caller runs on the thread that loaded the program (static
// initialisation runs there, before any worker starts).
bool isMainThread();

#ifndef NDEBUG
void checkMainThread(const char* function, const char* file, int line);
#endif

} // namespace platform

#ifndef NDEBUG
#define MAIN_THREAD_ONLY() ::platform::checkMainThread(__func__, __FILE__, __LINE__)
#else
#define MAIN_THREAD_ONLY() ((void)0)
#endif
