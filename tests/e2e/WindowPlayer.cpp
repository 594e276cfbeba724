/*
 * Runs a program inside its own virtual X server and plays it with synthetic input. Start brings
 * up the server, connects to the display it reports, launches the program there and finds its
 * window; the input and picture calls use that connection and window id, so they need a Start that
 * returned true. Progress comes from the program's output file, read forward line by line, and
 * from screenshots. Every failure goes through Fail, which keeps the reason for error() and
 * returns false, so callers can chain steps with &&.
 */
#include "WindowPlayer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <thread>

namespace e2e {

namespace {

constexpr auto kStopLimit = std::chrono::seconds(10);
constexpr auto kPoll = std::chrono::milliseconds(20);
constexpr char kPicture[] = "window.png";
constexpr char kTitle[] = "Skate";

// The first line of the text that holds only digits, without its newline;
// empty without one.
std::string DigitsLine(const std::string& text)
{
    // A last piece without a newline is not looked at, so a number still being written, such as
    // the "12" of "123", is not taken for the whole.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        if (!line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return std::isdigit(c) != 0; }))
            return line;
    }
    return std::string();
}

// A window that goes while it is looked at (the program makes and drops
// some as it starts) is no error of the test's.
int IgnoreError(Display*, XErrorEvent*)
{
    // Xlib ignores this value. What counts is that the handler replaces the default one, which
    // prints the error and exits the process.
    return 0;
}

// Whether the top-level window is shown with a name that starts with the
// title.
bool IsTheGame(Display* x, Window window)
{
    XWindowAttributes attributes;
    // IsViewable asks that the window and its ancestors are mapped, so one that exists but is not
    // shown yet is passed over until a later poll.
    if (!XGetWindowAttributes(x, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    char* name = nullptr;
    // sizeof counts the terminating null, so minus one compares just the five letters: "Skate" and
    // "Skate - menu" match, "skate" does not.
    const bool named = XFetchName(x, window, &name) && name && std::strncmp(name, kTitle, sizeof kTitle - 1) == 0;
    XFree(name);
    return named;
}

} // namespace

WindowPlayer::~WindowPlayer()
{
    // The order matters: XCloseDisplay still talks to the server, and Xlib ends the process when
    // its connection breaks, so the connection closes first and the server stops last. m_x is null
    // when Start failed before the display opened.
    if (m_x)
        XCloseDisplay(m_x);
    m_game.Stop(kStopLimit);
    m_server.Stop(kStopLimit);
}

bool WindowPlayer::Start(const std::string& xServer, const std::string& program,
                         const std::vector<std::string>& arguments)
{
    // With -displayfd 1 the server picks a free display and writes its number to standard output,
    // so runs side by side do not fight over a fixed one.
    if (!m_server.Start({ xServer, "-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp" },
                        m_folder.file(kServerOutput)))
        return Fail(xServer + " could not be started: " + std::strerror(errno));
    const auto numbered = [](const std::string& text) { return !DigitsLine(text).empty(); };
    if (m_server.WaitForText(m_folder.file(kServerOutput), numbered, kWaitLimit) !=
        testsupport::ChildProcess::Wait::Reached)
        return Fail("the X server named no display:\n" + m_folder.read(kServerOutput));
    // A line "99" gives ":99", the form that XOpenDisplay and the DISPLAY variable take.
    m_display = ":" + DigitsLine(m_folder.read(kServerOutput));
    m_x = XOpenDisplay(m_display.c_str());
    if (!m_x)
        return Fail("the X server's display " + m_display + " does not open");
    // The handler holds for the whole process and must be in place before FindWindow, whose
    // requests may name windows that have just gone.
    XSetErrorHandler(IgnoreError);

    std::vector<std::string> command = { program };
    command.insert(command.end(), arguments.begin(), arguments.end());
    // GL and X allocate from code without frame pointers that leak
    // suppressions cannot match.
    if (!m_game.Start(command, m_folder.file(kOutput),
                      { "DISPLAY=" + m_display, "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0",
                        "LANG=C", "LC_ALL=C", "LC_MESSAGES=C" },
                      m_folder.path()))
        return Fail(program + " could not be started: " + std::strerror(errno));
    if (!FindWindow())
        return false;
    // Fake key events go to the window that has the focus, and no window manager is started here
    // to give it.
    XSetInputFocus(m_x, m_window, RevertToParent, CurrentTime);
    // Waits until the server has handled the focus request, so that it is done before the first
    // key.
    XSync(m_x, False);
    return true;
}

// Asks the server for the root's direct children again and again until one passes IsTheGame. The
// program's output goes into the failure text, as it may tell why no window came.
bool WindowPlayer::FindWindow()
{
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(m_x, DefaultRootWindow(m_x), &root, &parent, &children, &count)) {
            // With no children count is 0, the range is empty and m_window stays 0, which means
            // not found.
            const Window* game =
                std::find_if(children, children + count, [this](Window w) { return IsTheGame(m_x, w); });
            m_window = game != children + count ? *game : 0;
            XFree(children);
        }
        if (m_window)
            return true;
        std::this_thread::sleep_for(kPoll);
    }
    return Fail("the program's window did not show:\n" + output());
}

bool WindowPlayer::WaitForLine(const std::string& prefix)
{
    std::string line;
    return WaitForLine(std::vector<std::string>{ prefix }, line);
}

// The search runs inside found, which WaitForText applies to the output. The earliest matching
// line wins, whatever the order of the prefixes; line is changed only by a match.
bool WindowPlayer::WaitForLine(const std::vector<std::string>& prefixes, std::string& line)
{
    // m_read is where a line starts; only whole lines count.
    size_t next = std::string::npos;
    const auto found = [&](const std::string& text) {
        for (size_t start = m_read, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            const auto starts = [&](const std::string& prefix) {
                // compare stops at the end of the text, so a prefix longer than what is left just
                // does not match.
                return text.compare(start, prefix.size(), prefix) == 0;
            };
            if (std::any_of(prefixes.begin(), prefixes.end(), starts)) {
                line = text.substr(start, end - start);
                next = end;
                return true;
            }
        }
        return false;
    };
    std::string asked;
    for (const std::string& prefix : prefixes)
        asked += (asked.empty() ? "\"" : " or \"") + prefix + "\"";
    switch (m_game.WaitForText(m_folder.file(kOutput), found, kWaitLimit)) {
    case testsupport::ChildProcess::Wait::Reached:
        // next is the offset of the newline, so the next wait starts on the line after it. For
        // "a\nbc\n" and the prefix "b", start is 2, next is 4 and m_read becomes 5. Lines passed
        // over are not offered again; a failed wait leaves m_read as it was.
        m_read = next + 1;
        return true;
    case testsupport::ChildProcess::Wait::Ended:
        return Fail("the program ended before a line " + asked + ":\n" + output());
    case testsupport::ChildProcess::Wait::TimedOut:
        break;
    }
    return Fail("no line " + asked + " within the limit:\n" + output());
}

bool WindowPlayer::WaitForPicture(const std::function<bool(const sample::Picture&)>& shows, const std::string& what)
{
    // DISPLAY is set for this one command, and timeout ends a hung import after 60 seconds so that
    // the loop gets back to its deadline.
    const std::string shot = "DISPLAY=" + m_display + " timeout 60 import -window " + std::to_string(m_window) +
        " png:" + m_folder.file(kPicture);
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        sample::Picture picture;
        // A shot that fails or cannot be read is simply taken again. The deadline is checked only
        // between shots, so the last one may run past it.
        if (sample::RunCommand(shot).status == 0 && picture.Read(m_folder.file(kPicture)) && shows(picture))
            return true;
    }
    return Fail("the window did not show " + what + " within the limit:\n" + output());
}

bool WindowPlayer::Do(const std::string& command)
{
    std::istringstream words(command);
    std::string verb, what;
    words >> verb >> what;
    if (verb == "keydown" || verb == "keyup")
        return Key(what, verb == "keydown");
    if (verb == "key")
        return Key(what, true) && Key(what, false);
    // A missing or non-numeric button reads as 0, which Button refuses; a missing key name is
    // likewise refused by Key.
    if (verb == "mousedown" || verb == "mouseup")
        return Button(std::atoi(what.c_str()), verb == "mousedown");
    return Fail("no such input: " + command);
}

bool WindowPlayer::MoveTo(int x, int y)
{
    int screenX = 0, screenY = 0;
    Window child = 0;
    // XTest moves the pointer in root coordinates, so the point is translated first: 5,5 in a
    // window placed at 10,20 becomes 15,25. The -1 stands for the screen the pointer is on.
    if (!XTranslateCoordinates(m_x, m_window, DefaultRootWindow(m_x), x, y, &screenX, &screenY, &child) ||
        !XTestFakeMotionEvent(m_x, -1, screenX, screenY, CurrentTime))
        return Fail("the pointer did not move");
    // Without the flush the event would wait in Xlib's buffer until some later call sent it.
    XFlush(m_x);
    return true;
}

bool WindowPlayer::Click(int x, int y)
{
    return MoveTo(x, y) && Button(1, true) && Button(1, false);
}

bool WindowPlayer::Key(const std::string& name, bool down)
{
    const KeySym symbol = XStringToKeysym(name.c_str());
    // The keycode names a physical key and is 0 when the layout has none for the symbol. No Shift
    // is added, so "A" presses the same key as "a".
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(m_x, symbol);
    if (!code || !XTestFakeKeyEvent(m_x, code, down, CurrentTime))
        return Fail("no key \"" + name + "\"");
    XFlush(m_x);
    return true;
}

bool WindowPlayer::Button(int button, bool down)
{
    if (button < 1 || !XTestFakeButtonEvent(m_x, unsigned(button), down, CurrentTime))
        return Fail("no mouse button " + std::to_string(button));
    XFlush(m_x);
    return true;
}

bool WindowPlayer::Fail(const std::string& why)
{
    m_error = why;
    return false;
}

} // namespace e2e
