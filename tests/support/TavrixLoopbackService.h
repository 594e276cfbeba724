#pragma once
// The player service on 127.0.0.1 as the game's client copy sees it: the
// loopback server that the socket factory dials, a bundle folder holding
// "oconf.bar" (game 7, version "1.0.0"), and the test clocks (the wall
// clock on year 126, day 40). start() points the client at them and stop()
// restores it; the Documents folder stays the caller's.

#include "support/LoopbackHttpServer.h"
#include "support/ScratchFolder.h"
#include "support/TavrixTestClock.h"

#include <string>

namespace testsupport {

class TavrixLoopbackService
{
public:
    static constexpr char kServiceUrl[] = "http://127.0.0.1/pn/pentaro.php";

    // Fails the test when the server does not listen.
    void start();
    void stop();

    // A valid cache of the service configuration, dated the clock's day.
    std::string cacheText() const;
    // Loads the service configuration from a valid cache written into the
    // client's Documents folder `documents` (with its trailing '/').
    void loadConfiguration(const std::string& documents);

    TavrixTestClock clock;
    ScratchFolder bundle;
    LoopbackHttpServer server;
};

} // namespace testsupport
