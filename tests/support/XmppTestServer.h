#pragma once
// A Prosody XMPP server of a test's own: 127.0.0.1 on a free port, no TLS,
// plain-text passwords, internal storage, roster, service discovery and
// ping, the virtual host "test.localhost" with the room service
// "conference.test.localhost" (public, non-anonymous rooms with history,
// locked until their creator accepts an instant room), all in a scratch
// folder. Each instance has its own port and folder, so test processes may
// run side by side. Every wait is bounded; the server is stopped by its
// process id at destruction (support/ChildProcess.h).
//
// The configuration text is the one every chat test and the overlay's
// end-to-end demo use: programs that start a server themselves write it with
// WriteConfiguration (the xmpp_test_server tool).

#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

#include <string>

namespace testsupport {

class XmppTestServer
{
public:
    static constexpr const char* kDomain = "test.localhost";
    static constexpr const char* kRoomDomain = "conference.test.localhost";

    XmppTestServer();
    ~XmppTestServer();
    XmppTestServer(const XmppTestServer&) = delete;
    XmppTestServer& operator=(const XmppTestServer&) = delete;

    // Writes "prosody.cfg.lua" for the port into the folder (made as needed,
    // with the server's data, certificate and log paths inside it, named
    // absolutely) and returns its path; empty when it cannot be written.
    static std::string WriteConfiguration(const std::string& folder, int port);

    // Makes an account on kDomain; the server need not run.
    bool Register(const std::string& user, const std::string& password);
    // Starts the server and waits until it listens (at most 10 s), taking
    // another free port when the chosen one was taken meanwhile.
    bool Start();
    // TERM, then a wait of at most 5 s before KILL. Nothing when stopped.
    void Stop();

    int port() const { return m_port; }
    bool running() const { return m_server.running(); }
    // Why the last call failed, for the test's message.
    const std::string& error() const { return m_error; }
    std::string log() const;

private:
    bool Configure();
    bool Fail(const std::string& why);
    enum class Readiness
    {
        Listening,
        PortTaken,
        Failed
    };
    Readiness WaitUntilListening();

    ScratchFolder m_folder;
    std::string m_configuration;
    int m_port = 0;
    ChildProcess m_server;
    std::string m_error;
};

} // namespace testsupport
