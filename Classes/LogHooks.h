#pragma once
// Routes the platform layer's and the engine's logs into the game's own
// lines on standard error (Core/Logs.h) while it lives, and shows the
// developer traces when asked (--verbose) or when the environment has
// SKATE_LOG=trace. The levels map as they read:
//   platform  its own level
//   engine    ELL_ERROR error, ELL_WARNING warning, ELL_INFORMATION trace
//             (its information is its developers')
// What the game's classes print on standard output, and the overlay's
// service client's traces (which print nowhere), are not the shell's to
// route; the Flash player's log is the menu layer's business
// (RenderFX::Initialize).
// OpenAL Soft writes its own errors to standard error; unless traces are
// shown (or ALSOFT_LOGLEVEL is set already) it is asked to keep quiet, as
// the game says itself when no output device opens.
// One at a time; everything goes back to the libraries' defaults after it.

class LogHooks
{
public:
    explicit LogHooks(bool verbose);
    ~LogHooks();
    LogHooks(const LogHooks&) = delete;
    LogHooks& operator=(const LogHooks&) = delete;

private:
    bool m_tracesShown;
};
