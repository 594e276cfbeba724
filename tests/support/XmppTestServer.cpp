#include "support/XmppTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace testsupport {

namespace {

constexpr auto kStartLimit = std::chrono::seconds(10);
constexpr auto kStopLimit = std::chrono::seconds(5);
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

// The server's files all lie in @FOLDER@; it listens on 127.0.0.1:@PORT@ only
// and serves the players' domain @DOMAIN@ with the room service @ROOMS@, whose
// rooms are listed, show occupants' and inviters' real JIDs, replay their
// last messages to those who join, and stay locked until their creator
// accepts the instant configuration. Replies leave at once rather than on
// the next turn of the server's loop: at shutdown a connection closed with
// its farewell still queued could be torn down by a late read event before
// the queue was written, and the client saw the stream end without the
// "system-shutdown" error (about one stop in thirty).
constexpr char kConfiguration[] = R"(certificates = "@FOLDER@certs"
pidfile = "@FOLDER@prosody.pid"
data_path = "@FOLDER@data"
network_settings = { opportunistic_writes = true }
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

// Lower-case letters and digits: the bytes of a prepared user name that the
// server's storage keeps in file names as they are.
bool IsStoredAsIs(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A name as the server's storage names its folders: every byte but letters
// and digits as "%" and two lower-case hexadecimal digits.
std::string StorageName(const std::string& name)
{
    std::string stored;
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            stored += c;
            continue;
        }
        char escape[4];
        std::snprintf(escape, sizeof escape, "%%%02x", static_cast<unsigned char>(c));
        stored += escape;
    }
    return stored;
}

// The text as a Lua string literal: letters, digits and plain punctuation as
// they are, every other byte as a decimal escape.
std::string LuaString(const std::string& text)
{
    std::string literal = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            literal += c;
            continue;
        }
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\%03u", unsigned(byte));
        literal += escape;
    }
    return literal + "\"";
}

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

// Writes the account's file in the server's internal storage, which it reads
// at each login: what "prosodyctl register" writes, without the two tenths of
// a second of CPU time the tool takes to start, twice for most chat tests.
bool XmppTestServer::Register(const std::string& user, const std::string& password)
{
    if (user.empty() || !std::all_of(user.begin(), user.end(), IsStoredAsIs))
        return Fail("not a prepared user name: \"" + user + "\"");
    const std::string folder = m_folder.file("data/" + StorageName(kDomain) + "/accounts");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::ofstream out(folder + "/" + user + ".dat", std::ios::binary | std::ios::trunc);
    out << "return {\n\t[\"password\"] = " << LuaString(password) << ";\n};\n";
    out.close();
    return error || !out ? Fail("cannot write the account of " + user + " in " + folder) : true;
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
        Fail("prosody ended while starting:\n" + m_folder.read("prosody.out") + text);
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
    return m_folder.read("prosody.log");
}

} // namespace testsupport
