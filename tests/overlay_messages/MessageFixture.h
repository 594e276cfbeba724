#pragma once
// The messages screen over the overlay harness: the login screen beneath
// (nobody logged in: the scripted service answers every request alike),
// the inbox, sent box, bodies and friend list scripted by the test, the 2D
// layer recording, and the friend picker a spy that lends the test its
// name buffer.

#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OrvixBase64.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixMenuItem.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateMessage.h"
#include "NEW_STYLE_Game/ScreenFactory.h"
#include "Online/TavrixMessage.h"
#include "Online/TavrixUser.h"
#include "Online/TavrixUserFriend.h"
#include "support/LoginFixture.h"

#include <string>
#include <vector>

namespace messagetest {

using logintest::Ids;
using logintest::Point;
using orvix::OrvixState;
using Screen = orvix::OrvixStateMessage;

constexpr int LOGIN = OrvixState::STATE_LOGIN;
constexpr int FRIENDS = OrvixState::STATE_FRIENDS;
constexpr int MESSAGES = OrvixState::STATE_MESSAGE;
constexpr int EDIT = OrvixState::STATE_EDIT;

// The buttons' centres.
constexpr Point kBack{ 20, 259 };
constexpr Point kGo{ 412, 256 };
constexpr Point kWrite{ 285, 280 };
constexpr Point kDelete{ 362, 280 };
constexpr Point kSentBox{ 438, 280 };
constexpr Point kRefresh{ 438, 32 };
constexpr Point kReply{ 438, 280 };
constexpr Point kReadDelete{ 430, 65 };
constexpr Point kAddFriend{ 438, 210 };
constexpr Point kPick{ 438, 65 };
constexpr Point kYes{ 307, 204 };
constexpr Point kNo{ 172, 204 };
constexpr Point kReceiverField{ 200, 77 };
constexpr Point kElsewhere{ 40, 150 };

inline std::string Base64(const std::string& text)
{
    char* out = nullptr;
    int length = 0;
    orvix::base64_encode(text.data(), int(text.size()), out, length);
    const std::string encoded(out, size_t(length));
    delete[] out;
    return encoded;
}

inline std::string Decoded(const std::string& text)
{
    char* out = nullptr;
    int length = 0;
    orvix::base64_decode(text.data(), int(text.size()), out, length);
    const std::string decoded(out, size_t(length));
    delete[] out;
    return decoded;
}

// A header of the inbox; a player's title (type 2) travels in Base64.
struct Header
{
    int id;
    int type;
    std::string title;
    std::string sender;
    int read = 0;
};

inline std::string Inbox(const std::vector<Header>& headers)
{
    std::string answer = "f|75|r|s|x|" + std::to_string(headers.size()) + "|y";
    for (const Header& h : headers)
        answer += "|" + std::to_string(h.id) + "^" + std::to_string(h.type) + "^" +
            (h.type == 2 ? Base64(h.title) : h.title) + "^" + h.sender + "^x^2009-03-07 08:05:09^" +
            std::to_string(h.read);
    return answer;
}

// The sent box: every title in Base64, the receiver in the sender's place.
inline std::string SentBox(const std::vector<Header>& headers)
{
    std::string answer = "f|92|r|s|x|" + std::to_string(headers.size()) + "|y";
    for (const Header& h : headers)
        answer += "|" + std::to_string(h.id) + "^" + Base64(h.title) + "^x^" + h.sender + "^2009-03-07 08:05:09^1";
    return answer;
}

// Answer 61 of friends of these names.
inline std::string FriendList(const std::vector<std::string>& names)
{
    std::string answer = "f|61|r|s|x|" + std::to_string(names.size()) + "|y";
    for (const std::string& name : names)
        answer += "|1^" + name + "^FR^3,1,1^7^2^Skate^0^EN^^x";
    return answer;
}

class MessageTest : public logintest::LoginTest
{
protected:
    MessageTest() : LoginTest(true)
    {
        orvix::ScreenFactory::Set(
            orvix::ScreenKind::Friends, [this](orvix::OrvixStateHandler* handler, const orvix::ScreenArgs& args) {
                pickBuffer = args.pickBuffer;
                return new testsupport::OverlaySpyScreen(handler, "friends", FRIENDS, overlay.log);
            });
        auto& s = overlay.service;
        s.answer(75, Inbox({ { 11, 2, "Hello", "bob" }, { 12, 1, "News", "service", 1 } }));
        s.answer(61, FriendList({ "bob" }));
        s.answer(76, "f|76|r|s|" + Base64("Hi there"));
        s.answer(77, "f|77|r|s|");
        s.answer(78, "f|78|r|s|");
        s.answer(92, SentBox({ { 21, 0, "To carol", "carol" } }));
        s.answer(93, "f|93|r|s|" + Base64("Sent text"));
        s.answer(94, "f|94|r|s|");
        s.answer(59, "f|59|r|s|");
        s.answer(62, "f|62|r|s|");
    }
    ~MessageTest() override { orvix::ScreenFactory::Reset(); }

    // The screen on top, made as the home and friends screens make it: on
    // the inbox, fetched as the home screen does, or on the writing view to
    // the receiver. Requests count from here.
    void Open(const char* receiver = nullptr)
    {
        overlay.Open();
        // Logged in as user 42, as far as the components know.
        for (orvix::TavrixWebComponent* component :
             { static_cast<orvix::TavrixWebComponent*>(OrvixState::m_gl_message),
               static_cast<orvix::TavrixWebComponent*>(OrvixState::m_gl_user),
               static_cast<orvix::TavrixWebComponent*>(OrvixState::m_gl_userFriend) })
            component->SetUID("42");
        CountFromHere();
        orvix::ScreenArgs args;
        args.receiver = receiver;
        screen =
            dynamic_cast<Screen*>(orvix::ScreenFactory::Create(orvix::ScreenKind::Messages, &overlay.overlay(), args));
        ASSERT_NE(screen, nullptr);
        overlay.overlay().PushOrvixState(screen);
        if (receiver)
            return;
        screen->OnMenuItemClicked(Screen::ITEM_REFRESH);
        ASSERT_TRUE(Until(Screen::Inbox));
        CountFromHere();
    }
    bool Until(int subState)
    {
        return overlay.FramesUntil([&] { return screen->GetSubState() == subState; });
    }
    // The row of the list scrolled to the top.
    void TapRow(int i) { overlay.Tap(200, Screen::kListTop + Screen::kRowHeight * i + 23); }
    // A row other than the selected one takes two taps.
    void OpenRow(int i)
    {
        if (screen->GetSelected() != i)
            TapRow(i);
        TapRow(i);
    }
    // The finger down at (x, y), held until the screen has seen it there
    // (a frame's event reports the finger where it was the frame before).
    void Move(int x, int y)
    {
        overlay.Touch(x, y, true);
        overlay.Frames(2);
    }
    void Lift(int x, int y)
    {
        overlay.Touch(x, y, false);
        overlay.Frame();
    }
    // The fields of the request, after its function.
    std::vector<std::string> Fields(int id) const
    {
        for (const auto& request : Received())
            if (request.fields.size() > 1 && request.fields[1] == std::to_string(id))
                return request.fields;
        return {};
    }
    // The field after the key in the request.
    std::string Field(int id, const std::string& key) const
    {
        const std::vector<std::string> fields = Fields(id);
        for (size_t i = 2; i + 1 < fields.size(); ++i)
            if (fields[i] == key)
                return fields[i + 1];
        return "(none)";
    }
    std::string Box() const
    {
        const char* text = screen->GetMessageBox()->GetText();
        return text ? text : "(none)";
    }
    std::string BoxTitle() const
    {
        const char* text = screen->GetMessageBox()->GetTitle();
        return text ? text : "(none)";
    }
    bool Visible(int id) const
    {
        const orvix::OrvixMenuItem* item = screen->GetReadMenu()->GetItemById(id);
        return item && item->IsVisible();
    }
    static std::string Text(int id) { return testsupport::OverlayPlaceholderPacks::Text(id); }
    static orvix::TavrixMessage& Messages() { return *OrvixState::m_gl_message; }

    Screen* screen = nullptr;
    char* pickBuffer = nullptr;
};

} // namespace messagetest
