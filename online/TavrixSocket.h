#pragma once
// One HTTP exchange at a time for one request object, stepped once per frame
// by Run: resolve the host (off the main thread), connect without blocking,
// send the observer's request, collect the answer until its body is complete
// or the server closes, and hand the body to the observer. The socket
// operations are abstract; CIPhoneSocket implements them over POSIX.
//
// States: 0 idle, 1 resolving and creating, 2 connecting, 3 sending,
// 4 receiving, 5 body complete, 6 done, 7 error, 8 cancelled.
//
// Beside the exchange the socket offers what other peers would need (a
// connect by name or to an address, listening and accepting, datagrams,
// broadcasts, the machine's own name and address); the exchange uses none
// of them. None of them waits: a receive or accept with nothing there
// answers at once.

#include "online/HttpResponseText.h"
#include "online/TavrixFlavour.h"

#include <cstdint>
#include <memory>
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
    enum SocketType
    {
        kNoType = 0,
        kStream = 1,
        kDatagram = 2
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

    // The dotted address of the last interface, in interface order, that is
    // up, IPv4 and not 127.0.0.1 (address unchanged when there is none);
    // 0 when the interfaces cannot be listed, else 1.
    virtual int GetLocalIP(std::string* address) = 0;
    // The machine's host name; 0, or -1 when there is none.
    virtual int GetHostName(std::string* name) = 0;
    // One step of a look-up of the name and a connect to it at the socket's
    // port, with the exchange's time-outs; 1 when connected. Made a stream
    // socket when it has none.
    virtual int ConnectByName(const char* name) = 0;
    // Whether the last Select found the socket ready.
    virtual bool IsReadyForRW() = 0;
    // A client waiting on a listening socket, as a new stream socket of this
    // copy holding its connection and its address and port; null when none
    // waits.
    virtual std::unique_ptr<TavrixSocket> Accept() = 0;
    // Binds to the dotted address (any address when null) and the port, or
    // to the next port up while one is taken; the port bound, or -1.
    virtual int Bind(const char* address, unsigned short port) = 0;
    // One datagram to the dotted address and port; the bytes sent, or -1.
    virtual int SendTo(const char* bytes, int count, const char* address, int port) = 0;
    // One datagram from the dotted address and port: its bytes, kWouldBlock
    // when none is there (one from another sender is dropped), -1 on an
    // error.
    virtual int RecvFrom(char* buffer, int size, const char* address, int port) = 0;
    // One datagram from any sender, with the sender's dotted address and
    // port; as RecvFrom.
    virtual int RecvFromUnkownIP(char* buffer, int size, std::string* address, int* port) = 0;
    // 0, or -1 when the socket cannot listen.
    virtual int Listen(int backlog) = 0;
    // One step of the connect of Connect to a dotted address and port,
    // without its time-out; 1 when connected.
    virtual int ConnectTo(const char* address, int port) = 0;
    // A new stream or datagram socket in place of the one held; 1, or 0.
    virtual int CreateTcpSocket() = 0;
    virtual int CreateUdpSocket() = 0;
    // The dotted address the machine's host name resolves to; empty when
    // there is none.
    virtual std::string GetSocketAddr() = 0;
    // The local port of the socket, or -1.
    virtual int GetSocketPort() = 0;
    // Lets the socket send broadcasts; 1, or 0.
    virtual int SetBroadcast() = 0;
    // One datagram to every host of the local network (255.255.255.255) at
    // the port; the bytes sent, or -1.
    virtual int SendBroadcast(const char* bytes, int count, int port) = 0;

    int GetState() const { return m_state; }
    int GetSocket() const { return m_socket; }
    int GetConnectState() const { return m_connectState; }
    // Takes over a descriptor, which the socket then closes.
    void SetSocket(int socket) { m_socket = socket; }
    int GetSocketType() const { return m_socketType; }
    void SetSocketType(int type) { m_socketType = type; }
    // The peer of a socket that Accept made.
    const std::string& GetAcceptIP() const { return m_acceptIP; }
    void SetAcceptIP(const char* address) { m_acceptIP = address ? address : ""; }
    int GetAcceptPort() const { return m_acceptPort; }
    void SetAcceptPort(int port) { m_acceptPort = port; }

protected:
    // One step of the look-up of name: 1 when its address is known, 0 while
    // the look-up runs, -1 (traced, state 7) when it failed or ran past its
    // time-out.
    int ResolveHost(const char* name);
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
    int m_socketType = kNoType;
    std::string m_acceptIP;
    int m_acceptPort = 0;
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
