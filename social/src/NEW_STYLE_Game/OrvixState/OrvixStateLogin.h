#pragma once
// The overlay's first screen (state 4, always at the bottom of the stack):
// logs the player into the service, registers new accounts, asks for a
// forgotten password, shows the service conditions when they are new, and
// remembers the login in "profile.sav".
//
// A login runs one chain of requests under one 90-second watchdog: the
// login (15), the conditions (98) when their stamp differs from the one the
// user accepted, the attention text (99), the friend count (73), the message
// counts (74), the trophy list (86) and the award of trophies earned offline
// (85), the user's information (81) and avatar (101, unless cached), the
// advert (88) and the chat login; the chat's connection pushes the main
// menu (and the profile after a registration) and the screen returns to its
// empty login page. Answers and a chat connection after the watchdog fired
// are dropped; the late chat is logged out.
//
// The pages (sub-states): 1 login, 2 register, 3 forgotten password, 4
// waiting (the page of the request under the spinner), 5 conditions, 6 the
// message box over the page of the request.
//
// OrvixStateLogin.cpp holds the pages' state and buttons;
// OrvixStateLogin_Answers.cpp the request chain; OrvixStateLogin_Pages.cpp
// the menus and drawing.

#include "NEW_STYLE_Game/OrvixState.h"
#include "NEW_STYLE_Game/OrvixState/LoginConditionsScroll.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orvix {

struct TrophyInfo;

class OrvixStateLogin : public OrvixState
{
public:
    enum OnlineSubState
    {
        SUB_LOGIN = 1,
        SUB_REGISTER = 2,
        SUB_FORGOT = 3,
        SUB_WAIT = 4,
        SUB_CONDITIONS = 5,
        SUB_MESSAGE = 6,
    };
    // Buttons of the pages.
    enum
    {
        ITEM_LOGIN = 256,
        ITEM_FORGOT = 257,
        ITEM_REGISTER = 258,
        ITEM_USER = 259,
        ITEM_PASSWORD = 260,
        ITEM_REMEMBER = 261,
        ITEM_SUBMIT = 512,
        ITEM_NEW_USER = 513,
        ITEM_EMAIL = 514,
        ITEM_NEW_PASSWORD = 515,
        ITEM_VERIFY = 516,
        ITEM_EMAIL_ME = 517,
        ITEM_TICK = 518,
        ITEM_ACCEPT = 519,
        ITEM_FORGOT_USER = 768,
    };
    // A chain must end within this of its last request time.
    static constexpr int64_t kRequestTimeoutMs = 90000;
    static constexpr int kNameSize = 16;
    static constexpr int kEmailSize = 128;

    // Loads the profile and, when it remembered the password, logs in at once.
    explicit OrvixStateLogin(OrvixStateHandler* handler);
    ~OrvixStateLogin() override;

    void OnMenuItemClicked(int id) override;
    void OnRequestSuccess(int id, const char* data, int length) override;
    void OnRequestFailure(int id, int code) override;
    void OnChatConnected() override;
    void OnChatDisconnect(int reason) override;
    bool HandleEvent(const _event& event) override;
    const OrvixMenu* GetShownPageMenu() const override;
    // Back on top after the screens above were popped (a logout): saves the
    // profile from the login page.
    void SwitchState() override;
    void Paint() override;
    void UpdateAnimation() override;
    int State() const override { return STATE_LOGIN; }
    bool IsProcess() const override { return m_subState == SUB_WAIT; }

    void SetSubState(int subState);
    void LoadProfile();
    void SaveProfile();
    void SetRememberMe(bool on);
    void SetEmailFlag(bool on);
    // Sends the registration and waits over the register page.
    void SendCreate();
    // Sends 85 with the ids of the trophies flagged in "trophy.sav" for the
    // player's account and gives their points; -1 when none is flagged.
    // Deletes the list either way.
    static int UploadTrophyData(TrophyInfo*& list, int count);

    int GetSubState() const { return m_subState; }
    int GetPreviousSubState() const { return m_previousSubState; }
    const char* GetUser() const { return m_user; }
    const char* GetPassword() const { return m_password; }
    OrvixMenu* GetPageMenu(int subState) const;
    OrvixMenu* GetConditionsMenu() const { return m_conditionsMenu.get(); }
    LoginConditionsScroll& Scroll() { return m_scroll; }
    const char* GetConditionsText() const { return m_conditionsText.c_str(); }

private:
    // The pages' state and buttons.
    void EnterSubState(int subState);
    void ClearPageTexts(int subState);
    void Wait(int page);
    void SendLogin();
    void PushEdit(int title, char* buffer, bool password, int maxLength);
    void OnSubmit();
    void ShowInputError(int code);
    void OnAccept();
    void OnTickConditions();
    bool HandleMessageEvent(const _event& event);
    bool HandleConditionsEvent(const _event& event);
    bool UpdatePageMenus();
    void CheckWatchdog();
    const char* LanguageCode() const;

    // The chain.
    void OnLoginAnswer(const char* data, int length);
    void OnConditionsAnswer(const char* data, int length);
    void OnTrophyList(const char* data, int length);
    void OnUserInfo();
    void OnAvatar(const char* data, int length);
    void OnAdvert(const char* data);
    void OnRegistered();
    void OnPasswordSent();
    void ShowNotice(int text, int type, int page);
    void SaveConditionsStamp() const;
    // Whether the user's stored conditions stamp ("gcTime_<user>", missing:
    // empty) is the stamp; a damaged one is named and never is.
    bool HasAccepted(const std::string& stamp) const;
    void LogInChat();

    // Menus and drawing.
    void CreateLoginMenu();
    void CreateRegisterMenu();
    void CreateForgotMenu();
    void CreateConditionsMenu();
    void ShowTickBox(OrvixMenu* menu, int id, bool ticked);
    void EnableAccept(bool enabled);
    void LayoutConditions();
    void PaintPage(int subState);
    void PaintLoginPage();
    void PaintRegisterPage();
    void PaintForgotPage();
    void PaintConditionsPage();
    void PaintField(int font, const OrvixMenu& menu, int id, const char* text, bool masked, int dy, int anchor,
                    int widthCut);
    void PaintFrames(std::initializer_list<int> frames);

    char m_user[kNameSize] = {};
    char m_password[kNameSize] = {};
    char m_verify[kNameSize] = {};
    char m_email[kEmailSize] = {};
    bool m_emailFlag = false;
    int m_stamp = 0;
    std::unique_ptr<OrvixMenu> m_loginMenu;
    std::unique_ptr<OrvixMenu> m_registerMenu;
    std::unique_ptr<OrvixMenu> m_forgotMenu;
    std::unique_ptr<OrvixMenu> m_confirmMenu;
    std::unique_ptr<OrvixMenu> m_conditionsMenu;
    bool m_registerConfirm = false;
    bool m_passwordSentNotice = false;
    int m_errorCode = 0;
    int m_subState = 0;
    int m_previousSubState = 0;
    // The time the pending chain was last sent, on the overlay's clock; -1: none.
    int64_t m_requestTime = -1;
    bool m_conditionsTicked = false;
    std::string m_conditionsText;
    std::string m_conditionsStamp;
    bool m_conditionsChanged = false;
    LoginConditionsScroll m_scroll;
};

} // namespace orvix
