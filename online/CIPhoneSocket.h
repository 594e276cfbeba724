#pragma once
// The socket layer of the game's player-service client: a small cache of
// resolved host names, and the process settings sockets need.

#include <cstdint>
#include <string>

class CIPhoneSocket
{
public:
    static constexpr int kHostCacheSize = 4;

    struct HostEntry
    {
        std::string name;
        uint32_t address = 0;
    };

    // Empties the host-name cache; a peer that closes must not kill the
    // process, so SIGPIPE is ignored.
    static void Startup();
    // Frees the host-name cache.
    static void Clearup();

    static const HostEntry& GetCachedHost(int index);

private:
    static HostEntry s_hostCache[kHostCacheSize];
};
