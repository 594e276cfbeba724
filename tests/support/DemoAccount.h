#pragma once
// The overlay demo's canned account, for a scripted player service: alice
// (user 42, remembered conditions "S1") with the friends bob (online, in
// French) and carol (offline), two messages in her inbox (one from bob, one
// from the service), and five games with three trophies each, one of them
// hers, and their icons. Every request the overlay's screens send gets an
// answer; the service answers by function id, so every game shows the same
// trophies and icon; the game's own client gets the service's configuration
// and the video site's availability.
// The tool ovq_demo_service serves it, and so do tests that run the overlay
// end to end.

#include "support/ScriptedPlayerService.h"

#include <string>

namespace testsupport {

// The demo's player and her online friend; the chat server registers both
// (alice with this password, bob with "bobpw", as the overlay's tests do).
constexpr const char* kDemoUser = "alice";
constexpr const char* kDemoPassword = "PassWord";
constexpr const char* kDemoFriend = "bob";

void ServeDemoAccount(ScriptedPlayerService& service);

// Writes the bundle configuration "oconf.bar" into the folder: the game and
// its version (which the game's own client sends for the service's
// configuration), the player service at kOrvixServiceUrl and the chat on
// 127.0.0.1 with the test server's domains; the ports are the client
// copies' port settings. False when it cannot be written.
bool WriteLocalServiceConfiguration(const std::string& folder);

} // namespace testsupport
