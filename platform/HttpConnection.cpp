/*
 * Runs one HTTP GET on the run loop without blocking it. The loop polls the socket and calls
 * progress, which moves the request through resolving, connecting, sending, reading the head and
 * reading the body, one handler per state. Host names are looked up on a detached thread that
 * shares only a Lookup with the connection. Every end, good or bad, goes through cancel before the
 * delegate hears of it, so handlers return at once after fail or finish and touch no member.
 */
#include "platform/HttpConnection.h"

#include "platform/HttpConnectionDelegate.h"
#include "platform/RunLoop.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <thread>

namespace platform {

// The result of a host look-up, shared with the thread that makes it so that
// a cancelled request can simply forget it.
struct HttpConnection::Lookup
{
    // Set last by the thread and read first by the loop: the release and acquire pair makes the
    // other two fields visible once this is true.
    std::atomic<bool> done{false};
    std::string error;
    std::vector<std::vector<unsigned char>> addresses;
};

namespace {

std::vector<unsigned char> bytesOf(const void* address, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(address);
    return std::vector<unsigned char>(p, p + size);
}

// The sockaddr of a numeric IPv4 or IPv6 host, or nothing.
std::vector<unsigned char> numericAddress(const std::string& host, int port)
{
    sockaddr_in v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(static_cast<uint16_t>(port));
        return bytesOf(&v4, sizeof v4);
    }
    return {};
}

// Case-insensitive search for a header's value in a response head.
bool headerValue(const std::string& head, const char* name, std::string& value)
{
    const size_t nameLength = std::strlen(name);
    // Starting at the first line break skips the status line. In "HTTP/1.0 200 OK",
    // "Content-Length: 5" the break is at 15, the name starts at 17, its colon is at 31 and the
    // value at 33.
    size_t line = head.find("\r\n");
    while (line != std::string::npos && line + 2 < head.size()) {
        const size_t start = line + 2;
        const size_t end = head.find("\r\n", start);
        if (end == std::string::npos)
            return false;
        // The colon must directly follow the name, so a longer header name with the same beginning
        // does not match.
        if (end - start > nameLength && head[start + nameLength] == ':' &&
            strncasecmp(head.c_str() + start, name, nameLength) == 0) {
            size_t v = start + nameLength + 1;
            while (v < end && (head[v] == ' ' || head[v] == '\t'))
                ++v;
            value = head.substr(v, end - v);
            return true;
        }
        line = end;
    }
    return false;
}

} // namespace

std::unique_ptr<HttpConnection> HttpConnection::start(RunLoop& loop, const char* url,
                                                       double timeoutSeconds,
                                                       HttpConnectionDelegate& delegate)
{
    HttpUrl parsed;
    if (!parsed.parse(url) || parsed.isHttps())
        return nullptr;
    std::unique_ptr<HttpConnection> connection(
        new HttpConnection(loop, parsed, url, timeoutSeconds, delegate));
    // When no connection attempt can even begin, the caller gets null and the delegate is not
    // called; later failures go to the delegate.
    if (!connection->resolve())
        return nullptr;
    return connection;
}

HttpConnection::HttpConnection(RunLoop& loop, const HttpUrl& url, const char* urlText,
                               double timeout, HttpConnectionDelegate& delegate)
    : m_loop(loop), m_url(url), m_urlText(urlText), m_timeout(timeout), m_delegate(delegate)
{
    // HTTP/1.0 with "Connection: close" lets the server mark the end of a body without a length by
    // closing.
    m_request = "GET " + m_url.target() + " HTTP/1.0\r\nHost: " + m_url.host();
    if (m_url.port() != 80)
        m_request += ":" + std::to_string(m_url.port());
    m_request += "\r\nCache-Control: no-cache\r\nPragma: no-cache\r\nAccept: */*\r\n"
                 "Connection: close\r\n\r\n";
    touch();
    m_loop.addSource(this);
}

HttpConnection::~HttpConnection()
{
    cancel();
}

// Runs again from the destructor after a finished or failed request, so each step, removeSource
// included, has to tolerate a repeat. Dropping m_lookup releases only this side's share; a running
// look-up still owns its own.
void HttpConnection::cancel()
{
    closeSocket();
    m_lookup.reset();
    m_state = State::Done;
    m_loop.removeSource(this);
}

// The timeout limits silence, not the whole request: with 10 seconds, data arriving at second 9
// moves the deadline to 19.
void HttpConnection::touch()
{
    m_deadline = RunLoop::now() + m_timeout;
}

void HttpConnection::closeSocket()
{
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
}

bool HttpConnection::resolve()
{
    std::vector<unsigned char> numeric = numericAddress(m_url.host(), m_url.port());
    if (!numeric.empty()) {
        m_addresses.push_back(std::move(numeric));
        return connectNext();
    }
    m_lookup = std::make_shared<Lookup>();
    // Captures copies and no pointer to the connection, which may be destroyed while getaddrinfo
    // still blocks.
    std::thread([lookup = m_lookup, host = m_url.host(), port = m_url.port()] {
        lookUp(host, port, lookup.get());
    }).detach();
    return true;
}

void HttpConnection::lookUp(const std::string& host, int port, Lookup* result)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    // Passing the port as the service puts it into each returned address, ready for connect.
    const int error = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    if (error != 0) {
        result->error = gai_strerror(error);
    } else {
        for (addrinfo* a = list; a; a = a->ai_next)
            result->addresses.push_back(bytesOf(a->ai_addr, a->ai_addrlen));
        ::freeaddrinfo(list);
    }
    result->done.store(true, std::memory_order_release);
}

// Tries the addresses from m_nextAddress on and stops at the first attempt that begins. The index
// moves before the attempt, so a later call goes on with the following address; false means none
// is left.
bool HttpConnection::connectNext()
{
    closeSocket();
    while (m_nextAddress < m_addresses.size()) {
        const std::vector<unsigned char>& address = m_addresses[m_nextAddress++];
        const auto* sa = reinterpret_cast<const sockaddr*>(address.data());
        m_socket = ::socket(sa->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_socket < 0)
            continue;
        // EINPROGRESS is the usual answer of a non-blocking connect; the outcome is read in
        // finishConnect.
        if (::connect(m_socket, sa, static_cast<socklen_t>(address.size())) == 0 ||
            errno == EINPROGRESS) {
            m_state = State::Connecting;
            return true;
        }
        closeSocket();
    }
    return false;
}

void HttpConnection::connectOrFail()
{
    if (!connectNext())
        fail("Could not connect to the server.");
}

// With -1 there is nothing to poll, yet progress must still be called while resolving, since only
// there are the finished look-up and the deadline noticed.
int HttpConnection::pollDescriptor() const
{
    return m_state == State::Resolving || m_state == State::Done ? -1 : m_socket;
}

short HttpConnection::pollEvents() const
{
    return m_state == State::Connecting || m_state == State::Sending ? POLLOUT : POLLIN;
}

// Handlers return directly, so the deadline is checked only when nothing happened. It is not
// renewed between the look-up and a successful connect, so both share one timeout.
void HttpConnection::progress(short revents, double now)
{
    switch (m_state) {
    case State::Resolving:
        if (m_lookup && m_lookup->done.load(std::memory_order_acquire)) {
            const std::shared_ptr<Lookup> lookup = std::move(m_lookup);
            if (lookup->addresses.empty())
                return fail("A server with the specified hostname could not be found (" +
                            lookup->error + ").");
            m_addresses = lookup->addresses;
            return connectOrFail();
        }
        break;
    case State::Connecting:
        if (revents)
            return finishConnect();
        break;
    case State::Sending:
        if (revents)
            return send();
        break;
    case State::ReadingHead:
    case State::ReadingBody:
        if (revents)
            return receive();
        break;
    case State::Done:
        return;
    }
    if (now > m_deadline)
        fail("The request timed out.");
}

void HttpConnection::finishConnect()
{
    int error = 0;
    socklen_t length = sizeof error;
    // SO_ERROR holds the result of the non-blocking connect; an error moves on to the next
    // address.
    if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
        return connectOrFail();
    touch();
    m_state = State::Sending;
    send();
}

void HttpConnection::send()
{
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
    // process. A partial send is normal: if 80 of 120 bytes go, the next call starts at byte 80.
    const ssize_t n =
        ::send(m_socket, m_request.data() + m_sent, m_request.size() - m_sent, MSG_NOSIGNAL);
    if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return;
        return fail(std::string("Could not send the request: ") + std::strerror(errno) + ".");
    }
    touch();
    m_sent += static_cast<size_t>(n);
    if (m_sent == m_request.size())
        m_state = State::ReadingHead;
}

void HttpConnection::receive()
{
    const ssize_t n = ::recv(m_socket, m_buffer, sizeof m_buffer, 0);
    if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return;
        return fail(std::string("The network connection was lost: ") + std::strerror(errno) + ".");
    }
    touch();
    if (n == 0) {
        // A close is the proper end only for a body without a length or one fully received.
        if (m_state == State::ReadingHead || (m_hasLength && m_remaining > 0))
            return fail("The network connection was lost.");
        return finish();
    }
    if (m_state == State::ReadingBody)
        return deliverBody(m_buffer, static_cast<size_t>(n));

    m_head.append(m_buffer, static_cast<size_t>(n));
    // Searches all that has been gathered, as the blank line may be split between two reads.
    const size_t end = m_head.find("\r\n\r\n");
    if ((end == std::string::npos ? m_head.size() : end) > MAX_HEAD)
        return fail("The server's response head is too long.");
    if (end == std::string::npos)
        return;
    // Body bytes that came with the head are copied out before m_head is cut and then cleared by
    // takeHead.
    const std::string rest = m_head.substr(end + 4);
    // Keeps the last header's line break, without which headerValue would not find that header.
    m_head.resize(end + 2);
    if (!takeHead())
        return;
    // An empty body of known length 0 is delivered too, so that the request finishes without
    // another read.
    if (!rest.empty() || (m_hasLength && m_remaining == 0))
        deliverBody(rest.data(), rest.size());
}

// Reads the status line and the body's framing; tells the delegate. False
// when the request ended here (and the connection may be gone).
bool HttpConnection::takeHead()
{
    int major = 0, minor = 0, status = 0;
    if (std::sscanf(m_head.c_str(), "HTTP/%d.%d %3d", &major, &minor, &status) != 3 || status < 100 ||
        status > 999) {
        fail("The server's response could not be read.");
        return false;
    }
    std::string value;
    if (headerValue(m_head, "Transfer-Encoding", value) && strcasecmp(value.c_str(), "identity") != 0) {
        fail("The server's response uses an unsupported transfer encoding.");
        return false;
    }
    if (headerValue(m_head, "Content-Length", value)) {
        char* end = nullptr;
        errno = 0;
        const unsigned long long length = std::strtoull(value.c_str(), &end, 10);
        // strtoull accepts a minus sign and wraps the value, so the sign is refused separately;
        // trailing text such as "12abc" and overflow are refused as well.
        if (value.empty() || value[0] == '-' || *end != '\0' || errno == ERANGE) {
            fail("The server's response has a bad length.");
            return false;
        }
        m_hasLength = true;
        m_remaining = length;
    }
    m_state = State::ReadingBody;
    m_head.clear();
    m_head.shrink_to_fit();
    m_delegate.connectionDidReceiveResponse(*this, status);
    // The delegate may cancel in this callback, which shows here as Done, but must not destroy the
    // connection, whose state is still read.
    return m_state == State::ReadingBody;
}

void HttpConnection::deliverBody(const char* data, size_t size)
{
    // With 5 bytes outstanding and 8 received, 5 are delivered and the other 3 dropped.
    if (m_hasLength && size > m_remaining)
        size = static_cast<size_t>(m_remaining);
    if (size > 0) {
        if (m_hasLength)
            m_remaining -= size;
        m_delegate.connectionDidReceiveData(*this, data, size);
        if (m_state != State::ReadingBody)
            return;
    }
    if (m_hasLength && m_remaining == 0)
        finish();
}

void HttpConnection::fail(const std::string& description)
{
    cancel();
    // Comes last because the delegate may destroy the connection here; the same holds in finish.
    m_delegate.connectionDidFailWithError(*this, description);
}

void HttpConnection::finish()
{
    cancel();
    m_delegate.connectionDidFinishLoading(*this);
}

} // namespace platform
