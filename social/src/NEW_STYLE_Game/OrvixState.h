#pragma once
// The base of every overlay screen, and the observer through which the
// overlay's service components answer: the screen on top registers itself
// with all five (RegisterOnlineObject), so every callback reaches the top
// screen from inside its UpdateAnimation.
//
// The five components (login, message, user, friend, chat) are shared by
// all screens: the first screen made while none lives creates them, the
// last one destroyed deletes them (the chat logged out first).
//
// The base also keeps the connection watchdog (the third consecutive
// keep-alive or network failure, or a dropped chat, schedules the
// disconnect screen), routes chat-room traffic to the chat screen wherever
// it lies in the stack, turns room invitations into the invitation pop-up,
// and supplies the back (item 0) and go (item 1) buttons, the loading
// spinner, avatars, the error texts, the country table, input checks and the
// picture cache in the Documents folder.
//
// OrvixState.cpp holds the shared components, the frame slots, the buttons,
// spinner and avatar drawing; OrvixState_Online.cpp the service callbacks
// (watchdog, dropped chat, invitations, room traffic); OrvixState_Local.cpp
// the tables, the input checks and the picture cache.

#include "Online/TavrixObserver.h"

namespace orvix {

class CGLImage;
class COrvixMessageBox;
class OrvixMenu;
class OrvixStateHandler;
class TavrixChat;
class TavrixLogin;
class TavrixMessage;
class TavrixUser;
class TavrixUserFriend;
struct _event;

class OrvixState : public TavrixObserver
{
public:
    // Screen ids of State().
    enum
    {
        STATE_PROFILE = 1,
        STATE_FRIENDS = 2,
        STATE_MENU = 3,
        STATE_LOGIN = 4,
        STATE_CHAT = 6,
        STATE_EDIT = 7,
        STATE_MESSAGE = 8,
        STATE_TROPHY = 9,
        STATE_CHAT_INVITATION = 10,
        STATE_DISCONNECT = 11,
    };
    // Menu items of every screen.
    enum
    {
        ITEM_BACK = 0,
        ITEM_GO = 1,
    };
    // Requests and codes the watchdog counts.
    static constexpr int kKeepAliveRequest = 16;
    static constexpr int kNetworkErrorCode = -2;
    static constexpr int kTimeoutCode = 41;
    static constexpr int kFailuresBeforeDisconnect = 3;
    // Longest name of a file in the picture cache, with its terminator.
    static constexpr int kLocalNameSize = 128;

    // The back and go buttons; the components when none exist; the screen's
    // requests cancelled when asked; then this screen observes the service.
    OrvixState(OrvixStateHandler* handler, bool cancelRequests);
    ~OrvixState() override;
    OrvixState(const OrvixState&) = delete;
    OrvixState& operator=(const OrvixState&) = delete;

    // Item 0 (back) pops this screen with switching.
    void OnMenuItemClicked(int id) override;
    void OnNetworkError() override;
    void OnRequestTimeout(int id) override;
    // A keep-alive answer resets the watchdog.
    void OnRequestSuccess(int id, const char* data, int length) override;
    // The watchdog (see the file's top).
    void OnRequestFailure(int id, int code) override;
    // A dropped chat schedules the disconnect screen at once.
    void OnChatDisconnect(int reason) override;
    void OnChatRoomInvitation(const char* room, const char* invitor, const char* reason, const char* password) override;
    // Forwarded to the chat screen, if one is open.
    void OnChatRoomMessage(const char* room, const char* nick, const char* body) override;
    void OnChatRoomPresence(const char* room, const char* nick, int kind) override;

    // Whether the menu took the event.
    virtual bool HandleEvent(const _event& event);
    // A box that a press closed has spent that touch: until its release no
    // control of any screen takes it up (its held and release events are
    // dropped), so the touch presses nothing that lay under the box.
    static void SpendTouch();
    // Whether the frame's event goes to the top screen: not while a spent
    // touch lasts; a new press begins afresh.
    static bool ReachesScreens(const _event& event);
    // Called when the screen is on top again after a pop with switching.
    virtual void SwitchState() = 0;
    virtual void Paint();
    // Polls the components (every callback arrives from here), counts the
    // frame and lets the menu fire a waiting click. Screens that replace it
    // call it.
    virtual void UpdateAnimation();
    virtual int State() const = 0;
    // True while the screen waits for an answer: no pop-up may cover it.
    virtual bool IsProcess() const = 0;
    // The spinner over what is drawn.
    virtual void PaintLoading();
    // Paint, noting whether it drew the spinner.
    void PaintScreen();
    // Whether the last PaintScreen drew the spinner: the screen waits for an
    // answer and ignores touches, also where IsProcess() stays false so that
    // a pop-up may cover it (the chat screen's).
    bool ShowsLoading() const { return m_showsLoading; }
    // What is drawn, flushed and darkened by half, for a panel above it.
    void PaintVeil();
    // A 64 x 64 avatar scaled to width x height when both are positive: the
    // animated placeholder for null, the default picture for an empty image.
    virtual void PaintAvatar(CGLImage* image, int x, int y, int width, int height);
    // Drops the pending requests of the message, user and friend components.
    virtual void CancelRequest();

    // Makes this screen the one observer of the five components.
    void RegisterOnlineObject();
    // Shows or hides the go button.
    void EnableGo(bool enable);

    OrvixMenu* GetMenu() const { return m_menu; }
    // The menu of the page shown now, which takes the page's touches before
    // the frame's menu (GetMenu); null while the page has none.
    virtual const OrvixMenu* GetShownPageMenu() const { return nullptr; }
    // The item that goes back from the page shown now, for a desktop's back
    // key: the no of a question the page asks, else the back button.
    virtual int BackItem() const;
    COrvixMessageBox* GetMessageBox() const { return m_messageBox; }

    // The text of a service or overlay error code (string 136 for others).
    static const char* GetErrorString(int code);
    // Only a to z, A to Z, 0 to 9 and '_' (an empty text passes).
    static bool CheckInput(const char* text);
    // No space.
    static bool CheckEmail(const char* text);
    // The code of country 1 to 83; "" outside.
    static const char* IndexToCountry(int index);
    // The index of the code; 1 ("US") for null or an unknown code.
    static int CountryToIndex(const char* code);

    // The picture cache and the other files of the Documents folder, under
    // lower-cased names. A name holding '/' or '\', beginning with '.', with
    // a control character or longer than kLocalNameSize is refused, logged.
    //
    // Reads the whole file into a new array (freed with delete[] by the
    // caller); false, data and length untouched, when it cannot be read.
    static bool LoadFileFromLocal(const char* name, char*& data, int& length);
    // False for null data, a length below 1 or a file that cannot be written.
    static bool SaveFileToLocal(const char* name, const char* data, int length);
    // The picture "<name>.png" (new, the caller's): an empty image for a null,
    // empty or refused name, null when the file is missing.
    static CGLImage* LoadPicFromLocal(const char* name);
    static bool SavePicToLocal(const char* name, const char* data, int length);
    // The cached picture of an avatar name; when it is missing, asks the
    // service for it (101) and gives null.
    static CGLImage* LoadPicOrDownload(const char* name);
    // The picture of a download answer (101: a character, then the PNG file
    // in Base64), saved to the cache under the name; an empty image for an
    // empty answer.
    static CGLImage* PictureFromAnswer(const char* name, const char* data, int length);

    // The shared components; null while no screen lives.
    static TavrixLogin* m_gl_login;
    static TavrixMessage* m_gl_message;
    static TavrixUser* m_gl_user;
    static TavrixUserFriend* m_gl_userFriend;
    static TavrixChat* m_gl_chat;
    // Live screens.
    static int m_instanceCount;
    // Frames since the last screen was made; drives the animations.
    static int m_frameCount;
    // The remember-me choice of the login.
    static bool m_bAutoLogin;
    // Consecutive keep-alive and network failures.
    static int m_iKeepFailedCount;
    // The chat was dropped because the account logged in elsewhere; read
    // and cleared by the disconnect screen.
    static bool m_bLoginFromOtherPlace;
    // The touch under way closed a box (SpendTouch).
    static bool m_bTouchSpent;

protected:
    // A frame of sprite 0, and a text in one of the fonts (shortened with
    // dots to maxWidth when it is above 0); nothing without them.
    void PaintFrame(int frame, int x, int y) const;
    void PaintText(int font, const char* text, int x, int y, int anchor, int maxWidth = 0) const;
    // The reputation panel with its good and bad buttons, the title string
    // in the font, and the user component's good and bad counts (a user's
    // own, or a friend's after asking for them).
    void PaintReputationPanel(int titleFont, int title) const;

    OrvixStateHandler* m_handler;
    OrvixMenu* m_menu = nullptr;
    COrvixMessageBox* m_messageBox = nullptr;

private:
    static void CreateComponents();

    bool m_showsLoading = false;
    static void DeleteComponents();
    // The disconnect screen over the top screen (a text entry popped first),
    // pending until the next frame; none while one is shown or pending.
    void ScheduleDisconnect();
};

} // namespace orvix
