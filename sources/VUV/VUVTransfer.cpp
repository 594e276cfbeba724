/*
 * Fetches one URL over a plain socket, blocking its caller but staying open to an abort. get runs
 * the steps in order: parse the server, open a socket, look the host up, connect, send
 * requestText's lines, then let readAnswer feed the bytes to a VUVHttpReply that writes to the
 * caller's buffer. Socket waits go through waitFor, which polls in short slices and checks the
 * abort flag and the idle time between them. A step that fails ends the transfer with complete
 * still false.
 */
#include "VUV/VUVTransfer.h"

#include "VUV/VUVHostLookup.h"
#include "VUV/VUVHttpReply.h"
#include "VUV/VUVTrace.h"
#include "platform/net/HttpUrl.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>

namespace vuv {

namespace {

constexpr int kConnects = 6;
constexpr size_t kChunk = 512;
constexpr int kSliceMs = static_cast<int>(VUVTransfer::kSlice * 1000);

double steadySeconds()
{
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set, which would upset the idle
    // time-out.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool aborted(const VUVTransfer::Request& request)
{
    return request.abort && request.abort->load();
}

// Closes the socket when it goes out of scope.
class Socket
{
public:
    // The descriptor is negative when the system gives none, so callers check fd() before use.
    Socket() : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) { }
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time, perhaps after it had been given to
    // something else.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

enum class Wait
{
    Ready,
    Idle, // the idle time-out passed
    Aborted,
    Error
};

// Waits in slices until fd has the events, the request aborts or the
// connection has been idle since `since` for the time-out.
Wait waitFor(int fd, short events, const VUVTransfer::Request& request, double since)
{
    for (;;) {
        if (aborted(request))
            return Wait::Aborted;
        // The caller chooses since: reading passes the time of the last byte, while connecting and
        // sending pass the present, so each of their waits gets the full time-out.
        if (steadySeconds() - since >= request.idleTimeout)
            return Wait::Idle;
        pollfd p{ fd, events, 0 };
        const int ready = ::poll(&p, 1, kSliceMs);
        // Errors and hang-ups also make poll return a positive count, so Ready means only that the
        // next socket call will not block; that call finds the error.
        if (ready > 0)
            return Wait::Ready;
        // 0 is a slice that ran out and EINTR a signal; both go round again to the two checks
        // above.
        if (ready < 0 && errno != EINTR)
            return Wait::Error;
    }
}

// One connect on a fresh socket, waited for in slices.
bool connectOnce(Socket& socket, const sockaddr_in& address, const VUVTransfer::Request& request)
{
    const int fd = socket.fd();
    VUVTransfer::setNonBlocking(fd);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return true;
    // False stands for a refusal, a time-out and an abort alike; get asks the flag to tell them
    // apart.
    if (errno != EINPROGRESS || waitFor(fd, POLLOUT, request, steadySeconds()) != Wait::Ready)
        return false;
    // A non-blocking connect makes the socket writable on failure too; SO_ERROR holds the outcome.
    int error = 0;
    socklen_t length = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

bool sendAll(int fd, const std::string& text, const VUVTransfer::Request& request)
{
    size_t sent = 0;
    while (sent < text.size()) {
        // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (waitFor(fd, POLLOUT, request, steadySeconds()) != Wait::Ready)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// Reads the answer into reply until it is complete or refused, the peer
// closes, the connection errs or idles, or the request aborts.
void readAnswer(int fd, VUVHttpReply& reply, const VUVTransfer::Request& request, VUVTransfer::Result& result)
{
    uint8_t chunk[kChunk];
    double lastByte = steadySeconds();
    while (reply.progress() == VUVHttpReply::Reading) {
        const Wait wait = waitFor(fd, POLLIN, request, lastByte);
        if (wait == Wait::Aborted) {
            result.aborted = true;
            return;
        }
        if (wait != Wait::Ready) {
            trace(1, wait == Wait::Idle ? "Connection idle for too long\n" : "Connection error\n");
            return;
        }
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            // Only real bytes restart the idle time; a wake-up without data does not.
            lastByte = steadySeconds();
            reply.receive(chunk, static_cast<size_t>(n));
        } else if (n == 0) {
            // The end of the stream is no error here, as an HTTP/1.0 body may end with the
            // connection. The reply judges it, and the loop relies on close taking it out of
            // Reading.
            reply.close();
        } else if (errno != EAGAIN && errno != EINTR) {
            trace(1, "Connection error\n");
            return;
        }
    }
    if (reply.progress() == VUVHttpReply::Refused)
        trace(1, "Refused answer: %s\n", reply.why());
}

} // namespace

std::string VUVTransfer::requestText(const Request& request)
{
    // The empty line at the end closes the header; without it the server would wait for more.
    return "GET " + request.url + " HTTP/1.0\r\n" + "From: VUVClient!\r\n" + "Host: " + request.hostLine + "\r\n" +
        "User-Agent: VUVClient\r\n" + "\r\n";
}

void VUVTransfer::setNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0)
        std::puts("F_GETFL error");
    else if (::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0)
        std::puts("F_SETFL error");
}

std::string VUVTransfer::authority(const std::string& server)
{
    platform::HttpUrl url;
    if (!url.parse(server.c_str()) || url.isHttps())
        return {};
    // Port 80 is HTTP's default and is left out; port 8080 gives "host:8080".
    return url.port() == 80 ? url.host() : url.host() + ":" + std::to_string(url.port());
}

VUVTransfer::Result VUVTransfer::get(const Request& request, uint8_t* buffer, size_t capacity)
{
    Result result;
    platform::HttpUrl server;
    if (!server.parse(request.server.c_str()) || server.isHttps()) {
        trace(1, "Couldn't do gethostbyname.\n");
        return result;
    }
    // Held by pointer because a Socket cannot be assigned, yet each new connect attempt needs a
    // fresh one.
    auto socket = std::make_unique<Socket>();
    if (socket->fd() < 0) {
        trace(1, "Couldn't get a socket.\n");
        return result;
    }
    sockaddr_in address{};
    switch (VUVHostLookup::find(server.host(), request.abort, kSlice, address.sin_addr)) {
    case VUVHostLookup::ABORTED:
        result.aborted = true;
        return result;
    case VUVHostLookup::NOT_FOUND:
        trace(1, "Couldn't do gethostbyname.\n");
        return result;
    case VUVHostLookup::FOUND:
        break;
    }
    trace(1, "gethostbyname is ok.\n");
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.port()));

    // Failures one to five are logged by number and tried again; the sixth gives up. Against a
    // silent server that takes six idle time-outs, about 90 seconds by default.
    for (int attempt = 0; !connectOnce(*socket, address, request); ++attempt) {
        // Asked before the count, so that an abort during the last attempt is still reported as an
        // abort.
        if (aborted(request)) {
            result.aborted = true;
            return result;
        }
        if (attempt + 1 == kConnects) {
            trace(1, "Couldn't connect.\n");
            return result;
        }
        trace(1, "Failed connection attempt n\xC2\xAA%d\n", attempt + 1);
        // A socket whose connect failed is not tried again.
        socket = std::make_unique<Socket>();
        if (socket->fd() < 0) {
            trace(1, "Couldn't get a socket.\n");
            return result;
        }
    }

    trace(1, "Attempting to download %s\n", request.url.c_str());
    if (!sendAll(socket->fd(), requestText(request), request)) {
        result.aborted = aborted(request);
        trace(1, "Couldn't send the request.\n");
        return result;
    }
    VUVHttpReply reply(buffer, capacity);
    readAnswer(socket->fd(), reply, request, result);
    result.complete = reply.progress() == VUVHttpReply::Complete;
    result.status = reply.status();
    // The status is passed on even from a broken answer, but the length stays 0, so a partial body
    // is not taken for a whole one.
    result.length = result.complete ? reply.bodyLength() : 0;
    return result;
}

} // namespace vuv
