#pragma once
// Routes the log of every library into the game's log (Core/Logs.h) while it
// lives, and shows the developer traces when asked (--verbose) or when the
// environment has SKATE_LOG=trace: the platform layer's sink, the engine's
// logger and the overlay's service client's trace sink. The levels map as
// they read:
//   platform  its own level
//   engine    ELL_ERROR error, ELL_WARNING warning, ELL_INFORMATION trace
//             (its information is its developers')
//   overlay   trace
// The Flash player's log is the menu layer's business (RenderFX::Initialize).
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
