#pragma once
// An asynchronous HTTP(S) GET or POST driven by the run loop, built on a libcurl multi
// handle of its own: curl's sockets are gathered in an epoll set whose
// descriptor the run loop polls, and curl's timer is checked every turn.
// Redirects are followed (a few, to http or https only), chunked answers are
// decoded, and the answer's head and body are handed to the delegate as they
// arrive. It asks caches not to answer. A request hearing nothing for the
// time-out fails.

#include "platform/runloop/RunLoopSource.h"

#include <memory>
#include <string>

typedef void CURL;
typedef void CURLM;
struct curl_slist;

namespace platform {

class HttpConnectionDelegate;
class RunLoop;

class HttpConnection : public RunLoopSource
{
public:
    // The longest response head accepted; a longer one fails the request.
    static constexpr size_t MAX_HEAD = 16 * 1024;
    // How many redirects are followed before the request fails.
    static constexpr long MAX_REDIRECTS = 5;

    // Null when the URL is not an http or https URL that parses, or when no
    // request could be set up.
    static std::unique_ptr<HttpConnection> start(RunLoop& loop, const char* url, double timeoutSeconds,
                                                 HttpConnectionDelegate& delegate);
    // A POST of body with its Content-Type; null as start, and when the
    // content type is empty or holds a control character. A redirect of the
    // answer is followed by a GET, as browsers do.
    static std::unique_ptr<HttpConnection> post(RunLoop& loop, const char* url, double timeoutSeconds,
                                                const std::string& contentType, const std::string& body,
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
    // When curl's own timer runs out, else the request's time-out.
    double dueTime() const override;

private:
    HttpConnection(RunLoop& loop, const char* urlText, double timeout, HttpConnectionDelegate& delegate);

    static std::unique_ptr<HttpConnection> create(RunLoop& loop, const char* url, double timeoutSeconds,
                                                  HttpConnectionDelegate& delegate, const std::string* contentType,
                                                  const std::string* body);
    bool setUp(const std::string* contentType, const std::string* body);
    bool addHeader(const std::string& header);
    void release();
    void touch();
    // Lets curl act on the ready sockets and its due timer, then ends the
    // request if curl has.
    void perform(short revents, double now);
    void act(int socket, int events);
    // True when curl has ended the request (and the connection may be gone).
    bool takeResult();
    // Tells the delegate the final answer's status once, before its body.
    // False when the delegate cancelled.
    bool respond();

    static int onSocket(CURL* easy, int socket, int what, void* self, void* socketData);
    static int onTimer(CURLM* multi, long timeoutMs, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    static size_t onBody(char* data, size_t size, size_t count, void* self);

    // Both end the request and may see the connection destroyed by the
    // delegate: callers return at once.
    void fail(const std::string& description);
    void finish();

    RunLoop& m_loop;
    std::string m_urlText;
    double m_timeout;
    HttpConnectionDelegate& m_delegate;

    CURLM* m_multi = nullptr;
    CURL* m_easy = nullptr;
    curl_slist* m_headers = nullptr;
    int m_epoll = -1;
    // curl's next time-out on the run loop's clock; negative when none.
    double m_curlDue = -1.0;
    double m_deadline = 0.0;
    // Set while curl runs one of our callbacks: a cancel then waits until
    // curl has returned before the handles go.
    bool m_inCurl = false;
    bool m_done = false;
    bool m_responded = false;
    size_t m_headSize = 0;
    bool m_headTooLong = false;
    // Whether the latest answer's head reached its closing blank line.
    bool m_headEnded = false;
};

} // namespace platform
