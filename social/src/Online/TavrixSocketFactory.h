#pragma once
// Makes the sockets of the overlay copy's request objects. The port they
// dial is a process setting: 80, the port every request names, unless set.

#include "Online/TavrixSocket.h"

namespace orvix {

class TavrixSocketFactory
{
public:
    // A new socket of the overlay copy for the host, owned by the caller.
    static TavrixSocket* GetSocket(const char* hostName, int port, TavrixSocketObserver* observer);

    // 0 restores the port the callers name.
    static void SetPort(int port);
};

} // namespace orvix
