#include "online/CIPhoneSocket.h"

#include <csignal>

CIPhoneSocket::HostEntry CIPhoneSocket::s_hostCache[kHostCacheSize];

void CIPhoneSocket::Startup()
{
    Clearup();
    std::signal(SIGPIPE, SIG_IGN);
}

void CIPhoneSocket::Clearup()
{
    for (HostEntry& entry : s_hostCache)
        entry = HostEntry();
}

const CIPhoneSocket::HostEntry& CIPhoneSocket::GetCachedHost(int index)
{
    static const HostEntry s_none;
    if (index < 0 || index >= kHostCacheSize)
        return s_none;
    return s_hostCache[index];
}
