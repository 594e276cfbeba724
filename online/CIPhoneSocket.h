#pragma once
// The socket operations of the player-service client over POSIX TCP
// sockets, and the game copy's cache of resolved host names.
//
// A host name is looked up by getaddrinfo on a detached thread of its own;
// the thread and the socket share a reference-counted request record, so a
// socket may be deleted (or start again) while its look-up still runs. The
// look-up fills the cache of the socket's copy; a name that finds the cache
// full still gets its address, uncached.

#include "online/TavrixHostCache.h"
#include "online/TavrixSocket.h"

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

    struct LookupRequest;

protected:
    // A socket of another copy, with that copy's flavour and host cache.
    CIPhoneSocket(const char* hostName, int port, TavrixSocketObserver* observer, const TavrixFlavour& flavour,
                  TavrixHostCache& cache);
    static void IgnoreBrokenPipes();

private:
    bool StartLookup(const char* name);
    int FailConnect(const char* trace);

    TavrixHostCache& m_cache;
    std::shared_ptr<LookupRequest> m_lookup;
    int m_lastError = 0;
};
