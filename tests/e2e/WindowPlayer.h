#pragma once
// A player at a desktop: a virtual X server on a display it picks itself
// (Xvfb -displayfd), the program in a window on it, in real time, and the
// player's keys and mouse buttons sent to that window through the X test
// extension, from this process, so that a press follows what it answers in
// milliseconds. Progress is read from the program's output, lines waited
// for one after the other, and from pictures of the window (ImageMagick's
// import), taken until they show what is waited for; every wait is bounded
// and none is a fixed pause. Both processes are stopped by their ids at
// destruction.

#include "support/ChildProcess.h"
#include "support/SampleRuns.h"
#include "support/ScratchFolder.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct _XDisplay;

namespace e2e {

class WindowPlayer
{
public:
    static constexpr auto kWaitLimit = std::chrono::seconds(120);

    WindowPlayer() = default;
    ~WindowPlayer();
    WindowPlayer(const WindowPlayer&) = delete;
    WindowPlayer& operator=(const WindowPlayer&) = delete;

    // The X server, then the program with the arguments in it, in a folder
    // of the player's own (where a script's shots go), once its window
    // (named from "Skate") shows, with the keyboard's focus; false, with
    // the reason in error(), when either fails.
    bool Start(const std::string& xServer, const std::string& program, const std::vector<std::string>& arguments);

    // Waits for the next line of the output that starts with the prefix,
    // after the last one waited for; false, with the reason in error(), when
    // the program ends or the limit passes first.
    bool WaitForLine(const std::string& prefix);
    // The same for the next line that starts with any of the prefixes,
    // given in line without its newline.
    bool WaitForLine(const std::vector<std::string>& prefixes, std::string& line);
    // Takes pictures of the window until one shows what is asked for; false
    // after the limit.
    bool WaitForPicture(const std::function<bool(const sample::Picture&)>& shows, const std::string& what);

    // A key ("keydown w", "keyup w", "key space": down and up, by X key
    // names) or a mouse button at the pointer ("mousedown 3", "mouseup 3").
    bool Do(const std::string& command);
    // The pointer to a point of the window.
    bool MoveTo(int x, int y);
    // A click of the left button at a point of the window.
    bool Click(int x, int y);

    const std::string& error() const { return m_error; }
    std::string output() const { return m_folder.read(kOutput); }

private:
    static constexpr char kOutput[] = "skate.out";
    static constexpr char kServerOutput[] = "xvfb.out";

    bool Fail(const std::string& why);
    // The program's shown window, waited for.
    bool FindWindow();
    bool Key(const std::string& name, bool down);
    bool Button(int button, bool down);

    testsupport::ScratchFolder m_folder;
    testsupport::ChildProcess m_server;
    testsupport::ChildProcess m_game;
    std::string m_display;
    _XDisplay* m_x = nullptr;
    unsigned long m_window = 0;
    size_t m_read = 0;
    std::string m_error;
};

} // namespace e2e
