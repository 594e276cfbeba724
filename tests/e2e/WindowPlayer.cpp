#include "WindowPlayer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace e2e {

namespace {

constexpr auto kStopLimit = std::chrono::seconds(10);
constexpr int kCommandSeconds = 60;
constexpr char kPicture[] = "window.png";

// The first line of the text that holds only digits, without its newline;
// empty without one.
std::string DigitsLine(const std::string& text)
{
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        if (!line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return std::isdigit(c) != 0; }))
            return line;
    }
    return std::string();
}

} // namespace

WindowPlayer::~WindowPlayer()
{
    m_game.Stop(kStopLimit);
    m_server.Stop(kStopLimit);
}

bool WindowPlayer::Start(const std::string& xServer, const std::string& program,
                         const std::vector<std::string>& arguments)
{
    if (!m_server.Start({ xServer, "-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp" },
                        m_folder.file(kServerOutput)))
        return Fail(xServer + " could not be started: " + std::strerror(errno));
    const auto numbered = [](const std::string& text) { return !DigitsLine(text).empty(); };
    if (m_server.WaitForText(m_folder.file(kServerOutput), numbered, kWaitLimit) !=
        testsupport::ChildProcess::Wait::Reached)
        return Fail("the X server named no display:\n" + m_folder.read(kServerOutput));
    m_display = ":" + DigitsLine(m_folder.read(kServerOutput));

    std::vector<std::string> command = { program };
    command.insert(command.end(), arguments.begin(), arguments.end());
    // GL and X allocate from code without frame pointers that leak
    // suppressions cannot match.
    if (!m_game.Start(command, m_folder.file(kOutput),
                      { "DISPLAY=" + m_display, "SDL_VIDEODRIVER=x11", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0",
                        "LANG=C", "LC_ALL=C", "LC_MESSAGES=C" }))
        return Fail(program + " could not be started: " + std::strerror(errno));
    const sample::Run search =
        sample::RunCommand("DISPLAY=" + m_display + " timeout " + std::to_string(kCommandSeconds) +
                           " xdotool search --sync --onlyvisible --name '^Skate'");
    m_window = search.output.substr(0, search.output.find('\n'));
    if (search.status != 0 || m_window.empty())
        return Fail("the program's window did not show:\n" + search.output + "\n" + output());
    return Do("windowfocus --sync " + m_window);
}

bool WindowPlayer::WaitForLine(const std::string& prefix)
{
    size_t next = std::string::npos;
    const auto found = [&](const std::string& text) {
        for (size_t at = m_read; (at = text.find(prefix, at)) != std::string::npos; ++at) {
            if (at > 0 && text[at - 1] != '\n')
                continue;
            next = text.find('\n', at);
            return next != std::string::npos;
        }
        return false;
    };
    switch (m_game.WaitForText(m_folder.file(kOutput), found, kWaitLimit)) {
    case testsupport::ChildProcess::Wait::Reached:
        m_read = next + 1;
        return true;
    case testsupport::ChildProcess::Wait::Ended:
        return Fail("the program ended before a line \"" + prefix + "\":\n" + output());
    case testsupport::ChildProcess::Wait::TimedOut:
        break;
    }
    return Fail("no line \"" + prefix + "\" within the limit:\n" + output());
}

bool WindowPlayer::WaitForPicture(const std::function<bool(const sample::Picture&)>& shows, const std::string& what)
{
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        sample::Picture picture;
        if (Run("import -window " + m_window + " png:" + m_folder.file(kPicture)) &&
            picture.Read(m_folder.file(kPicture)) && shows(picture))
            return true;
    }
    return Fail("the window did not show " + what + " within the limit");
}

bool WindowPlayer::Do(const std::string& command)
{
    return Run("xdotool " + command) || Fail("xdotool " + command + " failed");
}

bool WindowPlayer::Click(int x, int y)
{
    return Do("mousemove --window " + m_window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

bool WindowPlayer::MoveTo(int x, int y)
{
    return Do("mousemove --window " + m_window + " " + std::to_string(x) + " " + std::to_string(y));
}

bool WindowPlayer::Fail(const std::string& why)
{
    m_error = why;
    return false;
}

bool WindowPlayer::Run(const std::string& command)
{
    return sample::RunCommand("DISPLAY=" + m_display + " timeout " + std::to_string(kCommandSeconds) + " " + command)
               .status == 0;
}

} // namespace e2e
