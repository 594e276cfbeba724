#pragma once
// A player at a desktop: a virtual X server on a display it picks itself
// (Xvfb -displayfd), the program in a window on it, in real time, and the
// player's keys and mouse buttons sent to that window (xdotool, through the
// X test extension). Progress is read from the program's output, lines
// waited for one after the other, and from pictures of the window, taken
// until they show what is waited for; every wait is bounded and none is a
// fixed pause. Both processes are stopped by their ids at destruction.

#include "support/ChildProcess.h"
#include "support/SampleRuns.h"
#include "support/ScratchFolder.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

class WindowPlayer
{
public:
    static constexpr auto kWaitLimit = std::chrono::seconds(120);

    WindowPlayer() = default;
    ~WindowPlayer();
    WindowPlayer(const WindowPlayer&) = delete;
    WindowPlayer& operator=(const WindowPlayer&) = delete;

    // The X server, then the program with the arguments in it, once its
    // window shows; false, with the reason in error(), when either fails.
    bool Start(const std::string& xServer, const std::string& program, const std::vector<std::string>& arguments);

    // Waits for the next line of the output that starts with the prefix,
    // after the last one waited for; false, with the reason in error(), when
    // the program ends or the limit passes first.
    bool WaitForLine(const std::string& prefix);
    // Takes pictures of the window until one shows what is asked for; false
    // after the limit.
    bool WaitForPicture(const std::function<bool(const sample::Picture&)>& shows, const std::string& what);

    // xdotool commands on the window: "keydown w", "key l", "mouseup 3"...
    bool Do(const std::string& command);
    // A click of the left button at a point of the window.
    bool Click(int x, int y);
    bool MoveTo(int x, int y);

    const std::string& error() const { return m_error; }
    std::string output() const { return m_folder.read(kOutput); }

private:
    static constexpr char kOutput[] = "skate.out";
    static constexpr char kServerOutput[] = "xvfb.out";

    bool Fail(const std::string& why);
    // A shell command with the display, run to its end: whether it exited 0.
    bool Run(const std::string& command);

    testsupport::ScratchFolder m_folder;
    testsupport::ChildProcess m_server;
    testsupport::ChildProcess m_game;
    std::string m_display;
    std::string m_window;
    size_t m_read = 0;
    std::string m_error;
};

} // namespace e2e
