#pragma once
// The socket operations of the player-service client over POSIX sockets
// (the exchange's TCP ones here, the datagram, listening, broadcast and
// address ones in CIPhoneSocket_Peers.cpp), and the game copy's cache of
// resolved host names.
//
// A host name is looked up by getaddrinfo on a detached thread of its own;
// the thread and the socket share a reference-counted request record, so a
// socket may be deleted (or start again) while its look-up still runs. The
// look-up fills the cache of the socket's copy unless the cache was cleared
// since it started; a name that finds the cache full still gets its
// address, uncached.

#include "online/TavrixHostCache.h"
#include "online/TavrixSocket.h"

#include <netinet/in.h>
#include <sys/select.h>

#include <cstdint>
#include <memory>
#include <string>

class CIPhoneSocket : public TavrixSocket
{
public:
    static constexpr int kHostCacheSize = TavrixHostCache::kSize;
    static constexpr int kMaxHostNameLength = 1024;

    using HostEntry = TavrixHostCache::Entry;

    // A socket of the game copy.
    CIPhoneSocket(const char* hostName, int port, TavrixSocketObserver* observer);
    ~CIPhoneSocket() override;

    // Empties the game copy's host-name cache; a peer that closes must not
    // kill the process, so SIGPIPE is ignored.
    static void Startup();
    // Empties the game copy's host-name cache.
    static void Clearup();

    static TavrixHostCache& HostCache();
    // The first IPv4 address of the name (a look-up that may wait on the
    // network); false when it has none.
    static bool ResolveIPv4(const char* name, uint32_t* address);
    using Resolver = bool (*)(const char* name, uint32_t* address);
    // Replaces ResolveIPv4 on the look-up threads of both copies (for
    // tests); null restores it. A look-up keeps the resolver it started with.
    static void SetResolver(Resolver resolver);
    static int GetCachedHostCount();
    // A copy of cache entry index (an empty entry when out of range).
    static HostEntry GetCachedHost(int index);

    void Start() override;
    void Cancel() override;
    bool GetHostByName(const char* name) override;
    bool HasLookupFailed() const override;
    int CreateSocket() override;
    int GetLastError() override;
    int SetNonBlocking() override;
    int Connect() override;
    int CloseSocket() override;
    int Select(XSocketSelectFlag flag) override;
    int Send(const char* bytes, int count) override;
    int Recv(char* buffer, int size) override;

    int GetLocalIP(std::string* address) override;
    int GetHostName(std::string* name) override;
    int ConnectByName(const char* name) override;
    bool IsReadyForRW() override;
    std::unique_ptr<TavrixSocket> Accept() override;
    int Bind(const char* address, unsigned short port) override;
    int SendTo(const char* bytes, int count, const char* address, int port) override;
    int RecvFrom(char* buffer, int size, const char* address, int port) override;
    int RecvFromUnkownIP(char* buffer, int size, std::string* address, int* port) override;
    int Listen(int backlog) override;
    int ConnectTo(const char* address, int port) override;
    int CreateTcpSocket() override;
    int CreateUdpSocket() override;
    std::string GetSocketAddr() override;
    int GetSocketPort() override;
    int SetBroadcast() override;
    int SendBroadcast(const char* bytes, int count, int port) override;

    struct LookupRequest;

protected:
    // A socket of another copy, with that copy's flavour and host cache.
    CIPhoneSocket(const char* hostName, int port, TavrixSocketObserver* observer, const TavrixFlavour& flavour,
                  TavrixHostCache& cache);
    static void IgnoreBrokenPipes();

private:
    bool StartLookup(const char* name);
    int FailConnect(const char* trace);
    // One step of the connect to m_address and m_port, timed out after
    // kConnectTimeoutMs when timed.
    int ConnectStep(bool timed);
    // A new socket of the family's kind in place of the one held; 1, or 0.
    int OpenSocket(int kind, int protocol, SocketType type);
    // One datagram from any sender into buffer, its sender into from.
    int ReceiveDatagram(char* buffer, int size, sockaddr_in* from);
    int SendDatagram(const char* bytes, int count, const sockaddr_in& to);

    TavrixHostCache& m_cache;
    std::shared_ptr<LookupRequest> m_lookup;
    int m_lastError = 0;
    // The socket as the last Select found it.
    fd_set m_selected;
};
