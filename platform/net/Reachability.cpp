/*
 * Works out the connection status from three inputs in a fixed order: a forced status, then the
 * host name, then the machine's network interfaces. The host name sits behind a mutex and the
 * forced status is atomic, so one thread can set them while another asks.
 */
#include "platform/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <atomic>
#include <mutex>

namespace platform {

namespace {

// Outside the NetworkStatus values 0 to 2, so that a forced NotReachable differs from nothing
// being forced.
constexpr int kNotForced = -1;

std::mutex s_hostMutex;
std::string s_host;
std::atomic<int> s_forced{ kNotForced };

} // namespace

void Reachability::setHostName(const std::string& host)
{
    std::lock_guard<std::mutex> lock(s_hostMutex);
    s_host = host;
}

std::string Reachability::hostName()
{
    std::lock_guard<std::mutex> lock(s_hostMutex);
    return s_host;
}

Reachability::NetworkStatus Reachability::currentReachabilityStatus()
{
    const int forced = s_forced.load();
    if (forced != kNotForced)
        return static_cast<NetworkStatus>(forced);
    return isLoopbackHost(hostName()) || hasNonLoopbackInterfaceUp() ? ReachableViaWiFi : NotReachable;
}

void Reachability::forceStatus(NetworkStatus status)
{
    s_forced.store(status);
}

void Reachability::clearForcedStatus()
{
    s_forced.store(kNotForced);
}

bool Reachability::isLoopbackHost(const std::string& host)
{
    // Compares text only and resolves nothing; rfind from position 0 can match "127." at the start
    // alone.
    return host == "localhost" || host == "::1" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

bool Reachability::hasNonLoopbackInterfaceUp()
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    bool up = false;
    for (const ifaddrs* entry = list; entry && !up; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        // An entry may carry no address (a null ifa_addr) and then does not count.
        up = entry->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    ::freeifaddrs(list);
    return up;
}

} // namespace platform
