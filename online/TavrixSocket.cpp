/*
 * Moves one HTTP exchange through a state machine: each Run call does one step of the current
 * state, so a transfer spreads over many frames. Start resets the exchange and enters resolving;
 * RunResolve, RunConnect, RunSend and RunReceive then advance m_state when their own part is
 * finished. Received bytes gather in m_response, and Deliver hands the body to the observer, after
 * either a complete body or a close by the peer. A failure ends in the error state with no
 * delivery.
 */
#include "online/TavrixSocket.h"

#include "online/TavrixSocketObserver.h"

#include <cstring>

// A null host name is remembered in m_hasHostName, because m_hostName alone could not tell it from
// an empty one. The observer and the flavour are not copied, so both must outlive the socket.
TavrixSocket::TavrixSocket(const char* hostName, int port, TavrixSocketObserver* observer, const TavrixFlavour& flavour)
    : m_port(port), m_hostName(hostName ? hostName : ""), m_hasHostName(hostName != nullptr), m_observer(observer),
      m_flavour(flavour)
{
    std::memset(m_buffer, 0, sizeof m_buffer);
}

void TavrixSocket::Start()
{
    CloseSocket();
    m_state = kResolving;
    m_hostResolved = false;
    m_connectState = kConnectNotStarted;
    m_lookupStartMs = m_flavour.nowMs();
    m_response.Clear();
    std::memset(m_buffer, 0, sizeof m_buffer);
}

void TavrixSocket::Cancel()
{
    // A finished or failed exchange keeps its state, so a late Cancel does not hide the outcome.
    if (m_state == kIdle || m_state == kDone || m_state == kError)
        return;
    m_state = kCancelled;
    m_connectState = kConnectNotStarted;
    CloseSocket();
}

bool TavrixSocket::IsInProgress() const
{
    return m_state != kIdle && m_state != kDone && m_state != kError && m_state != kCancelled;
}

bool TavrixSocket::IsErrorOccurred() const
{
    return m_state == kError;
}

void TavrixSocket::Run()
{
    switch (m_state) {
    case kResolving:
        RunResolve();
        break;
    case kConnecting:
        RunConnect();
        break;
    case kSending:
        RunSend();
        break;
    case kReceiving:
        RunReceive();
        break;
    case kComplete:
        Complete();
        break;
    case kDone:
        break;
    default:
        m_flavour.trace("TavrixSocket::Run(): m_state is %d, quit Run()!!\n", m_state);
        break;
    }
}

void TavrixSocket::Fail(const char* trace)
{
    // The error is read before CloseSocket, which could overwrite it.
    m_flavour.trace(trace, GetLastError());
    CloseSocket();
    m_state = kError;
}

int TavrixSocket::ResolveHost(const char* name)
{
    if (m_hostResolved)
        return 1;
    m_hostResolved = name && GetHostByName(name);
    if (m_hostResolved)
        return 1;
    const bool timedOut = m_flavour.nowMs() - m_lookupStartMs >= kLookupTimeoutMs;
    // Success was tested first, so an address found at 10000 ms or later still counts. A null name
    // fails at the first step instead of waiting.
    if (name && !HasLookupFailed() && !timedOut)
        return 0;
    m_flavour.trace("XSocket::Run() err = %d \n", -1);
    m_state = kError;
    return -1;
}

void TavrixSocket::RunResolve()
{
    // While the state stays at resolving, the next Run comes back here; a name already resolved
    // passes ResolveHost at once and only CreateSocket is tried again.
    if (ResolveHost(m_hasHostName ? m_hostName.c_str() : nullptr) > 0 && CreateSocket())
        m_state = kConnecting;
}

void TavrixSocket::RunConnect()
{
    if (Connect() == 1) {
        m_flavour.trace("XSocket::Run(): Connected \n");
        m_bytesSent = 0;
        m_connectState = kConnectNotStarted;
        m_state = kSending;
        return;
    }
    if (m_connectState == kConnectInProgress) {
        m_flavour.trace("XSocket::Run(): Connecting... \n");
        return;
    }
    Fail("XSocket::Run(): connect failed, err = %d \n");
    m_connectState = kConnectNotStarted;
}

void TavrixSocket::RunSend()
{
    const int ready = Select(XSOCKET_WRITE);
    if (ready < 0) {
        Fail("XSocket::Run(): select before send failed, err = %d \n");
        return;
    }
    if (ready == 0)
        return;
    // Fetched anew at each step, so the observer must keep the request unchanged until it is sent:
    // m_bytesSent is an offset into it.
    const char* request = m_observer->GetRequestData();
    const int length = m_observer->GetRequestLength();
    int piece = length - m_bytesSent;
    if (piece > kBufferSize)
        piece = kBufferSize;
    // A 5000-byte request needs at least three steps, of 2048, 2048 and 904 bytes; a partial send
    // resumes at m_bytesSent.
    if (piece > 0) {
        const int sent = Send(request + m_bytesSent, piece);
        if (sent < 0) {
            Fail("XSocket::Run(): send failed, err = %d \n");
            return;
        }
        m_bytesSent += sent;
    }
    if (m_bytesSent < length)
        return;
    m_flavour.trace("XSocket::Run(): Send successful. \n");
    m_response.Clear();
    m_headerPending = true;
    m_lengthKnown = false;
    m_chunked = false;
    m_expectedLength = 0;
    m_receiveStartMs = m_flavour.nowMs();
    m_state = kReceiving;
}

void TavrixSocket::RunReceive()
{
    if (Select(XSOCKET_READ) <= 0)
        return;
    std::memset(m_buffer, 0, sizeof m_buffer);
    const int received = Recv(m_buffer, kBufferSize);
    if (received == kWouldBlock)
        return;
    if (received < 0) {
        Fail("XSocket::Run(): receive failed, err = %d \n");
        m_observer->SetResponseLen(0);
    } else if (received == 0) {
        OnPeerClosed();
    } else {
        OnBytesReceived(received);
    }
}

void TavrixSocket::OnBytesReceived(int count)
{
    m_flavour.trace("XSocket::Run(): Have someting to receive. \n");
    m_response.Append(m_buffer, count);
    if (m_headerPending) {
        if (!m_response.HasHeaderEnd())
            return;
        // The header may arrive over several reads and is parsed once, when its end is in. A known
        // Content-Length takes precedence over chunked encoding.
        const int length = m_response.ParseHttpHeader("Content-Length") >= 0 ? m_response.CalculateTotalLength() : -1;
        m_lengthKnown = length >= 0;
        m_expectedLength = m_lengthKnown ? length : 0;
        m_chunked = !m_lengthKnown && !m_flavour.requireContentLength && m_response.IsChunked();
        m_response.RemoveHttpHeader();
        m_headerPending = false;
    }
    // Completion tests for equality, so surplus bytes must go: with 100 expected and 130 held, 100
    // are kept.
    if (m_lengthKnown && m_response.Length() > m_expectedLength)
        m_response.Truncate(m_expectedLength);
    m_observer->SetResponseLen(m_response.Length());
    // With neither a length nor chunks this stays false, and the peer's close ends the body.
    const bool complete =
        m_lengthKnown ? m_response.Length() == m_expectedLength : m_chunked && m_response.IsChunkedComplete();
    if (complete) {
        m_flavour.trace("XSocket::Run(): received %d bytes in %d ms\n", m_response.Length(),
                        static_cast<int>(m_flavour.nowMs() - m_receiveStartMs));
        m_state = kComplete;
    }
}

void TavrixSocket::OnPeerClosed()
{
    m_flavour.trace("XSocket::Run(): Close connection \n");
    CloseSocket();
    // Here 60 bytes of an announced 100 are an error, not a short body.
    if (m_flavour.requireContentLength &&
        (m_headerPending || !m_lengthKnown || m_response.Length() != m_expectedLength)) {
        m_flavour.trace("XSocket::Run(): the server closed before the whole body came\n");
        m_state = kError;
        return;
    }
    Deliver();
}

void TavrixSocket::Complete()
{
    m_flavour.trace("XSocket::Run(): Close connection \n");
    CloseSocket();
    Deliver();
}

void TavrixSocket::Deliver()
{
    // A response cut off inside its header has no body.
    if (m_headerPending)
        m_response.Clear();
    // Chunks are decoded only now, so progress lengths reported earlier include the chunk framing.
    if (m_chunked)
        m_response.ParseChunkedContent();
    // The observer is given m_response's own bytes, so they are cleared only after the call.
    m_observer->SetResponseData(m_response.Text().data(), m_response.Length());
    m_response.Clear();
    m_state = kDone;
}
