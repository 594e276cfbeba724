/*
 * Runs one HTTP transfer from the run loop through curl's multi socket interface. curl names the
 * sockets to watch in onSocket, which gathers them in one epoll descriptor for the loop to poll,
 * and its next timer in onTimer; progress hands readiness and elapsed timers back to curl and then
 * looks for a result. The header and body callbacks run inside those calls, so the delegate may
 * cancel while curl is still on the stack. m_inCurl and m_done therefore put off freeing the
 * handles until curl has returned.
 */
#include "platform/net/HttpConnection.h"

#include "platform/net/HttpConnectionDelegate.h"
#include "platform/net/HttpUrl.h"
#include "platform/runloop/RunLoop.h"

#include <curl/curl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

bool initialiseCurl()
{
    static std::once_flag once;
    static bool ready = false;
    // Runs once for the process, and the outcome is kept: after a failure, later requests are
    // refused as well.
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

// The delegate's words for what curl reports.
std::string describe(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return "The request timed out.";
    case CURLE_COULDNT_RESOLVE_HOST:
        return "A server with the specified hostname could not be found.";
    case CURLE_COULDNT_CONNECT:
        return "Could not connect to the server.";
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return "The network connection was lost.";
    case CURLE_UNSUPPORTED_PROTOCOL:
        return "The server redirected to an address that is not http or https.";
    case CURLE_TOO_MANY_REDIRECTS:
        return "The server redirected too many times.";
    default:
        return std::string("The request failed: ") + curl_easy_strerror(code) + ".";
    }
}

// Control characters are refused because a line break in the value would end the header and begin
// another; a tab is refused too. The unsigned cast lets bytes from 0x80 up pass where char is
// signed.
bool isHeaderValue(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
    });
}

} // namespace

std::unique_ptr<HttpConnection> HttpConnection::start(RunLoop& loop, const char* url, double timeoutSeconds,
                                                      HttpConnectionDelegate& delegate)
{
    return create(loop, url, timeoutSeconds, delegate, nullptr, nullptr);
}

std::unique_ptr<HttpConnection> HttpConnection::post(RunLoop& loop, const char* url, double timeoutSeconds,
                                                     const std::string& contentType, const std::string& body,
                                                     HttpConnectionDelegate& delegate)
{
    if (!isHeaderValue(contentType))
        return nullptr;
    return create(loop, url, timeoutSeconds, delegate, &contentType, &body);
}

std::unique_ptr<HttpConnection> HttpConnection::create(RunLoop& loop, const char* url, double timeoutSeconds,
                                                       HttpConnectionDelegate& delegate, const std::string* contentType,
                                                       const std::string* body)
{
    HttpUrl parsed;
    if (!parsed.parse(url) || !initialiseCurl())
        return nullptr;
    std::unique_ptr<HttpConnection> connection(new HttpConnection(loop, url, timeoutSeconds, delegate));
    // On failure the connection's destructor releases whatever setUp had made, and the delegate
    // hears nothing.
    if (!connection->setUp(contentType, body))
        return nullptr;
    return connection;
}

HttpConnection::HttpConnection(RunLoop& loop, const char* urlText, double timeout, HttpConnectionDelegate& delegate)
    : m_loop(loop), m_urlText(urlText), m_timeout(timeout), m_delegate(delegate)
{
}

HttpConnection::~HttpConnection()
{
    // The object has to outlive perform, which uses its members after curl returns, so a delegate
    // called from inside curl may cancel the connection but not destroy it.
    cancel();
}

bool HttpConnection::addHeader(const std::string& header)
{
    // A failed append returns null and leaves the old list intact, so m_headers is replaced only
    // on success; otherwise the list would be lost.
    curl_slist* list = curl_slist_append(m_headers, header.c_str());
    if (!list)
        return false;
    m_headers = list;
    return true;
}

bool HttpConnection::setUp(const std::string* contentType, const std::string* body)
{
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_multi = curl_multi_init();
    m_easy = curl_easy_init();
    for (const char* header : { "Cache-Control: no-cache", "Pragma: no-cache", "Accept: */*" }) {
        if (!addHeader(header))
            return false;
    }
    if (contentType && !addHeader("Content-Type: " + *contentType))
        return false;
    if (m_epoll < 0 || !m_multi || !m_easy)
        return false;
    bool ok = curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &HttpConnection::onSocket) == CURLM_OK &&
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this) == CURLM_OK &&
        curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &HttpConnection::onTimer) == CURLM_OK &&
        curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this) == CURLM_OK;
    // Once one option fails, the rest are skipped. The value keeps its own type, as
    // curl_easy_setopt is variadic and reads a long, a pointer or a curl_off_t exactly as passed;
    // hence the 1L.
    const auto set = [&](CURLoption option, auto value) {
        ok = ok && curl_easy_setopt(m_easy, option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, m_urlText.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    set(CURLOPT_HTTPHEADER, m_headers);
    set(CURLOPT_NOSIGNAL, 1L);
    // The loopback is never reached through a proxy.
    set(CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    set(CURLOPT_HEADERFUNCTION, &HttpConnection::onHeader);
    set(CURLOPT_HEADERDATA, this);
    set(CURLOPT_WRITEFUNCTION, &HttpConnection::onBody);
    set(CURLOPT_WRITEDATA, this);
    // The size comes first because curl copies the body during the second call and needs to know
    // its length by then. Without it curl would stop at the first zero byte.
    if (body) {
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        set(CURLOPT_COPYPOSTFIELDS, body->c_str());
    }
    // Adding the handle makes curl ask for its first timer through onTimer, and that timer is what
    // starts the transfer on a later turn of the loop.
    if (!ok || curl_multi_add_handle(m_multi, m_easy) != CURLM_OK)
        return false;
    touch();
    m_loop.addSource(this);
    return true;
}

void HttpConnection::release()
{
    // The order matters: the easy handle leaves the multi handle before either is freed, the
    // header list outlives the easy handle that points to it, and the epoll descriptor is closed
    // last because curl may still call onSocket while cleaning up. The resets below make a second
    // call harmless, as when the destructor follows a cancel.
    if (m_multi && m_easy)
        curl_multi_remove_handle(m_multi, m_easy);
    if (m_easy)
        curl_easy_cleanup(m_easy);
    if (m_multi)
        curl_multi_cleanup(m_multi);
    curl_slist_free_all(m_headers);
    if (m_epoll >= 0)
        ::close(m_epoll);
    m_easy = nullptr;
    m_multi = nullptr;
    m_headers = nullptr;
    m_epoll = -1;
}

void HttpConnection::cancel()
{
    m_done = true;
    m_loop.removeSource(this);
    // Inside a curl callback the handles are still in use, so they are left for perform to
    // release.
    if (!m_inCurl)
        release();
}

void HttpConnection::touch()
{
    // The timeout limits silence, not the whole transfer, as each header line and body piece calls
    // this. With a timeout of 60, data arriving at 50 moves the deadline to 110.
    m_deadline = RunLoop::now() + m_timeout;
}

int HttpConnection::pollDescriptor() const
{
    return m_done ? -1 : m_epoll;
}

short HttpConnection::pollEvents() const
{
    return POLLIN;
}

double HttpConnection::dueTime() const
{
    if (m_done)
        return -1.0;
    // A negative m_curlDue means that curl has no timer set. With curl due at 12.5 and the
    // deadline at 70, the loop is asked for 12.5.
    return m_curlDue >= 0.0 ? std::min(m_curlDue, m_deadline) : m_deadline;
}

void HttpConnection::progress(short revents, double now)
{
    if (m_done)
        return;
    perform(revents, now);
    if (m_done)
        return;
    // Looked at before the deadline, so a transfer that completes in a late turn still counts.
    // Data received in perform has also moved the deadline on by now.
    if (takeResult())
        return;
    if (now > m_deadline)
        fail("The request timed out.");
}

void HttpConnection::perform(short revents, double now)
{
    m_inCurl = true;
    if (revents) {
        epoll_event events[8];
        // Does not wait. Sockets beyond the eight that fit stay ready and are reported again on a
        // later turn.
        const int count = ::epoll_wait(m_epoll, events, 8, 0);
        for (int i = 0; i < count && !m_done; ++i) {
            int what = 0;
            if (events[i].events & EPOLLIN)
                what |= CURL_CSELECT_IN;
            if (events[i].events & EPOLLOUT)
                what |= CURL_CSELECT_OUT;
            if (events[i].events & (EPOLLERR | EPOLLHUP))
                what |= CURL_CSELECT_ERR;
            act(events[i].data.fd, what);
        }
    }
    if (!m_done && m_curlDue >= 0.0 && now >= m_curlDue) {
        // Cleared before the call, since curl may set its next timer through onTimer during it,
        // and clearing afterwards would lose that one.
        m_curlDue = -1.0;
        act(CURL_SOCKET_TIMEOUT, 0);
    }
    m_inCurl = false;
    if (m_done)
        release();
}

void HttpConnection::act(int socket, int events)
{
    int running = 0;
    curl_multi_socket_action(m_multi, socket, events, &running);
}

bool HttpConnection::takeResult()
{
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // Copied out first: fail and finish both cancel, which frees the handles and the message
        // with them.
        const CURLcode code = message->data.result;
        // Asked before the code, because stopping in onHeader reaches here as a general write
        // error that would hide the reason.
        if (m_headTooLong)
            fail("The server's response head is too long.");
        else if (code != CURLE_OK)
            fail(describe(code));
        else if (!m_headEnded) // curl takes a head cut short by the close as whole
            fail("The network connection was lost.");
        else if (respond())
            finish();
        return true;
    }
    return false;
}

bool HttpConnection::respond()
{
    // Reached from the first body piece, or from takeResult when there was no body, so the
    // delegate hears of the response once and before any data. False means that it cancelled
    // during that call.
    if (m_responded)
        return true;
    m_responded = true;
    long status = 0;
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
    m_delegate.connectionDidReceiveResponse(*this, static_cast<int>(status));
    return !m_done;
}

int HttpConnection::onSocket(CURL*, int socket, int what, void* self, void*)
{
    auto* connection = static_cast<HttpConnection*>(self);
    if (what == CURL_POLL_REMOVE) {
        ::epoll_ctl(connection->m_epoll, EPOLL_CTL_DEL, socket, nullptr);
        return 0;
    }
    epoll_event event{};
    event.data.fd = socket;
    if (what & CURL_POLL_IN)
        event.events |= EPOLLIN;
    if (what & CURL_POLL_OUT)
        event.events |= EPOLLOUT;
    // curl calls again for a socket already watched when its interest changes, so modifying is
    // tried first and adding is for a new one.
    if (::epoll_ctl(connection->m_epoll, EPOLL_CTL_MOD, socket, &event) != 0)
        ::epoll_ctl(connection->m_epoll, EPOLL_CTL_ADD, socket, &event);
    return 0;
}

int HttpConnection::onTimer(CURLM*, long timeoutMs, void* self)
{
    auto* connection = static_cast<HttpConnection*>(self);
    // 1500 ms asked for at 10.0 gives 11.5; zero is due at once, and a negative value removes the
    // timer.
    connection->m_curlDue = timeoutMs < 0 ? -1.0 : RunLoop::now() + timeoutMs / 1000.0;
    return 0;
}

size_t HttpConnection::onHeader(char* data, size_t size, size_t count, void* self)
{
    auto* connection = static_cast<HttpConnection*>(self);
    const size_t length = size * count;
    connection->touch();
    // Each answer of a redirect chain starts with its status line.
    if (length >= 5 && std::memcmp(data, "HTTP/", 5) == 0) {
        connection->m_headSize = 0;
        connection->m_headEnded = false;
    }
    if ((length == 2 && data[0] == '\r' && data[1] == '\n') || (length == 1 && data[0] == '\n'))
        connection->m_headEnded = true;
    connection->m_headSize += length;
    if (connection->m_headSize > MAX_HEAD) {
        connection->m_headTooLong = true;
        // A count other than the length given makes curl abort the transfer.
        return 0;
    }
    return length;
}

size_t HttpConnection::onBody(char* data, size_t size, size_t count, void* self)
{
    auto* connection = static_cast<HttpConnection*>(self);
    const size_t length = size * count;
    connection->touch();
    // Returning 0 here stops the transfer when the delegate has cancelled, either earlier or on
    // hearing of the response.
    if (connection->m_done || !connection->respond())
        return 0;
    connection->m_delegate.connectionDidReceiveData(*connection, data, length);
    return connection->m_done ? 0 : length;
}

void HttpConnection::fail(const std::string& description)
{
    // Cancelled first, so the delegate meets a connection already out of the loop with its handles
    // freed. No member is used after the delegate's call, here or on the way back through
    // progress.
    cancel();
    m_delegate.connectionDidFailWithError(*this, description);
}

void HttpConnection::finish()
{
    cancel();
    m_delegate.connectionDidFinishLoading(*this);
}

} // namespace platform
