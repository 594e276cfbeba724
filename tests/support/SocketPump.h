#pragma once
// Polling helpers for tests of the player-service clients: both copies run
// their sockets from the frame, so a test steps them until they settle.

#include "online/TavrixSocket.h"
#include "online/TavrixSocketObserver.h"

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Steps while the condition holds, once per millisecond; false after 5 s.
inline bool PumpWhile(const std::function<bool()>& busy, const std::function<void()>& step)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (busy()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Resolves 127.0.0.1 once with a socket of the given copy, so that the tests'
// sockets find it in that copy's cache and their time-outs never race a
// look-up thread.
template <class Socket>
void WarmHostCache()
{
    struct NoRequest : TavrixSocketObserver
    {
        const char* GetRequestData() override { return ""; }
        int GetRequestLength() override { return 0; }
        void SetResponseData(const char*, int) override { }
        void SetResponseLen(int) override { }
    } none;
    Socket socket("127.0.0.1", 9, &none);
    socket.Start();
    PumpWhile([&] { return socket.GetState() == TavrixSocket::kResolving; }, [&] { socket.Run(); });
}

} // namespace testsupport
