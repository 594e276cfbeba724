#include "support/XmppTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace testsupport {

namespace {

constexpr auto kStartLimit = std::chrono::seconds(10);
constexpr auto kStopLimit = std::chrono::seconds(5);
constexpr auto kToolLimit = std::chrono::seconds(10);
constexpr int kPortAttempts = 3;
constexpr char kMissingProsody[] =
    "prosody is not installed: scripts/install-deps.sh installs the XMPP server the chat tests run";

// A port the kernel gives out as free; the server binds it moments later,
// and Start takes another one should something else have been quicker.
int FreeLoopbackPort()
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(listener);
    return port;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The server's files all lie in @FOLDER@; it listens on 127.0.0.1:@PORT@ only
// and serves the players' domain @DOMAIN@ with the room service @ROOMS@, whose
// rooms are listed, show occupants' and inviters' real JIDs, replay their
// last messages to those who join, and stay locked until their creator
// accepts the instant configuration.
constexpr char kConfiguration[] = R"(certificates = "@FOLDER@certs"
pidfile = "@FOLDER@prosody.pid"
data_path = "@FOLDER@data"
log = { { levels = { min = "info" }, to = "file", filename = "@FOLDER@prosody.log" } }
interfaces = { "127.0.0.1" }
local_interfaces = { "127.0.0.1" }
c2s_ports = { @PORT@ }
c2s_direct_tls_ports = { }
s2s_ports = { }
http_ports = { }
https_ports = { }
component_ports = { }
c2s_require_encryption = false
s2s_require_encryption = false
allow_unencrypted_plain_auth = true
authentication = "internal_plain"
storage = "internal"
modules_enabled = { "roster", "saslauth", "disco", "ping", "posix" }
modules_disabled = { "s2s", "tls", "http" }
VirtualHost "@DOMAIN@"
Component "@ROOMS@" "muc"
    muc_room_locking = true
    muc_room_default_public = true
    muc_room_default_public_jids = true
    muc_room_default_history_length = 20
    restrict_room_creation = false
)";

void ReplaceAll(std::string& text, const std::string& placeholder, const std::string& value)
{
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

std::string ConfigurationText(const std::string& folder, int port)
{
    // Prosody refuses to run as root unless told to.
    std::string text = geteuid() == 0 ? "run_as_root = true\n" : "";
    text += kConfiguration;
    ReplaceAll(text, "@FOLDER@", folder);
    ReplaceAll(text, "@PORT@", std::to_string(port));
    ReplaceAll(text, "@DOMAIN@", XmppTestServer::kDomain);
    ReplaceAll(text, "@ROOMS@", XmppTestServer::kRoomDomain);
    return text;
}

} // namespace

XmppTestServer::XmppTestServer()
{
    Configure();
}

XmppTestServer::~XmppTestServer()
{
    Stop();
}

std::string XmppTestServer::WriteConfiguration(const std::string& folder, int port)
{
    std::error_code error;
    std::string base = std::filesystem::absolute(folder, error).string();
    if (base.empty() || base.back() != '/')
        base += '/';
    std::filesystem::create_directories(base + "certs", error);
    std::filesystem::create_directories(base + "data", error);
    const std::string path = base + "prosody.cfg.lua";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << ConfigurationText(base, port);
    out.close();
    return error || !out ? std::string() : path;
}

bool XmppTestServer::Configure()
{
    m_port = FreeLoopbackPort();
    if (m_port == 0)
        return Fail("no free port on 127.0.0.1");
    m_configuration = WriteConfiguration(m_folder.path(), m_port);
    return m_configuration.empty() ? Fail("cannot write the configuration in " + m_folder.path()) : true;
}

bool XmppTestServer::Fail(const std::string& why)
{
    m_error = why;
    return false;
}

bool XmppTestServer::Register(const std::string& user, const std::string& password)
{
    ChildProcess tool;
    if (!tool.Start({ "prosodyctl", "--config", m_configuration, "register", user, kDomain, password },
                    m_folder.file("prosodyctl.out")))
        return Fail(errno == ENOENT ? kMissingProsody : "cannot start prosodyctl: " + std::string(strerror(errno)));
    if (tool.WaitForExit(kToolLimit) != 0)
        return Fail("prosodyctl could not register " + user + ":\n" + ReadFile(m_folder.file("prosodyctl.out")));
    return true;
}

bool XmppTestServer::Start()
{
    if (running())
        return true;
    for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
        if (attempt > 0 && !Configure())
            return false;
        std::filesystem::remove(m_folder.file("prosody.log"));
        if (!m_server.Start({ "prosody", "--config", m_configuration, "-F" }, m_folder.file("prosody.out")))
            return Fail(errno == ENOENT ? kMissingProsody : "cannot start prosody: " + std::string(strerror(errno)));
        const Readiness readiness = WaitUntilListening();
        if (readiness == Readiness::Listening)
            return true;
        Stop();
        if (readiness == Readiness::Failed)
            return false;
    }
    return Fail("prosody found no free port in " + std::to_string(kPortAttempts) + " attempts");
}

// Prosody logs which ports its client service took once it is listening.
XmppTestServer::Readiness XmppTestServer::WaitUntilListening()
{
    const std::string listening = "Activated service 'c2s' on [127.0.0.1]:" + std::to_string(m_port);
    const std::string noPort = "Activated service 'c2s' on no ports";
    std::string text;
    const ChildProcess::Wait wait = m_server.WaitForText(
        m_folder.file("prosody.log"),
        [&](const std::string& log) {
            text = log;
            return log.find(listening) != std::string::npos || log.find(noPort) != std::string::npos;
        },
        kStartLimit);
    if (wait == ChildProcess::Wait::Ended) {
        Fail("prosody ended while starting:\n" + ReadFile(m_folder.file("prosody.out")) + text);
        return Readiness::Failed;
    }
    if (wait == ChildProcess::Wait::TimedOut) {
        Fail("prosody did not listen on port " + std::to_string(m_port) + " within 10 s:\n" + text);
        return Readiness::Failed;
    }
    return text.find(listening) != std::string::npos ? Readiness::Listening : Readiness::PortTaken;
}

void XmppTestServer::Stop()
{
    m_server.Stop(kStopLimit);
}

std::string XmppTestServer::log() const
{
    return ReadFile(m_folder.file("prosody.log"));
}

} // namespace testsupport
