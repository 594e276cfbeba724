/*
 * Serves scripted HTTP answers over a loopback TCP socket from one background thread. The
 * constructor binds the socket and starts the thread, which accepts a connection, reads and
 * records its request, picks a Script and plays it before taking the next. The static builders
 * turn bodies into the Write, Pause and Hold steps of such scripts. Setters and counters called by
 * a test share their state with the thread under m_mutex, while the atomic m_stop ends its polling
 * and pauses.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

namespace testsupport {

LoopbackHttpServer::LoopbackHttpServer()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, which lets the system choose one; getsockname then reads the choice back
    // into address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_listener, 8) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (m_listener >= 0)
            ::close(m_listener);
        // No thread starts after a failure, and isListening reports it through this -1.
        m_listener = -1;
        return;
    }
    m_port = ntohs(address.sin_port);
    // The canned answer is in place before the thread can take a connection.
    setBody("");
    m_thread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    stop();
}

void LoopbackHttpServer::stop()
{
    m_stop = true;
    // The thread appends to m_held without the mutex, so the list may be touched only after the
    // join.
    if (m_thread.joinable())
        m_thread.join();
    for (int fd : m_held)
        ::close(fd);
    m_held.clear();
    if (m_listener >= 0)
        ::close(m_listener);
    m_listener = -1;
}

std::string LoopbackHttpServer::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void LoopbackHttpServer::setResponse(const std::string& raw, Mode mode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_response = raw;
    m_mode = mode;
    // A set script outranks the canned response and would hide the new one. Routes and the
    // responder outrank both and stay in force.
    m_script.clear();
}

void LoopbackHttpServer::setScript(Script script)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script = std::move(script);
}

void LoopbackHttpServer::setResponder(Responder responder)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_responder = std::move(responder);
}

namespace {

const char kOkHead[] = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";

LoopbackHttpServer::Step writeStep(const std::string& bytes)
{
    return { LoopbackHttpServer::Step::Write, bytes, 0 };
}

std::string lengthHead(size_t length)
{
    return kOkHead + std::string("Content-Length: ") + std::to_string(length) + "\r\n\r\n";
}

std::string hex(size_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%zx", value);
    return text;
}

// The Content-Length of a request head, 0 when absent.
size_t requestBodyLength(const std::string& head)
{
    // Lowering the case keeps every offset, so a position found in the copy also holds in head.
    std::string lower = head;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const size_t field = lower.find("\r\ncontent-length:");
    if (field == std::string::npos)
        return 0;
    // 17 is the length of the search text: two bytes of line break and fifteen of field name and
    // colon. strtoull skips the blanks before the digits.
    const unsigned long long length = std::strtoull(head.c_str() + field + 17, nullptr, 10);
    // The cap of 64 MiB stays below readRequest's limit of 80 MiB and keeps its sum of head and
    // body from overflowing.
    return std::min<unsigned long long>(length, 64ull << 20);
}

} // namespace

LoopbackHttpServer::Script LoopbackHttpServer::contentLength(const std::string& body)
{
    return { writeStep(lengthHead(body.size()) + body) };
}

// Each chunk is its size in hexadecimal, a line break, the bytes and another line break, so 26
// bytes start with "1a". A size of 0 ends the body, which is why an empty chunk cannot stand in
// the middle.
LoopbackHttpServer::Script LoopbackHttpServer::chunked(const std::vector<std::string>& chunks)
{
    Script script{ writeStep(kOkHead + std::string("Transfer-Encoding: chunked\r\n\r\n")) };
    for (const std::string& chunk : chunks)
        script.push_back(writeStep(hex(chunk.size()) + "\r\n" + chunk + "\r\n"));
    script.push_back(writeStep("0\r\n\r\n"));
    return script;
}

LoopbackHttpServer::Script LoopbackHttpServer::noLength(const std::string& body)
{
    return { writeStep(kOkHead + std::string("\r\n") + body) };
}

LoopbackHttpServer::Script LoopbackHttpServer::splitHead(const std::string& body, int pauseMs)
{
    const std::string response = lengthHead(body.size()) + body;
    // Cuts inside a header name: the status line takes 17 bytes, so the first piece is 22 bytes
    // long and ends in "Conte".
    const size_t half = response.find("Content-Type") + 5;
    return { writeStep(response.substr(0, half)), { Step::Pause, "", pauseMs }, writeStep(response.substr(half)) };
}

LoopbackHttpServer::Script LoopbackHttpServer::stall(const std::string& body, size_t sentBytes)
{
    // The head promises the full size whatever is sent. The Hold makes play return false, so the
    // client waits on an open socket until stop; earlyClose leaves it out and the socket closes at
    // once.
    return { writeStep(lengthHead(body.size()) + body.substr(0, sentBytes)), { Step::Hold, "", 0 } };
}

LoopbackHttpServer::Script LoopbackHttpServer::earlyClose(const std::string& body, size_t sentBytes)
{
    return { writeStep(lengthHead(body.size()) + body.substr(0, sentBytes)) };
}

LoopbackHttpServer::Script LoopbackHttpServer::status(int code, const std::string& body)
{
    return { writeStep("HTTP/1.0 " + std::to_string(code) +
                       " Status\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body) };
}

LoopbackHttpServer::Script LoopbackHttpServer::redirect(const std::string& location)
{
    return { writeStep("HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n") };
}

LoopbackHttpServer::Script LoopbackHttpServer::drip(const std::string& body, size_t pieceBytes, int pauseMs)
{
    Script script{ writeStep(lengthHead(body.size())) };
    // A body of 10 bytes in pieces of 4 goes out as 4, 4 and 2. pieceBytes must be above 0, or the
    // loop would not advance.
    for (size_t at = 0; at < body.size(); at += pieceBytes) {
        script.push_back({ Step::Pause, "", pauseMs });
        script.push_back(writeStep(body.substr(at, pieceBytes)));
    }
    return script;
}

std::string LoopbackHttpServer::requestPath(const std::string& request)
{
    // The target lies between the first two spaces; a request without both has an empty path, and
    // is counted under that.
    const size_t start = request.find(' ');
    const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    if (end == std::string::npos)
        return {};
    std::string target = request.substr(start + 1, end - start - 1);
    const size_t scheme = target.find("://");
    if (scheme != std::string::npos && scheme < target.find('/')) {
        const size_t path = target.find('/', scheme + 3);
        target = path == std::string::npos ? "/" : target.substr(path);
    }
    return target.substr(0, target.find('?'));
}

void LoopbackHttpServer::setBody(const std::string& body)
{
    // Going through setResponse also drops a set script and returns the mode to Answer.
    setResponse("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\n\r\n" + body);
}

std::vector<std::string> LoopbackHttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

size_t LoopbackHttpServer::requestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.size();
}

void LoopbackHttpServer::serve()
{
    while (!m_stop) {
        pollfd p{ m_listener, POLLIN, 0 };
        // The 20 ms limit bounds how long an idle server takes to notice m_stop.
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0)
            handle(client);
    }
}

std::string LoopbackHttpServer::readRequest(int client)
{
    std::string request;
    size_t wanted = std::string::npos; // head end plus body, once the head is in
    char buffer[4096];
    while (!m_stop && request.size() < wanted && request.size() < (80u << 20)) {
        pollfd p{ client, POLLIN, 0 };
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        // A client that closes early ends the read, and what came so far is still recorded and
        // answered.
        if (n <= 0)
            break;
        request.append(buffer, static_cast<size_t>(n));
        const size_t headEnd = request.find("\r\n\r\n");
        // Set once, when the blank line is first seen. With headEnd at 50 and a Content-Length of
        // 10, reading goes on until 64 bytes are in.
        if (wanted == std::string::npos && headEnd != std::string::npos)
            wanted = headEnd + 4 + requestBodyLength(request.substr(0, headEnd + 2));
    }
    return request;
}

// In short slices, so that a long drip never holds up the server's end.
void LoopbackHttpServer::pause(int milliseconds) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!m_stop && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(milliseconds, 5)));
}

// Returns whether the caller should close the socket. A Hold ends the script there, so steps after
// it are not played.
bool LoopbackHttpServer::play(int client, const Script& script)
{
    for (const Step& step : script) {
        if (step.kind == Step::Hold)
            return false;
        if (step.kind == Step::Pause) {
            pause(step.milliseconds);
            continue;
        }
        size_t sent = 0;
        while (sent < step.bytes.size()) {
            // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client's
            // early close into an error return instead of a SIGPIPE that would end the test
            // program.
            const ssize_t n = ::send(client, step.bytes.data() + sent, step.bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return true;
            sent += static_cast<size_t>(n);
        }
    }
    return true;
}

void LoopbackHttpServer::setResponseForPath(const std::string& path, const std::string& raw)
{
    setRoute(path, { writeStep(raw) });
}

void LoopbackHttpServer::setRoute(const std::string& path, Script script)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_routes[path] = std::move(script);
}

size_t LoopbackHttpServer::hits(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Looks up with find because operator[] would add an entry and cannot be used in a const
    // method.
    const auto it = m_hits.find(path);
    return it == m_hits.end() ? 0 : it->second;
}

// Called with the mutex held.
LoopbackHttpServer::Script LoopbackHttpServer::scriptFor(const std::string& request) const
{
    // The responder runs under the mutex, which is not recursive: it must not call this server's
    // setters, hits or requests, or the thread would deadlock.
    if (m_responder)
        return m_responder(request);
    // An empty script counts as an answer on a route, but as "not set" in m_script, where it falls
    // through to the mode.
    const auto route = m_routes.find(requestPath(request));
    if (route != m_routes.end())
        return route->second;
    if (!m_script.empty())
        return m_script;
    if (m_mode == Mode::Answer)
        return { writeStep(m_response) };
    if (m_mode == Mode::Hold)
        return { { Step::Hold, "", 0 } };
    // With nothing to play, play returns true and handle closes the socket, as CloseAtOnce asks.
    return {};
}

void LoopbackHttpServer::handle(int client)
{
    const std::string request = readRequest(client);
    Script script;
    {
        // Recording comes before the answer, so a client that has its response already finds the
        // request counted. The script is copied out so that play can pause without blocking the
        // test's calls.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
        ++m_hits[requestPath(request)];
        script = scriptFor(request);
    }
    if (play(client, script))
        ::close(client);
    else
        m_held.push_back(client);
}

} // namespace testsupport
