#include "Online/CIPhoneSocket.h"

#include "Online/TavrixFlavour.h"

namespace orvix {

CIPhoneSocket::CIPhoneSocket(const char* hostName, int port, TavrixSocketObserver* observer)
    : ::CIPhoneSocket(hostName, port, observer, kTavrixFlavour, HostCache())
{
}

TavrixHostCache& CIPhoneSocket::HostCache()
{
    // Never destroyed: detached look-up threads may still finish after exit begins.
    static TavrixHostCache* cache = new TavrixHostCache;
    return *cache;
}

void CIPhoneSocket::Startup()
{
    HostCache().Clear();
    IgnoreBrokenPipes();
}

void CIPhoneSocket::Clearup()
{
    HostCache().Clear();
}

} // namespace orvix
