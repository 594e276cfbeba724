// Feeds arbitrary bytes to the platform's HTTP client: with an even first
// byte the rest is the answer a loopback server gives to a request, with an
// odd one the rest is a URL to parse. libcurl reads the answer; what is ours
// is the head limit, the run loop driving and the delegate's calls: whatever
// a server answers, the request must end with one clear success or failure.
// Answers naming a Location are skipped, since a redirect could lead the
// client off the loopback.
#include "platform/net/HttpConnection.h"
#include "platform/net/HttpConnectionDelegate.h"
#include "platform/net/HttpUrl.h"
#include "platform/runloop/RunLoop.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

class Ending : public platform::HttpConnectionDelegate
{
public:
    void connectionDidReceiveResponse(platform::HttpConnection&, int) override { }
    void connectionDidReceiveData(platform::HttpConnection&, const char*, size_t) override { }
    void connectionDidFailWithError(platform::HttpConnection&, const std::string&) override { end(); }
    void connectionDidFinishLoading(platform::HttpConnection&) override { end(); }

    void end()
    {
        if (++ends != 1)
            std::abort(); // a request ends once
        connection.reset();
    }

    std::unique_ptr<platform::HttpConnection> connection;
    int ends = 0;
};

// A listening loopback socket for the whole run (non-blocking, so that no
// accept can stall the campaign); its URL.
int s_listener = -1;
std::string s_url;

void listen()
{
    s_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fcntl(s_listener, F_SETFL, O_NONBLOCK) != 0 ||
        bind(s_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(s_listener, 4) != 0 ||
        getsockname(s_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    s_url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
}

bool namesALocation(const uint8_t* data, size_t size)
{
    static const char name[] = "location";
    return std::search(data, data + size, name, name + sizeof name - 1,
                       [](uint8_t a, char b) { return std::tolower(a) == b; }) != data + size;
}

// The next pending connection, or -1 when none is.
int acceptPending()
{
    const int server = accept(s_listener, nullptr, nullptr);
    if (server < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED) {
        std::perror("fuzz_http: accept");
        std::abort();
    }
    return server;
}

// Closes what an earlier input's client left pending after its turn ended.
void dropStaleConnections()
{
    for (int stale = acceptPending(); stale >= 0; stale = acceptPending())
        close(stale);
}

// Runs the loop, which lets curl connect, until the client's connection is
// accepted; -1 when the request ends first or none comes within the
// request's own time-out (a loaded machine: the input is then skipped).
int acceptClient(platform::RunLoop& loop, const Ending& delegate, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    pollfd waiting{ s_listener, POLLIN, 0 };
    while (delegate.connection && std::chrono::steady_clock::now() < deadline) {
        if (poll(&waiting, 1, 0) > 0) {
            const int server = acceptPending();
            if (server >= 0)
                return server;
        }
        loop.runOnce(0.01);
    }
    return -1;
}

void answer(const uint8_t* data, size_t size)
{
    if (namesALocation(data, size))
        return;
    dropStaleConnections();
    constexpr double kTimeout = 5.0;
    platform::RunLoop loop;
    Ending delegate;
    delegate.connection = platform::HttpConnection::start(loop, s_url.c_str(), kTimeout, delegate);
    if (!delegate.connection)
        std::abort();
    const int server = acceptClient(loop, delegate, kTimeout);
    if (server < 0) {
        delegate.connection.reset();
        return;
    }
    if (size > 0 && write(server, data, size) != static_cast<ssize_t>(size))
        std::abort();
    shutdown(server, SHUT_WR);
    for (int turns = 0; delegate.connection && turns < 10000; ++turns)
        loop.runOnce(0.01);
    if (delegate.ends != 1)
        std::abort(); // the answer is complete: the request must have ended
    close(server);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    listen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 1 << 16)
        return 0;
    if (s_listener < 0)
        listen();
    if (data[0] % 2 == 0) {
        answer(data + 1, size - 1);
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    platform::HttpUrl url;
    url.parse(text.c_str());
    return 0;
}
