#pragma once
// A player service on 127.0.0.1 for the client copies' tests: a loopback
// server that answers each request by its function id (the decoded field 1
// of its "b=" text) with what the test set for that id, and records every
// request as its decoded fields with its transport. An id with nothing set
// finds the connection closed at once.

#include "support/LoopbackHttpServer.h"

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class ScriptedPlayerService
{
public:
    enum class Transport
    {
        Get,
        FormPost,
        Other
    };

    struct Request
    {
        Transport transport = Transport::Other;
        // The '|'-separated fields of the decoded text.
        std::vector<std::string> fields;
        // The decoded text itself, final '|' included.
        std::string text;
        // The "v=" value (query of a GET, form body of a POST).
        std::string version;
        std::string raw;
    };

    ScriptedPlayerService();

    bool isListening() const { return m_server.isListening(); }
    int port() const { return m_server.port(); }

    // A 200 answer of the text with its Content-Length.
    void answer(int functionId, const std::string& text);
    // The same, the texts in turn: each request of the id gets the next
    // one, the last from then on.
    void answerInTurn(int functionId, const std::vector<std::string>& texts);
    // The same without Content-Length: the text, then the server closes.
    void answerWithoutLength(int functionId, const std::string& text);
    // The same as answer, written in three pieces with pauses, its head
    // fields in lower case.
    void answerInPieces(int functionId, const std::string& text);
    // A head promising the text, then silence with the connection open.
    void stall(int functionId, const std::string& text);
    // A head promising the text and part of it, then the server closes.
    void closeEarly(int functionId, const std::string& text);
    void script(int functionId, LoopbackHttpServer::Script script);
    // Each request of the id plays what the responder picks for it, in
    // place of what was set before (called on the server's thread).
    using Responder = std::function<LoopbackHttpServer::Script(const Request& request)>;
    void answerBy(int functionId, Responder responder);

    std::vector<Request> requests() const;
    // The encoded texts ("b=" values) of the requests with the field, as
    // they went over the wire: what a log line showing a request would hold.
    std::vector<std::string> encodedRequestsWith(const std::string& field) const;
    size_t requestCount() const { return m_server.requestCount(); }

    static Request decode(const std::string& raw);

private:
    LoopbackHttpServer::Script respond(const std::string& raw);

    LoopbackHttpServer m_server;
    mutable std::mutex m_mutex;
    std::map<int, LoopbackHttpServer::Script> m_scripts;
    std::map<int, std::deque<std::string>> m_turns;
    std::map<int, Responder> m_responders;
};

} // namespace testsupport
