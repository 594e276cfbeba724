#pragma once
// A tiny HTTP server on 127.0.0.1 for client tests. It listens on a free
// port, reads each whole request (head, and a body of its Content-Length),
// records it and counts it by path, answers with the canned response (or the
// script routed to the request's path) or plays a script of writes, pauses
// and holds, and stops at destruction or when told. Connections are served
// one at a time.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackHttpServer
{
public:
    enum class Mode
    {
        Answer, // send the response and close
        CloseAtOnce, // close without answering
        Hold, // keep the connection open and say nothing
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    // Stops serving and closes the held connections, so that their clients
    // see the close now; the destructor's stop then does nothing more.
    void stop();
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
    // The raw answer to requests for this path, over the canned one.
    void setResponseForPath(const std::string& path, const std::string& raw);

    // One step of a scripted answer.
    struct Step
    {
        enum Kind
        {
            Write,
            Pause,
            Hold
        };
        Kind kind;
        std::string bytes; // Write
        int milliseconds; // Pause
    };
    using Script = std::vector<Step>;

    // Every later connection plays the script, then closes unless it held.
    void setScript(Script script);
    // Requests for the path play the script, over the canned answer and a
    // set script. A request's path is its target without the query, and
    // without the scheme and host of an absolute-form target. An empty script
    // closes before the head.
    void setRoute(const std::string& path, Script script);
    // Requests seen for the path.
    size_t hits(const std::string& path) const;
    // Every later connection plays the script the responder picks for its
    // whole request (called on the server's thread); over a set script.
    using Responder = std::function<Script(const std::string& request)>;
    void setResponder(Responder responder);

    // Scripts of the common answers, all with status 200.
    static Script contentLength(const std::string& body);
    static Script chunked(const std::vector<std::string>& chunks);
    // No length field: the body, then the server closes.
    static Script noLength(const std::string& body);
    // The head written in two pieces with a pause between them.
    static Script splitHead(const std::string& body, int pauseMs);
    // A head promising the body, part of it, then silence or a close.
    static Script stall(const std::string& body, size_t sentBytes);
    static Script earlyClose(const std::string& body, size_t sentBytes);
    // A response of that status with a Content-Length and the body.
    static Script status(int code, const std::string& body);
    // A 302 to the location.
    static Script redirect(const std::string& location);
    // The head, then the body a piece at a time with a pause before each.
    static Script drip(const std::string& body, size_t pieceBytes, int pauseMs);
    // The path of a request: its target without the query, and without the
    // scheme and host of an absolute form.
    static std::string requestPath(const std::string& request);

    // The whole requests, bodies included, in arrival order.
    std::vector<std::string> requests() const;
    size_t requestCount() const;

private:
    void serve();
    void handle(int client);
    std::string readRequest(int client);
    bool play(int client, const Script& script);
    Script scriptFor(const std::string& request) const;
    void pause(int milliseconds) const;

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{ false };
    mutable std::mutex m_mutex;
    std::string m_response;
    Mode m_mode = Mode::Answer;
    Script m_script;
    Responder m_responder;
    std::map<std::string, Script> m_routes;
    std::map<std::string, size_t> m_hits;
    std::vector<std::string> m_requests;
    std::vector<int> m_held;
    std::thread m_thread;
};

} // namespace testsupport
