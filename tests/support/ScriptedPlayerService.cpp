/*
 * Turns what a test sets for a function id into the script the loopback server plays, and turns
 * recorded requests into fields a test can check. Three maps hold the settings, one per kind, and
 * setting an id in one clears it from the other two, so the latest setting wins. The server's
 * callback looks the id up under the mutex the setters take, so answers can change between
 * requests. Recorded requests stay raw in the server and are decoded anew on each query.
 */
#include "support/ScriptedPlayerService.h"

#include "support/TavrixRequestDecoder.h"

#include <algorithm>
#include <cstdlib>

namespace testsupport {

namespace {

using Step = LoopbackHttpServer::Step;

// The value of "v=" in the text, up to '&', ' ' or the line's end.
std::string versionIn(const std::string& text)
{
    const size_t at = text.find("&v=");
    if (at == std::string::npos)
        return "";
    // The search starts behind "&v=", so "GET /p?b=x&v=1.2 HTTP/1.1" gives "1.2", stopped by the
    // space. A value that runs to the end of the text meets no stop and is taken whole.
    const size_t end = text.find_first_of("& \r", at + 3);
    return text.substr(at + 3, end == std::string::npos ? std::string::npos : end - at - 3);
}

} // namespace

ScriptedPlayerService::ScriptedPlayerService()
{
    m_server.setResponder([this](const std::string& raw) { return respond(raw); });
}

void ScriptedPlayerService::script(int functionId, LoopbackHttpServer::Script script)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_turns.erase(functionId);
    m_responders.erase(functionId);
    m_scripts[functionId] = std::move(script);
}

void ScriptedPlayerService::answerBy(int functionId, Responder responder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scripts.erase(functionId);
    m_turns.erase(functionId);
    m_responders[functionId] = std::move(responder);
}

void ScriptedPlayerService::answer(int functionId, const std::string& text)
{
    script(functionId, LoopbackHttpServer::contentLength(text));
}

void ScriptedPlayerService::answerInTurn(int functionId, const std::vector<std::string>& texts)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scripts.erase(functionId);
    m_responders.erase(functionId);
    m_turns[functionId].assign(texts.begin(), texts.end());
}

void ScriptedPlayerService::answerWithoutLength(int functionId, const std::string& text)
{
    script(functionId, LoopbackHttpServer::noLength(text));
}

void ScriptedPlayerService::answerInPieces(int functionId, const std::string& text)
{
    const std::string head =
        "HTTP/1.1 200 OK\r\ncontent-type: text/plain\r\ncontent-length: " + std::to_string(text.size()) + "\r\n\r\n";
    // A one-digit length makes a head of 64 bytes, so third is 21 and the writes are 21, 21 and 22
    // bytes, the last with the text behind it. The second cut then falls between the '\r' and '\n'
    // that end the content-type line.
    const size_t third = head.size() / 3;
    script(functionId,
           { { Step::Write, head.substr(0, third), 0 },
             { Step::Pause, "", 20 },
             { Step::Write, head.substr(third, third), 0 },
             { Step::Pause, "", 20 },
             { Step::Write, head.substr(2 * third) + text, 0 } });
}

void ScriptedPlayerService::stall(int functionId, const std::string& text)
{
    script(functionId, LoopbackHttpServer::stall(text, 0));
}

void ScriptedPlayerService::closeEarly(int functionId, const std::string& text)
{
    script(functionId, LoopbackHttpServer::earlyClose(text, text.size() / 2));
}

ScriptedPlayerService::Request ScriptedPlayerService::decode(const std::string& raw)
{
    Request request;
    request.raw = raw;
    request.fields = tavrixRequestFields(raw);
    request.text = decodeTavrixBlob(tavrixBlobOf(raw));
    const size_t lineEnd = raw.find("\r\n");
    const std::string line = raw.substr(0, lineEnd);
    if (line.compare(0, 4, "GET ") == 0) {
        request.transport = Transport::Get;
        // Only the request line is searched, so a header that holds "&v=" can't pass for the
        // version.
        request.version = versionIn(line);
    } else if (line.compare(0, 5, "POST ") == 0 &&
               raw.find("Content-type: application/x-www-form-urlencoded") != std::string::npos) {
        request.transport = Transport::FormPost;
        const size_t headEnd = raw.find("\r\n\r\n");
        request.version = headEnd == std::string::npos ? "" : versionIn(raw.substr(headEnd + 4));
    }
    return request;
}

std::vector<ScriptedPlayerService::Request> ScriptedPlayerService::requests() const
{
    std::vector<Request> decoded;
    for (const std::string& raw : m_server.requests())
        decoded.push_back(decode(raw));
    return decoded;
}

std::vector<std::string> ScriptedPlayerService::encodedRequestsWith(const std::string& field) const
{
    std::vector<std::string> encoded;
    for (const Request& request : requests())
        if (std::find(request.fields.begin(), request.fields.end(), field) != request.fields.end())
            encoded.push_back(tavrixBlobOf(request.raw));
    return encoded;
}

LoopbackHttpServer::Script ScriptedPlayerService::respond(const std::string& raw)
{
    const std::vector<std::string> fields = tavrixRequestFields(raw);
    // Fewer than two fields give -1, and a field that doesn't start with a number gives 0 through
    // atoi; both are then looked up like other ids.
    const int functionId = fields.size() > 1 ? std::atoi(fields[1].c_str()) : -1;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto responder = m_responders.find(functionId);
    // The responder runs with m_mutex held, so it must not call a setter of this service: the
    // mutex isn't recursive.
    if (responder != m_responders.end())
        return responder->second(decode(raw));
    const auto turn = m_turns.find(functionId);
    if (turn != m_turns.end() && !turn->second.empty()) {
        // Copied before pop_front destroys it. With "a" and "b" set, the requests get a, b, b,
        // since the last text is never popped.
        const std::string text = turn->second.front();
        if (turn->second.size() > 1)
            turn->second.pop_front();
        return LoopbackHttpServer::contentLength(text);
    }
    const auto found = m_scripts.find(functionId);
    return found == m_scripts.end() ? LoopbackHttpServer::Script() : found->second;
}

} // namespace testsupport
