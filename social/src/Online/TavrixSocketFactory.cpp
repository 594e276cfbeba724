/*
 * Creates a CIPhoneSocket per call, dialling the process-wide port when it is above 0 and the
 * caller's port otherwise.
 */
#include "Online/TavrixSocketFactory.h"

#include "Online/CIPhoneSocket.h"

namespace orvix {

namespace {
int s_port = 0;
}

TavrixSocket* TavrixSocketFactory::GetSocket(const char* hostName, int port, TavrixSocketObserver* observer)
{
    return new CIPhoneSocket(hostName, s_port > 0 ? s_port : port, observer);
}

void TavrixSocketFactory::SetPort(int port)
{
    s_port = port;
}

} // namespace orvix
