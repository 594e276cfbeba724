#pragma once
// The home screen over the login fixture: alice (user number 5) logged in
// through the whole chain, the menu on the login screen, and spies for
// every screen the menu opens (the chat spy keeps the room it is given).

#include "NEW_STYLE_Game/OrvixState/OrvixStateMenu.h"
#include "NEW_STYLE_Game/ScreenFactory.h"
#include "Online/TavrixChatRoom.h"
#include "support/LoginFixture.h"

#include <memory>

namespace menutest {

using logintest::Ids;
using logintest::Point;
using orvix::OrvixState;
using orvix::OrvixStateMenu;
using orvix::ScreenKind;

constexpr int LOGIN = OrvixState::STATE_LOGIN;
constexpr int MENU = OrvixState::STATE_MENU;
constexpr int PROFILE = OrvixState::STATE_PROFILE;
constexpr int FRIENDS = OrvixState::STATE_FRIENDS;
constexpr int MESSAGES = OrvixState::STATE_MESSAGE;
constexpr int TROPHIES = OrvixState::STATE_TROPHY;
constexpr int CHAT = OrvixState::STATE_CHAT;
constexpr int kAlice = 5;

// The buttons' centres.
constexpr Point kTrophies{ 360, 45 };
constexpr Point kProfile{ 286, 45 };
constexpr Point kLogOut{ 434, 45 };
constexpr Point kMessages{ 434, 131 };
constexpr Point kChat{ 286, 131 };
constexpr Point kFriends{ 360, 131 };
constexpr Point kLeaderboard{ 407, 295 };
constexpr Point kBack{ 20, 259 };
constexpr Point kAvatar{ 60, 70 };
constexpr Point kStars{ 180, 80 };
constexpr Point kYes{ 307, 204 };
constexpr Point kNo{ 172, 204 };

inline std::string ToString(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class MenuTest : public logintest::LoginTest
{
protected:
    explicit MenuTest(bool record = false) : LoginTest(record)
    {
        orvix::ScreenFactory::Reset();
        overlay.UseSpy(ScreenKind::Profile, "profile", PROFILE);
        overlay.UseSpy(ScreenKind::Friends, "friends", FRIENDS);
        overlay.UseSpy(ScreenKind::Messages, "messages", MESSAGES);
        overlay.UseSpy(ScreenKind::Trophies, "trophies", TROPHIES);
        orvix::ScreenFactory::Set(ScreenKind::Chat,
                                  [this](orvix::OrvixStateHandler* handler, const orvix::ScreenArgs& args) {
                                      rooms.emplace_back(args.room);
                                      return new testsupport::OverlaySpyScreen(handler, "chat", CHAT, overlay.log);
                                  });
        RememberAlice();
        AcceptedConditions("S1");
        ScriptChain();
        WriteDocument("c3.png", packkit::PngImageFile::encode(2, 2, std::vector<uint8_t>(16, 0x80)));
    }
    ~MenuTest() override { orvix::ScreenFactory::Reset(); }

    // The overlay opened and logged in; requests count from the menu on.
    void OpenMenu()
    {
        Restart();
        RememberAlice(); // a log out forgets it
        overlay.Open();
        ASSERT_TRUE(RunUntil({ LOGIN, MENU })) << ::testing::PrintToString(Requests());
        CountFromHere();
    }
    // The refresh's chain: reputation, message counts, friend count.
    void ScriptRefreshAnswers()
    {
        overlay.service.answer(67, "f|67|r|s|3.5,1,9");
        overlay.service.answer(74, "f|74|r|s|");
        overlay.service.answer(73, "f|73|r|s|3");
    }
    OrvixStateMenu& Menu() { return *dynamic_cast<OrvixStateMenu*>(overlay.overlay().GetStateAt(2)); }
    int MenuSubState() { return Menu().GetSubState(); }
    bool RunUntilMenuSubState(int subState)
    {
        return overlay.FramesUntil([&] { return MenuSubState() == subState; });
    }
    std::string BoxText()
    {
        const char* text = Menu().GetMessageBox()->GetText();
        return text ? text : "(none)";
    }

    std::vector<std::unique_ptr<orvix::TavrixChatRoom>> rooms;
};

} // namespace menutest
