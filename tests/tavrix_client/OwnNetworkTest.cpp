// The socket operations that reach past one connection: the machine's own
// addresses and a broadcast to the local network. They run only inside a
// network namespace the test makes for itself (a new user and network
// namespace whose one interface is its own loopback), so nothing they send
// can leave the machine: the test runs itself again under "unshare -rn".

#include "online/CIPhoneSocket.h"
#include "support/ShellCommand.h"
#include "support/SocketPump.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <net/if.h>
#include <net/route.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr const char* kInsideVariable = "SKATE_TEST_OWN_NETWORK";

std::string ThisProgram()
{
    char path[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : "";
}

// Only the loopback interface exists: the namespace is the test's own.
::testing::AssertionResult OnlyLoopback()
{
    struct if_nameindex* names = ::if_nameindex();
    if (!names)
        return ::testing::AssertionFailure() << "the interfaces cannot be listed";
    std::string others;
    for (const struct if_nameindex* name = names; name->if_index != 0; ++name) {
        if (std::strcmp(name->if_name, "lo") != 0)
            others += std::string(" ") + name->if_name;
    }
    ::if_freenameindex(names);
    if (!others.empty())
        return ::testing::AssertionFailure() << "interfaces besides the loopback:" << others;
    return ::testing::AssertionSuccess();
}

class Interfaces
{
public:
    Interfaces() : m_probe(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) { }
    ~Interfaces() { ::close(m_probe); }

    bool BringLoopbackUp()
    {
        ifreq request = Named("lo");
        if (::ioctl(m_probe, SIOCGIFFLAGS, &request) != 0)
            return false;
        request.ifr_flags |= IFF_UP;
        return ::ioctl(m_probe, SIOCSIFFLAGS, &request) == 0;
    }
    // A second address on the loopback, listed under the alias "lo:1".
    bool AddLoopbackAlias(const char* dotted)
    {
        ifreq request = Named("lo:1");
        request.ifr_addr = Address(dotted);
        return ::ioctl(m_probe, SIOCSIFADDR, &request) == 0;
    }
    // Broadcasts go out through the loopback, and so come back.
    bool RouteBroadcastsToLoopback()
    {
        rtentry route{};
        route.rt_dst = Address("255.255.255.255");
        route.rt_genmask = Address("255.255.255.255");
        route.rt_flags = RTF_UP | RTF_HOST;
        char device[] = "lo";
        route.rt_dev = device;
        return ::ioctl(m_probe, SIOCADDRT, &route) == 0;
    }

private:
    static ifreq Named(const char* name)
    {
        ifreq request{};
        std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
        return request;
    }
    static sockaddr Address(const char* dotted)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        inet_pton(AF_INET, dotted, &address.sin_addr);
        sockaddr plain{};
        std::memcpy(&plain, &address, sizeof address);
        return plain;
    }

    int m_probe;
};

std::unique_ptr<CIPhoneSocket> UdpSocket()
{
    auto socket = std::make_unique<CIPhoneSocket>(nullptr, 0, nullptr);
    EXPECT_EQ(socket->CreateUdpSocket(), 1);
    return socket;
}

// Inside the namespace: the loopback alone, then with an alias; a broadcast
// refused until the socket may send one, then heard on the loopback.
void CheckInsideOwnNetwork()
{
    ASSERT_TRUE(OnlyLoopback()) << "not a network of the test's own: nothing is sent";
    Interfaces interfaces;
    ASSERT_TRUE(interfaces.BringLoopbackUp());
    CIPhoneSocket socket(nullptr, 0, nullptr);
    std::string address = "kept";
    EXPECT_EQ(socket.GetLocalIP(&address), 1);
    EXPECT_EQ(address, "kept") << "only the loopback is up";
    ASSERT_TRUE(interfaces.AddLoopbackAlias("10.11.12.13"));
    EXPECT_EQ(socket.GetLocalIP(&address), 1);
    EXPECT_EQ(address, "10.11.12.13");

    ASSERT_TRUE(interfaces.RouteBroadcastsToLoopback());
    auto listener = UdpSocket();
    const int port = listener->Bind(nullptr, 0);
    ASSERT_GT(port, 0);
    auto sender = UdpSocket();
    EXPECT_EQ(sender->SendBroadcast("hello", 5, port), -1) << "not allowed to broadcast yet";
    ASSERT_EQ(sender->SetBroadcast(), 1);
    ASSERT_EQ(sender->SendBroadcast("hello", 5, port), 5);
    char buffer[16] = {};
    std::string from;
    int fromPort = 0;
    int received = TavrixSocket::kWouldBlock;
    ASSERT_TRUE(testsupport::PumpWhile([&] { return received == TavrixSocket::kWouldBlock; },
                                       [&] { received = listener->RecvFromUnkownIP(buffer, 16, &from, &fromPort); }));
    EXPECT_EQ(std::string(buffer, received > 0 ? size_t(received) : 0), "hello");
    EXPECT_EQ(fromPort, sender->GetSocketPort());

    char name[256] = {};
    ASSERT_EQ(::gethostname(name, sizeof name - 1), 0);
    std::string hostName;
    EXPECT_EQ(socket.GetHostName(&hostName), 0);
    EXPECT_EQ(hostName, name);
}

TEST(OwnNetworkTest, TheLocalAddressAndABroadcastStayInsideANetworkOfTheTestsOwn)
{
    if (std::getenv(kInsideVariable)) {
        CheckInsideOwnNetwork();
        return;
    }
    const testsupport::ShellRun probe = testsupport::RunShell("unshare -rn true");
    if (probe.status != 0)
        GTEST_SKIP() << "no network namespace of the test's own can be made (unshare -rn: " << probe.output
                     << "), so nothing is sent";
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const testsupport::ShellRun inside =
        testsupport::RunShell(std::string("unshare -rn env ") + kInsideVariable + "=1 '" + ThisProgram() +
                              "' --gtest_filter=" + test->test_suite_name() + "." + test->name());
    EXPECT_EQ(inside.status, 0) << inside.output;
    EXPECT_NE(inside.output.find("[  PASSED  ] 1 test."), std::string::npos) << inside.output;
}

} // namespace
