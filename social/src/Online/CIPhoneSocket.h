#pragma once
// The overlay copy's POSIX socket: the shared socket operations with the
// overlay's flavour and a host-name cache of its own, which the overlay
// empties when it opens (Startup) and when it closes (Clearup).

#include "online/CIPhoneSocket.h"

namespace orvix {

class CIPhoneSocket : public ::CIPhoneSocket
{
public:
    CIPhoneSocket(const char* hostName, int port, TavrixSocketObserver* observer);

    // Empties the overlay's host-name cache and ignores SIGPIPE.
    static void Startup();
    // Empties the overlay's host-name cache.
    static void Clearup();
    static TavrixHostCache& HostCache();
};

} // namespace orvix
