// The buddy list: subscription requests, accepting them, presences by roster
// group and removals, between the chat (alice) and a peer (bob).
#include "support/ChatServerTest.h"

#include <gloox/message.h>
#include <gloox/rostermanager.h>

#include <gmock/gmock.h>

#include <vector>

namespace chattest {
namespace {

using ::testing::UnorderedElementsAreArray;

class ChatRosterTest : public ChatServerTest
{
protected:
    std::vector<std::string> Presences() const
    {
        std::vector<std::string> presences;
        for (const std::string& event : observer.events) {
            if (event.rfind("OnChatRosterPresence", 0) == 0)
                presences.push_back(event);
        }
        return presences;
    }

    // Alice subscribes to bob, who accepts.
    void AliceSubscribesToBob(testsupport::XmppPeer& bob, const gloox::StringList& groups)
    {
        chat->m_client->rosterManager()->subscribe(gloox::JID(kBob), "Bob", groups);
        ASSERT_TRUE(Pump([&] { return bob.Received(std::string("subscription-request ") + kAlice); }, { &bob }));
        bob.AcceptSubscription(kAlice);
        ASSERT_TRUE(Pump([&] { return Saw(std::string("OnChatAddBuddy ") + kBob); }, { &bob }));
    }
};

TEST_F(ChatRosterTest, ARequestReachesThePlayerWhoAcceptsAndSubscribesBack)
{
    LogInAlice();
    const auto bob = Connect("bob", "bobpw", "one");
    bob->Subscribe(kAlice, "", {}, "hi alice");
    ASSERT_TRUE(Pump([&] { return observer.events.size() > 1; }, { bob.get() }));
    EXPECT_EQ(observer.events.back(), "OnChatBuddyRequest bob@test.localhost hi alice");
    // The request waits for the player: nothing answers it before a
    // message sent after it.
    chat->m_client->send(gloox::Message(gloox::Message::Chat, gloox::JID(kBob), "marker"));
    ASSERT_TRUE(Pump([&] { return bob->Received("message alice@test.localhost/TavrixChat marker"); }, { bob.get() }));
    EXPECT_FALSE(bob->Received("subscribed alice@test.localhost"));

    EXPECT_EQ(chat->AcceptBuddyRequest(kBob, "Bob", "Skaters"), 1);
    ASSERT_TRUE(Pump([&] { return bob->Received("subscription-request alice@test.localhost"); }, { bob.get() }));
    EXPECT_TRUE(bob->Received("subscribed alice@test.localhost"));
    EXPECT_TRUE(bob->Received("presence alice@test.localhost/TavrixChat 0 5")) << "available, priority 5";

    bob->AcceptSubscription(kAlice);
    ASSERT_TRUE(Pump([&] { return Saw("OnChatAddBuddy bob@test.localhost"); }, { bob.get() }));
    bob->SetPresence(gloox::Presence::Away, "later");
    ASSERT_TRUE(Pump([&] { return Saw("OnChatRosterPresence bob@test.localhost Bob Skaters 3"); }, { bob.get() }));
}

TEST_F(ChatRosterTest, APendingContactIsAcceptedWithoutAskingThePlayer)
{
    LogInAlice();
    EXPECT_EQ(chat->AddPendingBuddyRequest("carol@test.localhost", "Carol", "Skaters"), 1);
    EXPECT_EQ(chat->AddPendingBuddyRequest(kBob, "Bob", "Skaters"), 1);
    EXPECT_EQ(chat->AddPendingBuddyRequest(nullptr, "Nobody", "Skaters"), 0);
    const auto bob = Connect("bob", "bobpw", "one");
    bob->Subscribe(kAlice);
    ASSERT_TRUE(Pump([&] { return bob->Received("subscription-request alice@test.localhost"); }, { bob.get() }));
    EXPECT_TRUE(bob->Received("subscribed alice@test.localhost"));
    EXPECT_FALSE(Saw("OnChatBuddyRequest bob@test.localhost ")) << ::testing::PrintToString(observer.events);

    // Used once: after a removal the next request asks the player.
    bob->client().rosterManager()->remove(gloox::JID(kAlice));
    chat->m_client->rosterManager()->remove(gloox::JID(kBob));
    ASSERT_TRUE(Pump([&] { return Saw("OnChatRemoveBuddy bob@test.localhost"); }, { bob.get() }));
    bob->Subscribe(kAlice, "", {}, "again");
    ASSERT_TRUE(Pump([&] { return Saw("OnChatBuddyRequest bob@test.localhost again"); }, { bob.get() }));
}

class ChatRosterGroupTest : public ChatRosterTest, public ::testing::WithParamInterface<gloox::StringList>
{
};

// Away presences only: the first presences of the new contact may come in
// any order around them. A message sent after the presence arrives after
// it, so once it is in, every callback there is to be has been made.
TEST_P(ChatRosterGroupTest, APresenceIsReportedOncePerRosterGroupOfTheContact)
{
    LogInAlice();
    const auto bob = Connect("bob", "bobpw", "one");
    AliceSubscribesToBob(*bob, GetParam());
    bob->SetPresence(gloox::Presence::Away);
    bob->SendChat(kAliceChat, "marker");
    ASSERT_TRUE(Pump([&] { return Saw("OnChatMessage bob@test.localhost marker"); }, { bob.get() }));

    std::vector<std::string> expected;
    for (const std::string& group : GetParam())
        expected.push_back("OnChatRosterPresence bob@test.localhost Bob " + group + " 3");
    std::vector<std::string> away;
    for (const std::string& presence : Presences()) {
        if (presence.back() == '3')
            away.push_back(presence);
    }
    EXPECT_THAT(away, UnorderedElementsAreArray(expected));
    EXPECT_EQ(Presences().empty(), GetParam().empty()) << "a contact in no group is never reported";
}

INSTANTIATE_TEST_SUITE_P(Groups, ChatRosterGroupTest,
                         ::testing::Values(gloox::StringList{}, gloox::StringList{ "Skaters", "Friends" }));

} // namespace
} // namespace chattest
