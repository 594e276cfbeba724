#include "CatalogueServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kStartLimit = std::chrono::seconds(10);
constexpr auto kStopLimit = std::chrono::seconds(5);
constexpr auto kPollPause = std::chrono::milliseconds(20);
// The line it prints once it listens: "vuv_serve: DIR on http://127.0.0.1:PORT".
constexpr char kListening[] = " on http://127.0.0.1:";

} // namespace

CatalogueServer::~CatalogueServer()
{
    Stop();
}

bool CatalogueServer::Start(const std::string& program, const std::string& folder)
{
    const std::string outputFile = m_folder.file("vuv_serve.out");
    char* const argv[] = { const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()), nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int result = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        m_pid = -1;
        return Fail(program + " could not be started: " + std::strerror(result));
    }
    const Clock::time_point deadline = Clock::now() + kStartLimit;
    for (;;) {
        const std::string text = output();
        const size_t at = text.find(kListening);
        const size_t end = text.find('\n', at);
        if (at != std::string::npos && end != std::string::npos) {
            m_url = "http://127.0.0.1:" + text.substr(at + std::strlen(kListening), end - at - std::strlen(kListening));
            return true;
        }
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return Fail("vuv_serve ended while starting:\n" + text);
        }
        if (Clock::now() >= deadline)
            return Fail("vuv_serve did not listen within 10 s:\n" + text);
        std::this_thread::sleep_for(kPollPause);
    }
}

void CatalogueServer::Stop()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    const Clock::time_point deadline = Clock::now() + kStopLimit;
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(kPollPause);
    }
    m_pid = -1;
}

std::string CatalogueServer::output() const
{
    return m_folder.read("vuv_serve.out");
}

bool CatalogueServer::Fail(const std::string& why)
{
    m_error = why;
    Stop();
    return false;
}

} // namespace e2e
