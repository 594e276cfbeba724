// The socket operations beside the service exchange: the machine's own name
// and addresses, a connect by name or to an address, listening and
// accepting, datagrams and broadcasts. Receives and accepts never wait.
#include "online/CIPhoneSocket.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// What SIOCGIFCONF may list at once.
constexpr int kInterfaceListBytes = 4000;

std::string Dotted(const in_addr& address)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

// The IPv4 address of a dotted text; false when it is none.
bool ParseDotted(const char* text, sockaddr_in* address, int port)
{
    *address = sockaddr_in{};
    // Address and port are both stored in network byte order, so they can be compared directly
    // with those of a received datagram.
    address->sin_family = AF_INET;
    address->sin_port = htons(static_cast<uint16_t>(port));
    return text && inet_pton(AF_INET, text, &address->sin_addr) == 1;
}

// Whether the interface of a listed entry (an alias "eth0:1" is asked for by
// its interface's name) is up.
bool IsUp(int probe, const ifreq& entry)
{
    ifreq flags{};
    std::memcpy(flags.ifr_name, entry.ifr_name, IFNAMSIZ - 1); // its last byte stays the terminator
    if (char* alias = std::strchr(flags.ifr_name, ':'))
        *alias = '\0';
    // An interface whose flags cannot be read counts as down.
    return ::ioctl(probe, SIOCGIFFLAGS, &flags) == 0 && (flags.ifr_flags & IFF_UP) != 0;
}

} // namespace

// Returns 1 once the interfaces have been listed, even if none qualifies; address then keeps its
// former value. With several qualifying interfaces, the last one listed is reported.
int CIPhoneSocket::GetLocalIP(std::string* address)
{
    // This socket only gives the ioctl calls something to work on; nothing is sent through it.
    const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return 0;
    ifreq entries[kInterfaceListBytes / sizeof(ifreq)];
    ifconf list{};
    // Goes in as the room available and comes back as the bytes filled. With a 40-byte ifreq the
    // array holds 100 entries, and a returned length of 80 means two.
    list.ifc_len = sizeof entries;
    list.ifc_req = entries;
    if (::ioctl(probe, SIOCGIFCONF, &list) < 0) {
        ::close(probe);
        return 0;
    }
    const int count = list.ifc_len / static_cast<int>(sizeof(ifreq));
    for (int i = 0; i < count; ++i) {
        if (entries[i].ifr_addr.sa_family != AF_INET)
            continue;
        const std::string dotted = Dotted(reinterpret_cast<const sockaddr_in&>(entries[i].ifr_addr).sin_addr);
        if (dotted != "127.0.0.1" && IsUp(probe, entries[i]))
            *address = dotted;
    }
    ::close(probe);
    return 1;
}

// Returns 0 for success and -1 for failure, unlike GetLocalIP, where 0 is the failure.
int CIPhoneSocket::GetHostName(std::string* name)
{
    char text[256] = {};
    // The last byte is held back so that a name cut short still ends in a zero.
    if (::gethostname(text, sizeof text - 1) != 0)
        return -1;
    *name = text;
    return 0;
}

// The address comes from resolving the machine's own name, not from the socket. ResolveIPv4 is
// called directly, past the cache and any replaced resolver, so the calling thread may wait on the
// network.
std::string CIPhoneSocket::GetSocketAddr()
{
    std::string name;
    uint32_t address = 0;
    if (GetHostName(&name) != 0 || !ResolveIPv4(name.c_str(), &address))
        return "";
    in_addr dotted{};
    dotted.s_addr = address;
    return Dotted(dotted);
}

// One step of a connect by name, repeated by the caller until it returns 1 or m_state is kError.
// Only the call made in the idle state resets the progress; later calls carry on from where the
// last one stopped.
int CIPhoneSocket::ConnectByName(const char* name)
{
    if (m_state == kIdle) {
        // The first step starts the look-up's clock.
        m_state = kResolving;
        m_hostResolved = false;
        m_connectState = kConnectNotStarted;
        m_lookupStartMs = m_flavour.nowMs();
    }
    // No address yet and a failed look-up both end the step with 0; only the error state also
    // marks the connect as failed.
    if (ResolveHost(name) <= 0) {
        if (m_state == kError)
            m_connectState = kConnectFailed;
        return 0;
    }
    // Later steps find the socket already open and keep it, since a new one would lose the connect
    // in progress.
    if (m_socket < 0 && !CreateSocket())
        return 0;
    m_state = kConnecting;
    return Connect();
}

int CIPhoneSocket::ConnectTo(const char* address, int port)
{
    // The address and port are read only in the first step; later calls just continue the connect
    // already begun, whatever arguments they pass.
    if (m_connectState == kConnectNotStarted) {
        sockaddr_in peer;
        if (!ParseDotted(address, &peer, port)) {
            m_lastError = EINVAL;
            return FailConnect("CIPhoneSocket::ConnectTo() not an address, err = %d \n");
        }
        m_address = peer.sin_addr.s_addr;
        m_port = port;
    }
    // Untimed: the attempt lasts until the system reports success or an error.
    return ConnectStep(false);
}

// Reports what the last Select left in m_selected and does not poll by itself. The range check
// comes first because FD_ISSET must not be given a descriptor outside the set.
bool CIPhoneSocket::IsReadyForRW()
{
    return m_socket >= 0 && m_socket < FD_SETSIZE && FD_ISSET(m_socket, &m_selected);
}

std::unique_ptr<TavrixSocket> CIPhoneSocket::Accept()
{
    // Returns null at once when no connection is waiting, so the caller can ask every frame.
    if (Select(XSOCKET_READ) <= 0)
        return nullptr;
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    // On Linux an accepted socket does not inherit the listener's non-blocking mode, so it is
    // requested here.
    const int accepted = ::accept4(m_socket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (accepted < 0) {
        m_lastError = errno;
        m_flavour.trace("CIPhoneSocket::Accept() err = %d \n", m_lastError);
        return nullptr;
    }
    // The peer is already connected, so there is no host name, port or observer to give. The
    // constructor is protected, which rules out std::make_unique.
    std::unique_ptr<CIPhoneSocket> socket(new CIPhoneSocket(nullptr, 0, nullptr, m_flavour, m_cache));
    socket->SetSocket(accepted);
    socket->SetSocketType(kStream);
    socket->SetAcceptIP(Dotted(peer.sin_addr).c_str());
    socket->SetAcceptPort(ntohs(peer.sin_port));
    return socket;
}

// Returns the port actually bound, or -1. A null address binds to all interfaces.
int CIPhoneSocket::Bind(const char* address, unsigned short port)
{
    sockaddr_in local;
    if (!ParseDotted(address ? address : "0.0.0.0", &local, port)) {
        m_flavour.trace("CIPhoneSocket::Bind() not an address: %s\n", address);
        return -1;
    }
    // Must be set before the bind to have effect; it lets a port be bound again while old
    // connections on it are still in TIME_WAIT.
    const int on = 1;
    ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // With 7000 asked for and in use, 7001 is tried next, and so on up to 65535. Port 0 lets the
    // system choose, and the port is read back from the socket, so the caller learns the real one.
    for (unsigned next = port;; ++next) {
        local.sin_port = htons(static_cast<uint16_t>(next));
        if (::bind(m_socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0)
            return GetSocketPort();
        m_lastError = errno;
        // Only a port in use moves the bind on, and never past the last port.
        if (m_lastError != EADDRINUSE || port == 0 || next == 0xffff) {
            m_flavour.trace("CIPhoneSocket::Bind() err = %d \n", m_lastError);
            return -1;
        }
    }
}

int CIPhoneSocket::Listen(int backlog)
{
    if (::listen(m_socket, backlog) != 0) {
        m_lastError = errno;
        m_flavour.trace("Listen failed!\n");
        return -1;
    }
    return 0;
}

// The old socket is closed first, so a failure leaves no socket and kNoType rather than the
// previous one.
int CIPhoneSocket::OpenSocket(int kind, int protocol, SocketType type)
{
    CloseSocket();
    m_socket = ::socket(AF_INET, kind | SOCK_CLOEXEC, protocol);
    if (m_socket < 0) {
        m_lastError = errno;
        m_flavour.trace("CIPhoneSocket: no socket, err = %d \n", m_lastError);
        m_socketType = kNoType;
        return 0;
    }
    m_socketType = type;
    return 1;
}

int CIPhoneSocket::CreateTcpSocket()
{
    return OpenSocket(SOCK_STREAM, IPPROTO_TCP, kStream);
}

int CIPhoneSocket::CreateUdpSocket()
{
    return OpenSocket(SOCK_DGRAM, IPPROTO_UDP, kDatagram);
}

// The port is in host byte order; a socket not yet bound gives 0, and no socket or a failed query
// gives -1.
int CIPhoneSocket::GetSocketPort()
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (m_socket < 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return -1;
    return ntohs(local.sin_port);
}

// Needed before SendBroadcast, as the system refuses to send to a broadcast address without this
// option.
int CIPhoneSocket::SetBroadcast()
{
    const int on = 1;
    if (::setsockopt(m_socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        m_lastError = errno;
        m_flavour.trace("CIPhoneSocket::SetBroadcast() err = %d \n", m_lastError);
        return 0;
    }
    return 1;
}

// Unlike Send, a full send buffer is an error here too and returns -1.
int CIPhoneSocket::SendDatagram(const char* bytes, int count, const sockaddr_in& to)
{
    const ssize_t sent = ::sendto(m_socket, bytes, static_cast<size_t>(count), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (sent < 0) {
        m_lastError = errno;
        m_flavour.trace("CIPhoneSocket::SendTo() err = %d \n", m_lastError);
        return -1;
    }
    m_flavour.trace("CIPhoneSocket::SendTo() %d bytes\n", static_cast<int>(sent));
    return static_cast<int>(sent);
}

int CIPhoneSocket::SendTo(const char* bytes, int count, const char* address, int port)
{
    sockaddr_in to;
    if (!ParseDotted(address, &to, port)) {
        m_flavour.trace("CIPhoneSocket::SendTo() not an address: %s\n", address);
        return -1;
    }
    return SendDatagram(bytes, count, to);
}

int CIPhoneSocket::SendBroadcast(const char* bytes, int count, int port)
{
    sockaddr_in everyone;
    ParseDotted("255.255.255.255", &everyone, port);
    return SendDatagram(bytes, count, everyone);
}

// MSG_DONTWAIT keeps this from waiting even on a blocking socket. A result of 0 is an empty
// datagram, not a closed peer, and a datagram longer than size loses its tail.
int CIPhoneSocket::ReceiveDatagram(char* buffer, int size, sockaddr_in* from)
{
    socklen_t length = sizeof *from;
    const ssize_t received = ::recvfrom(m_socket, buffer, static_cast<size_t>(size), MSG_DONTWAIT,
                                        reinterpret_cast<sockaddr*>(from), &length);
    if (received >= 0) {
        m_flavour.trace("CIPhoneSocket::RecvFrom() %d bytes\n", static_cast<int>(received));
        return static_cast<int>(received);
    }
    m_lastError = errno;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return kWouldBlock;
    m_flavour.trace("CIPhoneSocket::RecvFrom() err = %d \n", m_lastError);
    return -1;
}

int CIPhoneSocket::RecvFrom(char* buffer, int size, const char* address, int port)
{
    sockaddr_in expected;
    if (!ParseDotted(address, &expected, port)) {
        m_flavour.trace("CIPhoneSocket::RecvFrom() not an address: %s\n", address);
        return -1;
    }
    sockaddr_in from{};
    const int received = ReceiveDatagram(buffer, size, &from);
    // The stranger's datagram has already been taken from the queue and written to buffer.
    // Returning kWouldBlock makes it look as if nothing had arrived, so buffer must not be read
    // then.
    if (received >= 0 && (from.sin_addr.s_addr != expected.sin_addr.s_addr || from.sin_port != expected.sin_port)) {
        m_flavour.trace("CIPhoneSocket::RecvFrom() a datagram from %s is dropped\n", Dotted(from.sin_addr).c_str());
        return kWouldBlock;
    }
    return received;
}

int CIPhoneSocket::RecvFromUnkownIP(char* buffer, int size, std::string* address, int* port)
{
    sockaddr_in from{};
    const int received = ReceiveDatagram(buffer, size, &from);
    // Without a datagram, address and port keep what the caller had in them.
    if (received >= 0) {
        *address = Dotted(from.sin_addr);
        *port = ntohs(from.sin_port);
    }
    return received;
}
