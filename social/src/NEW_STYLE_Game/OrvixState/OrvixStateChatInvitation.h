#pragma once
// The chat-invitation pop-up (state 10): the room invitations received
// while the overlay is open, newest first, one at a time over the darkened
// screen below, each accepted or refused. A chat invitation accepted joins
// the room in the open chat screen (refused with a notice when it holds
// eight rooms) or opens a chat screen for it, with a fresh pop-up above
// for the invitations left. A room address beginning "-gameinv-" is an
// invitation to play: accepting logs out (17) and, whatever the answer,
// hands the invitor to the host (autoStartGame mode 2) and ends the overlay.
//
// At most 50 invitations wait; a 51st is dropped. The invitor's photo is
// asked (70, then 101 when it is not cached) while none is held.

#include "NEW_STYLE_Game/OrvixInvitationPopup.h"

#include <memory>
#include <string>

namespace orvix {

class CGLImage;
class OrvixStateChat;

class OrvixStateChatInvitation : public OrvixInvitationPopup
{
public:
    enum
    {
        ITEM_ACCEPT = 0x0700,
        ITEM_REFUSE = 0x0701,
    };
    static constexpr int kMaxInvitations = 50;
    static constexpr const char* kGameInvitation = "-gameinv-";

    struct InvitorInfo
    {
        std::string room;
        std::string invitor;
        std::string reason;
    };

    OrvixStateChatInvitation(OrvixStateHandler* handler, OrvixState* below);
    ~OrvixStateChatInvitation() override;

    bool PushInvitation(const char* room, const char* invitor, const char* reason) override;
    // Drops the newest invitation; the photo goes with it when another is left.
    void PopInvitation();
    // Beneath a pop-up waiting in the stack lies the screen under it.
    void SetLastState(OrvixState* state) override;

    void OnMenuItemClicked(int id) override;
    void OnRequestSuccess(int id, const char* data, int length) override;
    void OnRequestFailure(int id, int code) override;
    bool HandleEvent(const _event& event) override;
    const OrvixMenu* GetShownPageMenu() const override;
    // Closes the pop-up once no invitation is left.
    void SwitchState() override;
    void Paint() override;
    void UpdateAnimation() override;

    // Read by tests: -1 when none waits.
    int GetTop() const { return m_top; }
    const InvitorInfo* GetInvitation(int index) const;
    bool IsLoggingOut() const { return m_loggingOut; }
    bool IsNoticeShown() const { return m_noticeShown; }
    OrvixState* GetLastState() const { return m_lastState; }

private:
    void Accept();
    void AcceptIntoNewChat(const InvitorInfo& invitation);
    void AcceptIntoChat(OrvixStateChat& chat, const InvitorInfo& invitation);
    void Refuse();
    // Pops the answered invitation; the pop-up closes when none is left.
    void MoveOn();
    void Close();
    // The overlay's pending pop-up is this one no more.
    void ForgetPending();
    void HandOverTo(OrvixStateChatInvitation& fresh);
    void FinishGameInvitation();
    void AskPhoto();
    void PaintDialog();
    bool IsGameInvitation() const;
    const char* UserName() const;

    OrvixState* m_lastState;
    std::unique_ptr<OrvixMenu> m_buttons;
    std::unique_ptr<InvitorInfo> m_invitations[kMaxInvitations];
    int m_top = -1;
    std::unique_ptr<CGLImage> m_avatar;
    bool m_photoLoading = false;
    bool m_loggingOut = false;
    // The invitor of the game invitation accepted.
    std::string m_gameInvitor;
    bool m_noticeShown = false;
};

} // namespace orvix
