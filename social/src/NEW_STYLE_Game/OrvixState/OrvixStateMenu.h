#pragma once
// The overlay's home screen (state 3), pushed by the login screen once the
// chat is connected: the player's card, the friend and new-message counts,
// the advert, and the buttons to the trophy, profile, messages, chat and
// friends screens. Every button but chat waits for a service answer before
// the next screen opens. The counters refresh (reputation 67, message counts
// 74, friend count 73) every minute and when the menu is on top again.
//
// Before the trophy screen opens, "trophy.sav" must belong to this account:
// the player is asked to bind it, and with no account bound before, the
// trophies earned offline are awarded (86, 85, 81) first.
//
// Back logs out (17) and ends the overlay; log out returns to the login
// screen with automatic login off. Either way ends even when the logout or
// the network fails.
//
// OrvixStateMenu.cpp holds the buttons, touches and frame;
// OrvixStateMenu_Answers.cpp the service's answers and failures;
// OrvixStateMenu_Pages.cpp the drawing.

#include "NEW_STYLE_Game/OrvixState.h"
#include "NEW_STYLE_Game/OrvixTouchRect.h"

#include <cstdint>
#include <memory>

namespace orvix {

enum class ScreenKind;

class OrvixStateMenu : public OrvixState
{
public:
    enum MenuSubState
    {
        MainPage = 0,
        Busy = 1,
        ErrorBox = 2,
        NewMessageNotice = 3,
        ReputationDetail = 4,
        TrophyBindConfirm = 5,
    };
    enum
    {
        ITEM_TROPHIES = 0x400,
        ITEM_CHAT = 0x401,
        ITEM_MESSAGES = 0x402,
        ITEM_LOGOUT = 0x403,
        ITEM_PROFILE = 0x404,
        ITEM_FRIENDS = 0x405,
        ITEM_LEADERBOARD = 0x406,
        ITEM_YES = 0x700,
        ITEM_NO = 0x701,
    };
    // The counters refresh when this much has passed since the last refresh.
    static constexpr int64_t kRefreshMs = 60000;

    explicit OrvixStateMenu(OrvixStateHandler* handler);
    ~OrvixStateMenu() override;

    void OnMenuItemClicked(int id) override;
    void OnRequestSuccess(int id, const char* data, int length) override;
    void OnRequestFailure(int id, int code) override;
    bool HandleEvent(const _event& event) override;
    const OrvixMenu* GetShownPageMenu() const override;
    // Refreshes the counters under the spinner.
    void SwitchState() override;
    void UpdateAnimation() override;
    void Paint() override;
    void PaintAvatar(CGLImage* image, int x, int y, int width, int height) override;
    int State() const override { return STATE_MENU; }
    bool IsProcess() const override { return m_subState == Busy; }

    // The new messages of the six types.
    static int GetNewMsgCount();

    int GetSubState() const { return m_subState; }
    OrvixMenu* GetButtons() const { return m_buttons.get(); }
    OrvixMenu* GetConfirmMenu() const { return m_confirmMenu.get(); }

private:
    void Wait() { m_subState = Busy; }
    void LogOut(bool toLogin);
    void OpenChat();
    void BindTrophies();
    void Push(ScreenKind kind);
    void StartRefresh();
    void EndAfterLogout();

    void OnGameList();
    void AskToBindTrophies(int account);
    void OnTrophyList(const char* data, int length);
    void OnUserInfo();
    void ShowFailure(int code);
    static void DecodeTextTitles();
    static const char* FailureLog(int id);

    void PaintMain();
    void PaintNotify();
    void PaintReputationDetail();
    void PaintCount(int count, int x);

    std::unique_ptr<OrvixMenu> m_buttons;
    std::unique_ptr<OrvixMenu> m_confirmMenu;
    _TouchRect m_avatarRect{ 20, 30, 97, 97 };
    _TouchRect m_starsRect{ 136, 60, 125, 33 };
    _TouchRect m_bannerTextRect{ 193, 203, 285, 70 };
    int m_subState = MainPage;
    bool m_logoutToLogin = false;
    bool m_chatLoggedOut = false;
    bool m_friendsPending = false;
    bool m_refreshing = false;
    bool m_trophiesAwarded = false;
    bool m_leaderboardPending = false;
    // On the overlay's 64-bit clock.
    int64_t m_lastRefreshTime = 0;
};

} // namespace orvix
