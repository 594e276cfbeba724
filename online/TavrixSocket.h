#pragma once
// One HTTP exchange at a time for one request object, stepped once per frame
// by Run: resolve the host (off the main thread), connect without blocking,
// send the observer's request, collect the answer until its body is complete
// or the server closes, and hand the body to the observer. The socket
// operations are abstract; CIPhoneSocket implements them over POSIX.
//
// States: 0 idle, 1 resolving and creating, 2 connecting, 3 sending,
// 4 receiving, 5 body complete, 6 done, 7 error, 8 cancelled.

#include "online/HttpResponseText.h"
#include "online/TavrixFlavour.h"

#include <cstdint>
#include <string>

class TavrixSocketObserver;

class TavrixSocket
{
public:
    enum State
    {
        kIdle = 0,
        kResolving = 1,
        kConnecting = 2,
        kSending = 3,
        kReceiving = 4,
        kComplete = 5,
        kDone = 6,
        kError = 7,
        kCancelled = 8,
    };
    enum XSocketSelectFlag
    {
        XSOCKET_READ = 0,
        XSOCKET_WRITE = 1
    };
    enum ConnectState
    {
        kConnectNotStarted = 0,
        kConnectInProgress = 1,
        kConnected = 2,
        kConnectFailed = 3
    };

    static constexpr int kBufferSize = 2048;
    static constexpr int64_t kLookupTimeoutMs = 10000;
    static constexpr int64_t kConnectTimeoutMs = 30000;

    // The flavour's clock times the exchange and its traces go out through
    // the flavour. With requireContentLength a body must carry Content-Length
    // and arrive whole before the server closes (the overlay's rule);
    // otherwise a chunked body is decoded and any other body is delivered as
    // received.
    TavrixSocket(const char* hostName, int port, TavrixSocketObserver* observer, const TavrixFlavour& flavour);
    virtual ~TavrixSocket() = default;
    TavrixSocket(const TavrixSocket&) = delete;
    TavrixSocket& operator=(const TavrixSocket&) = delete;

    // Begins a new exchange, closing any connection still open.
    virtual void Start();
    virtual void Run();
    virtual void Cancel();
    virtual bool IsInProgress() const;
    virtual bool IsErrorOccurred() const;

    // Looks the name up (the cache, else a look-up in the background);
    // true once the address is known, stored in the socket.
    virtual bool GetHostByName(const char* name) = 0;
    // True when the background look-up of this socket has failed.
    virtual bool HasLookupFailed() const = 0;
    virtual int CreateSocket() = 0;
    virtual int GetLastError() = 0;
    virtual int SetNonBlocking() = 0;
    // One step of the non-blocking connect; 1 when connected.
    virtual int Connect() = 0;
    virtual int CloseSocket() = 0;
    // A zero-time-out poll: above 0 ready, 0 not yet, below 0 an error.
    virtual int Select(XSocketSelectFlag flag) = 0;
    static constexpr int kWouldBlock = -2;
    // The bytes sent (0 when the socket takes nothing now), below 0 an error.
    virtual int Send(const char* bytes, int count) = 0;
    // The bytes received, 0 when the peer closed, kWouldBlock when nothing
    // is there yet, -1 on an error.
    virtual int Recv(char* buffer, int size) = 0;

    int GetState() const { return m_state; }
    int GetSocket() const { return m_socket; }
    int GetConnectState() const { return m_connectState; }

protected:
    // Per-state steps of Run.
    void RunResolve();
    void RunConnect();
    void RunSend();
    void RunReceive();
    void Complete();
    void Fail(const char* trace);
    void OnBytesReceived(int count);
    void OnPeerClosed();
    void Deliver();

    int m_state = kIdle;
    int m_socket = -1;
    bool m_hostResolved = false;
    uint32_t m_address = 0; // network byte order
    int m_port;
    std::string m_hostName;
    bool m_hasHostName;
    TavrixSocketObserver* m_observer;
    const TavrixFlavour& m_flavour;
    char m_buffer[kBufferSize];
    HttpResponseText m_response;
    bool m_headerPending = false;
    bool m_lengthKnown = false;
    bool m_chunked = false;
    int m_expectedLength = 0;
    int m_bytesSent = 0;
    int64_t m_receiveStartMs = 0;
    int m_connectState = kConnectNotStarted;
    int64_t m_connectStartMs = 0;
    int64_t m_lookupStartMs = 0;
};
