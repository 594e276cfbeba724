#pragma once
// The phone's network reachability, as the catalogue asks it: given a host
// name, the device's connection status as a whole. The desktop has no carrier
// network: it answers Wi-Fi while an interface other than the loopback is up,
// or when the host is the loopback itself (a local service is always
// reachable), else not reachable. A forced status replaces the answer, so
// tests and the shell can play any network.

#include <string>

namespace platform {

class Reachability
{
public:
    enum NetworkStatus
    {
        NotReachable = 0,
        ReachableViaCarrierDataNetwork = 1,
        ReachableViaWiFi = 2,
    };

    static void setHostName(const std::string& host);
    static std::string hostName();
    static NetworkStatus currentReachabilityStatus();

    // Every later answer is status, until clearForcedStatus.
    static void forceStatus(NetworkStatus status);
    static void clearForcedStatus();

    // Names of the loopback: "localhost", 127.0.0.0/8, "::1".
    static bool isLoopbackHost(const std::string& host);

private:
    static bool hasNonLoopbackInterfaceUp();
};

} // namespace platform
