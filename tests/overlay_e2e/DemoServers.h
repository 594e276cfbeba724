#pragma once
// What the overlay's end-to-end runs play against: a copy of the pack in a
// scratch folder with alice remembered, a Prosody chat server where alice
// and bob are on each other's rosters, and the scripted player service with
// her canned account (support/DemoAccount.h), which the copy's "oconf.bar"
// names. For the overlay's run and picture suites.

#include "support/DemoAccount.h"
#include "support/ScratchFolder.h"
#include "support/ScriptedPlayerService.h"
#include "support/XmppTestServer.h"

#include <gtest/gtest.h>

#include <string>

namespace overlay_e2e {

// Bob's password on the chat server.
extern const std::string kBobPassword;

// Copies the pack's bundle folder to "data" in the folder and writes a
// "Documents/profile.sav" remembering alice with her password, with the
// service's conditions she accepted.
void CopyThePackWithAliceRemembered(const testsupport::ScratchFolder& folder, const std::string& pack,
                                    const std::string& password = testsupport::kDemoPassword);

// Registers alice with her password and bob on the chat server, starts it
// and makes them friends there, serves alice's account and points the data
// copy in the folder at both.
::testing::AssertionResult StartTheServers(testsupport::XmppTestServer& chat,
                                           testsupport::ScriptedPlayerService& service,
                                           const testsupport::ScratchFolder& folder,
                                           const std::string& password = testsupport::kDemoPassword);

// The program's options that dial the two servers.
std::string ServerOptions(const testsupport::XmppTestServer& chat, const testsupport::ScriptedPlayerService& service);

} // namespace overlay_e2e
