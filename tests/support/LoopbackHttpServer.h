#pragma once
// A tiny HTTP server on 127.0.0.1 for client tests. It listens on a free
// port, answers each connection with the canned response once it has read
// the request head (or with the one set for the request's path), records the
// request heads, and stops at destruction.

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackHttpServer
{
public:
    enum class Mode {
        Answer,       // send the response and close
        CloseAtOnce,  // close without answering
        Hold,         // keep the connection open and say nothing
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool isListening() const { return m_listener >= 0; }
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;

    // The raw bytes sent as the answer (status line, headers and body).
    void setResponse(const std::string& raw, Mode mode = Mode::Answer);
    // A 200 response with a Content-Length and the given body.
    void setBody(const std::string& body);
    // The raw answer to requests for exactly this path, over the canned one.
    void setResponseForPath(const std::string& path, const std::string& raw);

    std::vector<std::string> requests() const;

private:
    void serve();
    void handle(int client);
    std::string responseFor(const std::string& head) const;

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::string m_response;
    Mode m_mode = Mode::Answer;
    std::map<std::string, std::string> m_pathResponses;
    std::vector<std::string> m_requests;
    std::vector<int> m_held;
    std::thread m_thread;
};

} // namespace testsupport
