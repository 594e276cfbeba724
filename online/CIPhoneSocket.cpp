/*
 * Drives a TCP client connection in steps that the caller repeats, so that neither a name look-up
 * nor a connect holds up the calling thread. A name is resolved first, from the host cache or on a
 * detached thread, then a socket is created, and Connect is called until it reports success or the
 * state shows a failure. The look-up thread touches only the request record and the cache, not the
 * socket object. System call failures are kept in m_lastError, which is read back later.
 */
#include "online/CIPhoneSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

// Shared by the socket and its look-up thread, and freed by whichever lets go last. The thread
// writes address before it stores the atomic status, so a reader that sees kResolved also sees the
// finished address.
struct CIPhoneSocket::LookupRequest
{
    enum Status
    {
        kRunning,
        kResolved,
        kFailed
    };

    std::string name;
    Resolver resolver = nullptr;
    TavrixHostCache* cache = nullptr;
    uint32_t cacheGeneration = 0;
    void (*trace)(const char* format, ...) = nullptr; // the copy's trace output
    std::atomic<int> status{ kRunning };
    uint32_t address = 0; // written before status becomes kResolved
};

bool CIPhoneSocket::ResolveIPv4(const char* name, uint32_t* address)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &result) != 0 || !result)
        return false;
    *address = reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(result);
    return true;
}

namespace {

std::atomic<CIPhoneSocket::Resolver> s_resolver{ &CIPhoneSocket::ResolveIPv4 };

void* RunLookup(void* argument)
{
    // The argument is a heap-allocated shared_ptr that this thread owns. It keeps the request
    // alive even if the socket has dropped its own reference, and is deleted at the end.
    auto* shared = static_cast<std::shared_ptr<CIPhoneSocket::LookupRequest>*>(argument);
    CIPhoneSocket::LookupRequest& request = **shared;
    uint32_t address = 0;
    if (request.resolver(request.name.c_str(), &address)) {
        // The cache is filled before the status changes, so a caller that sees kResolved is not
        // ahead of the cache. The generation lets the cache tell a look-up begun before it was
        // cleared.
        request.cache->Add(request.name, address, request.cacheGeneration, request.trace);
        request.address = address;
        request.status = CIPhoneSocket::LookupRequest::kResolved;
    } else {
        request.status = CIPhoneSocket::LookupRequest::kFailed;
    }
    delete shared;
    return nullptr;
}

} // namespace

void CIPhoneSocket::SetResolver(Resolver resolver)
{
    s_resolver = resolver ? resolver : &ResolveIPv4;
}

CIPhoneSocket::CIPhoneSocket(const char* hostName, int port, TavrixSocketObserver* observer)
    : CIPhoneSocket(hostName, port, observer, kGameTavrixFlavour, HostCache())
{
}

CIPhoneSocket::CIPhoneSocket(const char* hostName, int port, TavrixSocketObserver* observer,
                             const TavrixFlavour& flavour, TavrixHostCache& cache)
    : TavrixSocket(hostName, port, observer, flavour), m_cache(cache)
{
    // An empty set makes IsReadyForRW answer false until a Select has found the socket ready.
    FD_ZERO(&m_selected);
}

CIPhoneSocket::~CIPhoneSocket()
{
    CloseSocket();
}

TavrixHostCache& CIPhoneSocket::HostCache()
{
    // Never destroyed: detached look-up threads may still finish after exit begins.
    static TavrixHostCache* cache = new TavrixHostCache;
    return *cache;
}

void CIPhoneSocket::IgnoreBrokenPipes()
{
    struct sigaction ignore
    {
    };
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

void CIPhoneSocket::Startup()
{
    HostCache().Clear();
    IgnoreBrokenPipes();
}

void CIPhoneSocket::Clearup()
{
    HostCache().Clear();
}

int CIPhoneSocket::GetCachedHostCount()
{
    return HostCache().Count();
}

CIPhoneSocket::HostEntry CIPhoneSocket::GetCachedHost(int index)
{
    return HostCache().Get(index);
}

void CIPhoneSocket::Start()
{
    // Dropping the record forgets an earlier result or failure, so the next GetHostByName can
    // start afresh. A thread still running finishes on its own reference.
    m_lookup.reset();
    TavrixSocket::Start();
}

void CIPhoneSocket::Cancel()
{
    TavrixSocket::Cancel();
    m_lookup.reset();
}

// Meant to be called repeatedly: true means m_address is set, false means no address yet. A name
// of 1024 characters is accepted, one of 1025 is refused without a look-up.
bool CIPhoneSocket::GetHostByName(const char* name)
{
    if (!name || std::strlen(name) > kMaxHostNameLength)
        return false;
    if (m_cache.Find(name, &m_address)) {
        m_flavour.trace("GetHostByName() Existed %s \n", name);
        m_lookup.reset();
        return true;
    }
    if (m_lookup && m_lookup->status == LookupRequest::kResolved) {
        // Resolved while the cache was full: used once, not stored.
        m_address = m_lookup->address;
        m_lookup.reset();
        return true;
    }
    // A running or failed request is left in place, so repeated calls neither start a second
    // thread nor retry a failure. Start or Cancel clears it.
    if (!m_lookup)
        StartLookup(name);
    // This is also the answer when the thread could not be started; HasLookupFailed then tells the
    // difference.
    return false;
}

bool CIPhoneSocket::HasLookupFailed() const
{
    return m_lookup && m_lookup->status == LookupRequest::kFailed;
}

bool CIPhoneSocket::StartLookup(const char* name)
{
    m_lookupStartMs = m_flavour.nowMs();
    m_lookup = std::make_shared<LookupRequest>();
    m_lookup->name = name;
    m_lookup->resolver = s_resolver;
    m_lookup->cache = &m_cache;
    // Taken before the thread exists, so that clearing the cache at any later moment is noticed.
    m_lookup->cacheGeneration = m_cache.Generation();
    m_lookup->trace = m_flavour.trace;
    auto* argument = new std::shared_ptr<LookupRequest>(m_lookup);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const int error = pthread_create(&thread, &attributes, RunLookup, argument);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        m_flavour.trace("GetHostByName() cannot start a look-up thread, err = %d \n", error);
        // No thread took ownership of the argument, so it is freed here. The record itself stays
        // in m_lookup to carry the failure.
        delete argument;
        m_lookup->status = LookupRequest::kFailed;
        return false;
    }
    return true;
}

int CIPhoneSocket::CreateSocket()
{
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0) {
        m_lastError = errno;
        m_flavour.trace("CWin32Socket::CreateSocket() error [%d] \n", m_lastError);
        m_state = kError;
        return 0;
    }
    return 1;
}

int CIPhoneSocket::GetLastError()
{
    return m_lastError;
}

int CIPhoneSocket::SetNonBlocking()
{
    const int flags = ::fcntl(m_socket, F_GETFL, 0);
    if (flags < 0 || ::fcntl(m_socket, F_SETFL, flags | O_NONBLOCK) < 0) {
        // Saved before the trace and the close, either of which may change errno.
        m_lastError = errno;
        m_flavour.trace("CIPhoneSocket::SetNonBlocking() err = %d \n", m_lastError);
        CloseSocket();
        m_state = kError;
        return 0;
    }
    return 1;
}

// Callers set m_lastError first, since the trace text formats it. The result is 0 so that a
// connect step can return it directly.
int CIPhoneSocket::FailConnect(const char* trace)
{
    m_flavour.trace(trace, m_lastError);
    CloseSocket();
    m_state = kError;
    m_connectState = kConnectFailed;
    return 0;
}

int CIPhoneSocket::Connect()
{
    return ConnectStep(true);
}

// Returns 1 only in the step that completes the connection. A 0 means still waiting, failed or
// already connected, so callers tell these apart by m_connectState.
int CIPhoneSocket::ConnectStep(bool timed)
{
    if (m_connectState == kConnectNotStarted) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(m_port));
        address.sin_addr.s_addr = m_address;
        if (!SetNonBlocking()) {
            m_flavour.trace("CIPhoneSocket::Connect() err : can not set unblock!!!\n");
            m_connectState = kConnectFailed;
            return 0;
        }
        // A non-blocking connect normally reports EINPROGRESS. Even one that succeeds at once
        // returns 0 here, and the next step finds the socket writable.
        if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
            errno != EINPROGRESS) {
            m_lastError = errno;
            return FailConnect("CIPhoneSocket::Connect() err = %d \n");
        }
        m_connectState = kConnectInProgress;
        m_connectStartMs = m_flavour.nowMs();
        return 0;
    }
    if (m_connectState != kConnectInProgress)
        return 0;
    const int ready = Select(XSOCKET_WRITE);
    if (ready < 0)
        return FailConnect("CIPhoneSocket::Connect() select err = %d \n");
    if (ready == 0) {
        // Exactly kConnectTimeoutMs of waiting is still allowed; the first poll beyond it fails.
        if (!timed || m_flavour.nowMs() - m_connectStartMs <= kConnectTimeoutMs)
            return 0;
        m_lastError = ETIMEDOUT;
        return FailConnect("CIPhoneSocket::Connect() timed out, err = %d \n");
    }
    // Writable only means that the attempt has ended. SO_ERROR tells how: 0 for connected, or a
    // code such as ECONNREFUSED.
    int pending = 0;
    socklen_t length = sizeof pending;
    if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &pending, &length) != 0 || pending != 0) {
        m_lastError = pending != 0 ? pending : errno;
        return FailConnect("CIPhoneSocket::Connect() err = %d \n");
    }
    // The socket stays non-blocking: every send and receive is polled
    // first, and a short write or an empty read simply waits a frame.
    m_connectState = kConnected;
    return 1;
}

int CIPhoneSocket::CloseSocket()
{
    // Resetting the descriptor to -1 makes a second call harmless and keeps a number the system
    // may reuse from being closed again. The connection states are left to the caller.
    if (m_socket >= 0) {
        m_flavour.trace("CloseSocket() [%d]\n", m_socket);
        ::close(m_socket);
        m_socket = -1;
    }
    return 1;
}

int CIPhoneSocket::Select(XSocketSelectFlag flag)
{
    if (m_socket < 0 || (flag != XSOCKET_READ && flag != XSOCKET_WRITE))
        return -1;
    // FD_SET on a descriptor this large would write outside the fd_set.
    if (m_socket >= FD_SETSIZE)
        return -1;
    FD_ZERO(&m_selected);
    FD_SET(m_socket, &m_selected);
    timeval immediately{ 0, 0 };
    // The zero timeout makes this a poll. select leaves the socket's bit set only if it is ready,
    // and IsReadyForRW reads that bit afterwards.
    const int ready = ::select(m_socket + 1, flag == XSOCKET_READ ? &m_selected : nullptr,
                               flag == XSOCKET_WRITE ? &m_selected : nullptr, nullptr, &immediately);
    if (ready < 0) {
        FD_ZERO(&m_selected);
        m_lastError = errno;
        // A call interrupted by a signal counts as not ready, so the caller just polls again.
        return errno == EINTR ? 0 : -1;
    }
    return ready;
}

int CIPhoneSocket::Send(const char* bytes, int count)
{
    // With MSG_NOSIGNAL a closed peer gives an EPIPE error instead of a signal. Fewer bytes than
    // asked may be taken, so the caller must go on from the returned count.
    const ssize_t sent = ::send(m_socket, bytes, static_cast<size_t>(count), MSG_NOSIGNAL);
    if (sent < 0) {
        m_lastError = errno;
        return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
    }
    m_flavour.trace("CIPhoneSocket::Send() %d bytes\n", static_cast<int>(sent));
    return static_cast<int>(sent);
}

int CIPhoneSocket::Recv(char* buffer, int size)
{
    const ssize_t received = ::recv(m_socket, buffer, static_cast<size_t>(size), 0);
    if (received < 0) {
        m_lastError = errno;
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return kWouldBlock;
        return -1;
    }
    // A 0 is passed on as it is: on a stream read with room in the buffer, it means the peer has
    // closed its side.
    return static_cast<int>(received);
}
