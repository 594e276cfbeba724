// One-to-one messages: sessions per peer, what reaches the observer, and a
// chat logged out or destroyed from inside its own callbacks.
#include "support/ChatServerTest.h"

#include "support/OrvixTraceRecorder.h"

#include <functional>
#include <ostream>
#include <vector>

namespace chattest {
namespace {

using Events = std::vector<std::string>;

// Exercises one-to-one messages between alice, who is the chat under test, and bob, a second
// client of the same server. A test logs alice in, lets bob send, pumps until an expected event
// shows up, and only then compares the recorded events and traces with exact text. The observer's
// events show what a user of the chat hears; the traces show what its handlers received and kept
// to themselves. The parameterized part logs the chat out or destroys it in mid-callback and
// checks that the rest of the poll stays silent.
class ChatSessionTest : public ChatServerTest
{
protected:
    testsupport::OrvixTraceRecorder traces;
};

TEST_F(ChatSessionTest, APeersFirstMessageAnnouncesTheSessionThenTheText)
{
    LogInAlice();
    const auto bob = Connect("bob", "bobpw", "one");
    bob->SendChat(kAliceChat, "hello alice");
    ASSERT_TRUE(Pump([&] { return observer.events.size() == 3; }, { bob.get() }));
    // The whole list is compared, so an extra event or the text ahead of its session fails too.
    EXPECT_EQ(observer.events,
              (Events{ "OnChatConnected", "OnChatSession bob@test.localhost",
                       "OnChatMessage bob@test.localhost hello alice" }));
}

// A second resource shares the peer's session; a message of another thread
// makes the library open a second session, which replaces the first.
TEST_F(ChatSessionTest, APeerKeepsOneSessionAcrossResourcesAndThreads)
{
    LogInAlice();
    const auto bob = Connect("bob", "bobpw", "one");
    const auto bobElsewhere = Connect("bob", "bobpw", "two");
    bob->SendChat(kAliceChat, "first", "thread-1");
    // Each text is awaited before the next is sent, because bob's two connections have no order
    // between them.
    ASSERT_TRUE(Pump([&] { return Saw("OnChatMessage bob@test.localhost first"); }, { bob.get() }));
    bobElsewhere->SendChat(kAliceChat, "second", "thread-2");
    ASSERT_TRUE(Pump([&] { return Saw("OnChatMessage bob@test.localhost second"); }, { bobElsewhere.get() }));
    // This goes back to the first resource but stays in thread-2, the thread of the current
    // session, so it opens no third one.
    bob->SendChat(kAliceChat, "third", "thread-2");
    ASSERT_TRUE(Pump([&] { return Saw("OnChatMessage bob@test.localhost third"); }, { bob.get() }));

    EXPECT_EQ(std::count(observer.events.begin(), observer.events.end(), "OnChatSession bob@test.localhost"), 1);
    // thread-1 and thread-2 open one library session each, which makes two, while the observer was
    // told of the peer once.
    EXPECT_EQ(traces.count("[TavrixChatSessionHandler] handleMessageSession bob@test.localhost\n"), 2u);
}

TEST_F(ChatSessionTest, ChatStatesEventsAndMessagesWithoutABodyReachNobody)
{
    LogInAlice();
    const auto bob = Connect("bob", "bobpw", "one");
    bob->SendChatState(kAliceChat, gloox::ChatStateComposing);
    bob->SendChat(kAliceChat, "");
    bob->SendChatState(kAliceChat, gloox::ChatStatePaused);
    bob->SendMessageEvent(kAliceChat, gloox::MessageEventDelivered, "m1");
    // Stanzas of one connection arrive in order: once the marker is heard, the four before it have
    // been handled, and their absence from the events means something.
    bob->SendChat(kAliceChat, "marker");
    ASSERT_TRUE(Pump([&] { return Saw("OnChatMessage bob@test.localhost marker"); }, { bob.get() }));
    EXPECT_EQ(
        observer.events,
        (Events{ "OnChatConnected", "OnChatSession bob@test.localhost", "OnChatMessage bob@test.localhost marker" }));
    // The numbers are gloox's enum values: composing is 2 and paused is 4.
    EXPECT_EQ(traces.count("[TavrixChatStateHandler] handleChatState 2 from bob@test.localhost/one\n"), 1u);
    EXPECT_EQ(traces.count("[TavrixChatStateHandler] handleChatState 4 from bob@test.localhost/one\n"), 1u);
    // The library reads the notification's event bits with bits of its own added.
    EXPECT_EQ(std::count_if(traces.lines().begin(), traces.lines().end(),
                            [](const std::string& line) {
                                // rfind from position 0 tests for a prefix. The number between
                                // prefix and sender is left open.
                                return line.rfind("[TavrixChatEventHandler] handleMessageEvent ", 0) == 0 &&
                                    line.find(" from bob@test.localhost/one\n") != std::string::npos;
                            }),
              1);
}

TEST_F(ChatSessionTest, LogoutGivesOpenSessionsBack)
{
    LogInAlice();
    const auto bob = Connect("bob", "bobpw", "one");
    bob->SendChat(kAliceChat, "hello");
    ASSERT_TRUE(Pump([&] { return Saw("OnChatMessage bob@test.localhost hello"); }, { bob.get() }));
    chat->Logout();
    // Called outside a poll, the logout drops the client at once; inside a callback it has to
    // wait, as the parameterized test below shows.
    EXPECT_EQ(chat->m_client, nullptr);
    EXPECT_FALSE(chat->IsLoggedIn());
    // An update without a client has to be harmless, and the session left open must not hinder the
    // next login.
    chat->Update();
    LogInAlice();
}

// An observer that acts on the chat from inside one of its callbacks.
class ActingObserver : public testsupport::RecordingOrvixObserver
{
public:
    std::function<void()> onSession;
    std::function<void()> onMessage;

    void OnChatSession(const char* peer) override
    {
        // Recorded before the action runs, so that the triggering event is in the list even when
        // the action destroys the chat.
        RecordingOrvixObserver::OnChatSession(peer);
        // A test sets just one of the two hooks, and calling an empty std::function would throw.
        if (onSession)
            onSession();
    }
    void OnChatMessage(const char* from, const char* text) override
    {
        RecordingOrvixObserver::OnChatMessage(from, text);
        if (onMessage)
            onMessage();
    }
};

struct CallbackAction
{
    const char* name;
    // True acts in OnChatSession, false in OnChatMessage.
    bool inSession;
    // True deletes the chat, false logs it out.
    bool destroy;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const CallbackAction& action, std::ostream* out)
{
    *out << action.name;
}

class ChatCallbackActionTest : public ChatSessionTest, public ::testing::WithParamInterface<CallbackAction>
{
};

// The library goes on with the same message after announcing its session,
// and may hold more stanzas from the same read: the client and handlers of
// the poll outlive it, and the observer hears nothing more.
TEST_P(ChatCallbackActionTest, ALogoutOrDeletionInsideACallbackWaitsForThePoll)
{
    const CallbackAction& action = GetParam();
    ActingObserver acting;
    chat->m_observer = &acting;
    ASSERT_TRUE(chat->Login("alice", "PassWord"));
    // The fixture's own observer is out of the loop now, so the login is awaited on this one.
    ASSERT_TRUE(Pump([&] { return !acting.events.empty(); }));
    const auto bob = Connect("bob", "bobpw", "one");

    (action.inSession ? acting.onSession : acting.onMessage) = [&] {
        if (action.destroy) {
            chat.reset();
        } else {
            chat->Logout();
            EXPECT_NE(chat->m_client, nullptr) << "the poll still runs on it";
        }
    };
    bob->SendChat(kAliceChat, "one");
    // The second text gives the silence something to suppress: it may already sit in the same read
    // as the first.
    bob->SendChat(kAliceChat, "two");
    ASSERT_TRUE(Pump([&] { return acting.events.size() > 1; }, { bob.get() }));
    for (int poll = 0; poll < 50; ++poll) {
        // The deletion cases have no chat left to update, but bob is polled on.
        if (chat)
            chat->Update();
        bob->Poll();
    }

    // After a logout in OnChatSession not even "one" is reported; after one in OnChatMessage,
    // "one" is the last and "two" never shows.
    EXPECT_EQ(acting.events.back(),
              action.inSession ? "OnChatSession bob@test.localhost" : "OnChatMessage bob@test.localhost one");
    EXPECT_EQ(chat == nullptr, action.destroy);
    if (chat) {
        // The client that was kept alive during the callback is gone once its poll has returned.
        EXPECT_EQ(chat->m_client, nullptr);
        EXPECT_FALSE(chat->IsLoggedIn());
    }
}

// The fields are name, inSession, destroy. The name becomes part of the test's name, so it must be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Actions, ChatCallbackActionTest,
                         ::testing::Values(CallbackAction{ "LogoutInOnChatSession", true, false },
                                           CallbackAction{ "DeleteInOnChatSession", true, true },
                                           CallbackAction{ "LogoutInOnChatMessage", false, false },
                                           CallbackAction{ "DeleteInOnChatMessage", false, true }),
                         [](const ::testing::TestParamInfo<CallbackAction>& info) { return info.param.name; });

} // namespace
} // namespace chattest
