#pragma once
// The friends screen over the chat fixture: alice logged in, her friend
// list scripted (bob online in French, carol offline with a language the
// overlay lacks, dave unavailable), bob a second chat user, the 2D layer
// recording, the messages screen a spy.

#include "NEW_STYLE_Game/OrvixState/OrvixStateFriends.h"
#include "Online/TavrixUserFriend.h"
#include "System/StringManager.h"
#include "support/ChatFixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace friendstest {

using chattest::CHAT;
using chattest::FRIENDS;
using chattest::Ids;
using chattest::LOGIN;
using chattest::MENU;
using chattest::Room;
using orvix::OrvixState;
using orvix::OrvixStateFriends;
using Friends = OrvixStateFriends;

constexpr int MESSAGES = OrvixState::STATE_MESSAGE;
constexpr int EDIT = OrvixState::STATE_EDIT;

struct FriendRecord
{
    std::string name;
    int state;
    std::string language = "EN";
    std::string reputation = "3";
    std::string avatar = {};
    std::string game = "Skate";
};

// Answer 61 of the records.
inline std::string FriendList(const std::vector<FriendRecord>& friends)
{
    std::string answer = "f|61|r|s|x|" + std::to_string(friends.size()) + "|y";
    for (const FriendRecord& f : friends)
        answer += "|1^" + f.name + "^FR^" + f.reputation + ",1,1^7^" + std::to_string(f.state) + "^" + f.game + "^0^" +
            f.language + "^" + f.avatar + "^x";
    return answer;
}

inline std::vector<FriendRecord> BobCarolDave()
{
    return { { "bob", 2, "FR", "3", "av-bob" }, { "carol", 1, "XX", "3", "av-carol" }, { "dave", 4, "EN", "3", "" } };
}

class FriendsTest : public chattest::ChatTest
{
protected:
    FriendsTest()
    {
        overlay.service.answer(61, FriendList(BobCarolDave()));
        overlay.UseSpy(orvix::ScreenKind::Messages, "messages", MESSAGES);
    }

    // Logged in, the list fetched as the menu does (then the setup), the
    // screen on top.
    void OpenFriends(char* pickBuffer = nullptr, const std::function<void()>& setup = {})
    {
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ASSERT_NO_FATAL_FAILURE(FetchList());
        if (setup)
            setup();
        CountFromHere();
        friends = new OrvixStateFriends(&overlay.overlay(), pickBuffer);
        overlay.overlay().PushOrvixState(friends);
        overlay.Frames(2);
    }
    void FetchList()
    {
        orvix::TavrixUserFriend& component = *OrvixState::m_gl_userFriend;
        component.clearFriendsList();
        component.sendGetUserFriends(0, 0);
        ASSERT_TRUE(overlay.FramesUntil([&] { return component.GetFriendsCount() > 0; }));
    }
    // The row of friend i on the list page (scrolled to the top).
    void TapRow(int i) { overlay.Tap(200, 58 + 50 * i + 25); }
    void Show(int i)
    {
        TapRow(i);
        ASSERT_EQ(friends->GetSubState(), Friends::Detail);
        ASSERT_EQ(friends->GetShownFriend(), i);
    }
    bool SubStateBecomes(int subState)
    {
        return Until([&] { return friends->GetSubState() == subState; });
    }
    // The request's fields after the function, as "|a|b|...".
    std::vector<std::string> Texts(int id) const
    {
        std::vector<std::string> texts;
        for (const auto& request : Received())
            if (request.fields.size() > 1 && request.fields[1] == std::to_string(id))
                texts.push_back(request.text);
        return texts;
    }
    // The requests but the avatars'.
    Ids RequestsButAvatars() const
    {
        Ids ids;
        for (int id : Requests())
            if (id != 101)
                ids.push_back(id);
        return ids;
    }
    std::string Box() const
    {
        const char* text = friends->GetMessageBox()->GetText();
        return text ? text : "(none)";
    }
    static std::string Text(int id) { return testsupport::OverlayPlaceholderPacks::Text(id); }

    OrvixStateFriends* friends = nullptr;
};

} // namespace friendstest
