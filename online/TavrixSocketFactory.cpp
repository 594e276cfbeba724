/*
 * Creates the platform socket on the heap, replacing the requested port while the process-wide
 * override is above zero.
 */
#include "online/TavrixSocketFactory.h"

#include "online/CIPhoneSocket.h"

namespace {
int s_portOverride = 0;
}

TavrixSocket* TavrixSocketFactory::GetSocket(const char* hostName, int port, TavrixSocketObserver* observer)
{
    return new CIPhoneSocket(hostName, s_portOverride > 0 ? s_portOverride : port, observer);
}

void TavrixSocketFactory::SetPortOverride(int port)
{
    s_portOverride = port;
}
