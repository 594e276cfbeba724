#include "platform/net/DesktopOpener.h"

#include "platform/log/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace platform {

namespace {

bool NamesDisplay(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

} // namespace

DesktopOpener::DesktopOpener(std::string program) : m_program(std::move(program)) { }

bool DesktopOpener::hasDesktopSession()
{
    return NamesDisplay("DISPLAY") || NamesDisplay("WAYLAND_DISPLAY");
}

bool DesktopOpener::open(const std::string& url) const
{
    if (!hasDesktopSession())
        return false;
    // The shell starts the opener in the background and ends at once, so
    // the opener is nobody's child to wait for; the link is an argument,
    // never part of the command text.
    const char* script = "\"$0\" \"$1\" </dev/null >/dev/null 2>&1 &";
    char* const argv[] = { const_cast<char*>("sh"),        const_cast<char*>("-c"),
                           const_cast<char*>(script),      const_cast<char*>(m_program.c_str()),
                           const_cast<char*>(url.c_str()), nullptr };
    pid_t shell = 0;
    const int error = posix_spawn(&shell, "/bin/sh", nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::write(LogLevel::Error, "open URL: %s cannot be started: %s", m_program.c_str(), std::strerror(error));
        return false;
    }
    int status = 0;
    while (waitpid(shell, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

} // namespace platform
