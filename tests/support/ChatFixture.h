#pragma once
// The chat screen over the login fixture: alice logged in through the whole
// chain (the menu a spy) with her chat connected, her friend list scripted
// (bob online, carol offline), bob a second chat user, the 2D layer
// recording, and the friends screen a spy that lends the test its pick
// buffer.

#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateChat.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateChatInvitation.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixChatRoom.h"
#include "System/COrvixASprite.h"
#include "support/LoginFixture.h"
#include "support/OrvixTraceRecorder.h"
#include "support/XmppPeer.h"

#include <cstring>
#include <memory>
#include <string>

namespace chattest {

using logintest::Ids;
using orvix::OrvixState;
using orvix::OrvixStateChat;
using orvix::OrvixStateChatInvitation;
using testsupport::RecordingOverlayGraphics;

constexpr int LOGIN = OrvixState::STATE_LOGIN;
constexpr int MENU = OrvixState::STATE_MENU;
constexpr int CHAT = OrvixState::STATE_CHAT;
constexpr int FRIENDS = OrvixState::STATE_FRIENDS;
constexpr int POPUP = OrvixState::STATE_CHAT_INVITATION;

constexpr char kDomain[] = "@conference.test.localhost";
inline std::string Room(const std::string& name)
{
    return name + kDomain;
}

// A friend record of answer 61: name, state (2 online), language.
inline std::string Friend(const std::string& name, int state)
{
    return "1^" + name + "^US^3,1,1^0^" + std::to_string(state) + "^Skate^0^EN^c1^x";
}
// bob online, carol and a friend of a long name offline.
inline std::string Friends()
{
    return "f|61|r|s|x|3|y|" + Friend("bob", 2) + "|" + Friend("carol", 1) + "|" + Friend("longfriendname_17", 0);
}

class ChatTest : public logintest::LoginTest
{
protected:
    ChatTest() : LoginTest(true)
    {
        orvix::ScreenFactory::Set(
            orvix::ScreenKind::Friends, [this](orvix::OrvixStateHandler* handler, const orvix::ScreenArgs& args) {
                pickBuffer = args.pickBuffer;
                return new testsupport::OverlaySpyScreen(handler, "friends", FRIENDS, overlay.log);
            });
        RememberAlice();
        AcceptedConditions("S1");
        ScriptChain();
        overlay.service.answer(61, Friends());
        // No photos unless a test says otherwise.
        overlay.service.answer(70, "f|70|r|e|3");
    }
    ~ChatTest() override { orvix::ScreenFactory::Reset(); }

    // Logged in, the menu on top; requests count from here.
    void LogIn()
    {
        overlay.Open();
        ASSERT_TRUE(RunUntil({ LOGIN, MENU })) << ::testing::PrintToString(Requests());
        CountFromHere();
    }
    // The chat screen on "1-alice", joined, the friend list applied.
    void OpenChat()
    {
        ASSERT_NO_FATAL_FAILURE(LogIn());
        chat = new OrvixStateChat(&overlay.overlay(), Chat().CreateChatRoom("1-alice", "alice"));
        overlay.overlay().PushOrvixState(chat);
        ASSERT_TRUE(Until([&] {
            return chat->GetSubState() == OrvixStateChat::ChatView && chat->IsFriendListLoaded();
        })) << ::testing::PrintToString(History("1-alice"));
    }
    // Bob connected (and in the room when one is named).
    void ConnectBob(const std::string& room = "")
    {
        bob = std::make_unique<testsupport::XmppPeer>("bob", "bobpw", "peer", overlay.ChatServer().port());
        ASSERT_TRUE(Until([&] { return bob->connected(); }));
        if (room.empty())
            return;
        bob->JoinRoom(Room(room), "bob");
        ASSERT_TRUE(Until([&] { return Participants(room) == 2; }));
    }

    // Frames (bob polled) until done holds, in real time.
    bool Until(const std::function<bool()>& done)
    {
        return overlay.FramesUntil([&] {
            if (bob)
                bob->Poll();
            return done();
        });
    }
    bool Asked(int id) const
    {
        const Ids ids = Requests();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    static orvix::TavrixChat& Chat() { return *OrvixState::m_gl_chat; }
    const OrvixStateChat::ChatRoomInfo* Info(const std::string& name) const
    {
        return chat->GetRoomInfo(Room(name).c_str());
    }
    int Participants(const std::string& name) const
    {
        orvix::TavrixChatRoom* room = chat->GetCurRoom();
        return room && Room(name) == room->GetJID() ? room->GetParticipantCount() : -1;
    }
    // The room's history as "sender|text|colour|friend" lines.
    std::vector<std::string> History(const std::string& name) const
    {
        std::vector<std::string> lines;
        if (const auto* info = Info(name))
            for (const auto& m : info->messages)
                lines.push_back(m.sender + "|" + m.text + "|" + std::to_string(m.color) + "|" +
                                (m.senderIsFriend ? "friend" : "stranger"));
        return lines;
    }
    std::string CurrentRoom() const { return chat->GetCurRoom() ? chat->GetCurRoom()->GetName() : "(none)"; }
    std::string BoxText() const
    {
        const char* text = chat->GetMessageBox()->GetText();
        return text ? text : "(none)";
    }
    // A message to the room as the chat layer reports it.
    void Say(const std::string& room, const std::string& sender, const std::string& body)
    {
        chat->OnChatRoomMessage(Room(room).c_str(), sender.c_str(), body.c_str());
    }
    void Presence(const std::string& room, const std::string& nick, int kind)
    {
        chat->OnChatRoomPresence(Room(room).c_str(), nick.c_str(), kind);
    }
    // Where the sprite's frame was drawn since the recording was cleared.
    std::vector<std::pair<int, int>> DrawnAt(int frame) { return overlay.PlacesDrawn(frame); }

    OrvixStateChat* chat = nullptr;
    char* pickBuffer = nullptr;
    std::unique_ptr<testsupport::XmppPeer> bob;
    testsupport::OrvixTraceRecorder trace;
};

} // namespace chattest
