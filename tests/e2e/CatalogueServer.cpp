/*
 * Runs the service program as a child process and learns its address from what it prints. Start
 * sends the output to a scratch file, waits for the listening line there and builds the URL from
 * its port; each failure goes through Fail, which keeps the reason and stops the child.
 */
#include "CatalogueServer.h"

#include <cerrno>
#include <chrono>
#include <cstring>

namespace e2e {

namespace {

constexpr auto kStartLimit = std::chrono::seconds(10);
constexpr auto kStopLimit = std::chrono::seconds(5);
constexpr char kOutput[] = "vuv_serve.out";
// The line it prints once it listens: "vuv_serve: DIR on http://127.0.0.1:PORT".
constexpr char kListening[] = " on http://127.0.0.1:";

} // namespace

CatalogueServer::~CatalogueServer()
{
    Stop();
}

bool CatalogueServer::Start(const std::string& program, const std::string& folder)
{
    if (!m_process.Start({ program, folder }, m_folder.file(kOutput)))
        return Fail(program + " could not be started: " + std::strerror(errno));
    std::string port;
    const auto listening = [&](const std::string& text) {
        const size_t at = text.find(kListening);
        // The line's end is required too, since the file may be read while the line is half
        // written and a port cut short would look whole.
        const size_t end = text.find('\n', at);
        if (at == std::string::npos || end == std::string::npos)
            return false;
        port = text.substr(at + std::strlen(kListening), end - at - std::strlen(kListening));
        return true;
    };
    switch (m_process.WaitForText(m_folder.file(kOutput), listening, kStartLimit)) {
    case testsupport::ChildProcess::Wait::Reached:
        m_url = "http://127.0.0.1:" + port;
        return true;
    case testsupport::ChildProcess::Wait::Ended:
        return Fail("vuv_serve ended while starting:\n" + output());
    case testsupport::ChildProcess::Wait::TimedOut:
        break;
    }
    return Fail("vuv_serve did not listen within 10 s:\n" + output());
}

void CatalogueServer::Stop()
{
    m_process.Stop(kStopLimit);
}

std::string CatalogueServer::output() const
{
    return m_folder.read(kOutput);
}

bool CatalogueServer::Fail(const std::string& why)
{
    m_error = why;
    Stop();
    return false;
}

} // namespace e2e
