#pragma once
// A small asynchronous HTTP/1.0 GET over POSIX sockets, driven by the run
// loop: host look-up on a detached thread (numeric addresses skip it), a
// non-blocking connect, the request, then the response head and body handed
// to the delegate as they arrive. It asks caches not to answer and closes
// the connection after one response. There is no TLS: https URLs are refused
// at start.

#include "platform/HttpUrl.h"
#include "platform/RunLoopSource.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class HttpConnectionDelegate;
class RunLoop;

class HttpConnection : public RunLoopSource
{
public:
    // The longest response head accepted; a longer one fails the request.
    static constexpr size_t MAX_HEAD = 16 * 1024;

    // Null when the URL is not an http URL this client can fetch, or when no
    // connection can be opened to a numeric address.
    static std::unique_ptr<HttpConnection> start(RunLoop& loop, const char* url, double timeoutSeconds,
                                                 HttpConnectionDelegate& delegate);
    ~HttpConnection() override;
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // Stops the request; the delegate hears nothing more.
    void cancel();
    const std::string& url() const { return m_urlText; }

    int pollDescriptor() const override;
    short pollEvents() const override;
    void progress(short revents, double now) override;

private:
    struct Lookup;
    enum class State { Resolving, Connecting, Sending, ReadingHead, ReadingBody, Done };

    HttpConnection(RunLoop& loop, const HttpUrl& url, const char* urlText, double timeout,
                   HttpConnectionDelegate& delegate);

    // Runs on the look-up thread.
    static void lookUp(const std::string& host, int port, Lookup* result);
    // False when no request could be started.
    bool resolve();
    bool connectNext();
    void connectOrFail();
    void finishConnect();
    void send();
    void receive();
    bool takeHead();
    void deliverBody(const char* data, size_t size);
    void touch();
    void closeSocket();
    // Both end the request and may see the connection destroyed by the
    // delegate: callers return at once.
    void fail(const std::string& description);
    void finish();

    RunLoop& m_loop;
    HttpUrl m_url;
    std::string m_urlText;
    double m_timeout;
    HttpConnectionDelegate& m_delegate;

    State m_state = State::Resolving;
    std::shared_ptr<Lookup> m_lookup;
    std::vector<std::vector<unsigned char>> m_addresses;
    size_t m_nextAddress = 0;
    int m_socket = -1;
    double m_deadline = 0.0;

    std::string m_request;
    size_t m_sent = 0;
    std::string m_head;
    bool m_hasLength = false;
    unsigned long long m_remaining = 0;
    char m_buffer[4096];
};

} // namespace platform
