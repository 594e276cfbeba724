// The transfer's switch of its socket to non-blocking mode: done quietly on
// a socket, and a failure printed on standard output and otherwise ignored.
#include "VUV/VUVTransfer.h"
#include "support/StreamCapture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

TEST(TransferSocketTest, TheSwitchToNonBlockingIsQuietOrPrintsItsFailure)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(socket, 0);
    const struct
    {
        const char* what;
        int fd;
        const char* printed;
    } cases[] = {
        { "a socket", socket, "" },
        { "no descriptor", -1, "F_GETFL error\n" },
    };
    for (const auto& c : cases) {
        const testsupport::Printed printed = testsupport::PrintedBy([&] { vuv::VUVTransfer::setNonBlocking(c.fd); });
        EXPECT_EQ(printed.out, c.printed) << c.what;
        EXPECT_EQ(printed.err, "") << c.what;
    }
    EXPECT_NE(::fcntl(socket, F_GETFL) & O_NONBLOCK, 0);
    ::close(socket);
}

} // namespace
