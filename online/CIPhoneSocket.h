#pragma once
// The socket operations of the game's player-service client over POSIX
// TCP sockets, and the process-wide cache of resolved host names.
//
// A host name is looked up by getaddrinfo on a detached thread of its own;
// the thread and the socket share a reference-counted request record, so a
// socket may be deleted (or start again) while its look-up still runs. The
// cache holds the first 4 names resolved and is guarded by a mutex; a name
// that finds the cache full still gets its address, uncached.

#include "online/TavrixSocket.h"

#include <cstdint>
#include <memory>
#include <string>

class CIPhoneSocket : public TavrixSocket
{
public:
    static constexpr int kHostCacheSize = 4;
    static constexpr int kMaxHostNameLength = 1024;

    struct HostEntry
    {
        std::string name;
        uint32_t address = 0; // network byte order
    };

    CIPhoneSocket(const char* hostName, int port, TavrixSocketObserver* observer, bool requireLength);
    ~CIPhoneSocket() override;

    // Empties the host-name cache; a peer that closes must not kill the
    // process, so SIGPIPE is ignored.
    static void Startup();
    // Frees the host-name cache.
    static void Clearup();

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

private:
    static bool FindCachedHost(const char* name, uint32_t* address);
    bool StartLookup(const char* name);
    int FailConnect(const char* trace);

    std::shared_ptr<LookupRequest> m_lookup;
    int m_lastError = 0;
};
