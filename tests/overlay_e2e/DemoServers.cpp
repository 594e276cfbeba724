/*
 * Sets the stage for a run of the program in a scratch folder. The data copy and saved login come
 * first, since starting the servers writes the service configuration into that copy. The chat
 * server gets its accounts before it starts, and two short-lived clients then make the players
 * friends. The same password must go to both steps, or the remembered login would not match the
 * chat account. The ports reach the program through its command line.
 */
#include "DemoServers.h"

#include "packkit/OverlaySaveWriter.h"
#include "support/DemoAccount.h"
#include "support/XmppPeer.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace overlay_e2e {

const std::string kBobPassword = "bobpw";

namespace {

// Alice and bob on each other's rosters, so that bob sees her sessions come
// and go. True once each has accepted the other.
bool MakeFriendsOnTheChat(int port, const std::string& password)
{
    testsupport::XmppPeer alice(testsupport::kDemoUser, password, "setup", port);
    testsupport::XmppPeer bob(testsupport::kDemoFriend, kBobPassword, "setup", port);
    const std::string aliceJid = testsupport::XmppPeer::Bare(testsupport::kDemoUser);
    const std::string bobJid = testsupport::XmppPeer::Bare(testsupport::kDemoFriend);
    // Both clients are polled in turn on this one thread, because each waits for what the other
    // sends. After 5000 rounds it gives up, with one last look at the condition.
    const auto pump = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            alice.Poll();
            bob.Poll();
        }
        return done();
    };
    if (!pump([&] { return alice.connected() && bob.connected(); }))
        return false;
    // A presence subscription works in one direction, so each asks the other. Both requests must
    // have arrived before either is accepted.
    bob.Subscribe(aliceJid);
    alice.Subscribe(bobJid);
    if (!pump([&] {
            return alice.Received("subscription-request " + bobJid) && bob.Received("subscription-request " + aliceJid);
        }))
        return false;
    alice.AcceptSubscription(bobJid);
    bob.AcceptSubscription(aliceJid);
    return pump([&] { return alice.Received("subscribed " + bobJid) && bob.Received("subscribed " + aliceJid); });
}

} // namespace

void CopyThePackWithAliceRemembered(const testsupport::ScratchFolder& folder, const std::string& pack,
                                    const std::string& password)
{
    std::filesystem::copy(pack, folder.file("data"), std::filesystem::copy_options::recursive);
    std::filesystem::create_directory(folder.file("Documents"));
    // The flag makes the writer store the password; without it the field stays empty. Texts are
    // cut to 16 bytes, so a longer password would be remembered wrongly.
    const std::vector<uint8_t> profile =
        packkit::OverlaySaveWriter::profile(true, testsupport::kDemoUser, password, 42);
    folder.write("Documents/profile.sav", std::string(profile.begin(), profile.end()));
    // She accepted the service's conditions of this stamp.
    folder.write("Documents/gctime_" + std::string(testsupport::kDemoUser), "S1");
}

::testing::AssertionResult StartTheServers(testsupport::XmppTestServer& chat,
                                           testsupport::ScriptedPlayerService& service,
                                           const testsupport::ScratchFolder& folder, const std::string& password)
{
    // The first step that fails ends the chain, and the server's error then tells which.
    if (!chat.Register(testsupport::kDemoUser, password) || !chat.Register(testsupport::kDemoFriend, kBobPassword) ||
        !chat.Start())
        return ::testing::AssertionFailure() << chat.error();
    if (!MakeFriendsOnTheChat(chat.port(), password))
        return ::testing::AssertionFailure() << "alice and bob did not become friends on the chat:\n" << chat.log();
    if (!service.isListening())
        return ::testing::AssertionFailure() << "the player service does not listen";
    testsupport::ServeDemoAccount(service);
    if (!testsupport::WriteLocalServiceConfiguration(folder.file("data")))
        return ::testing::AssertionFailure() << "the data copy's oconf.bar could not be written";
    return ::testing::AssertionSuccess();
}

std::string ServerOptions(const testsupport::XmppTestServer& chat, const testsupport::ScriptedPlayerService& service)
{
    // Call this once the servers are up, as the ports are read here.
    return "--service-port " + std::to_string(service.port()) + " --chat-port " + std::to_string(chat.port());
}

} // namespace overlay_e2e
