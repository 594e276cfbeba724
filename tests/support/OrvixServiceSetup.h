#pragma once
// Points the overlay's copy of the player-service client at a scripted
// service on 127.0.0.1 for a test: its sockets dial the service's port,
// 127.0.0.1 is in its host cache (so no time-out races a look-up), and its
// resource folder is a scratch bundle holding "oconf.bar" for game 7,
// version "3" and the service URL.

#include "support/ScratchFolder.h"

namespace testsupport {

constexpr char kOrvixServiceUrl[] = "http://127.0.0.1/pn/pentaro.php";

void OpenOrvixService(int port, ScratchFolder& bundle);
// Restores the port, the resource folder and an empty host cache.
void CloseOrvixService();

} // namespace testsupport
