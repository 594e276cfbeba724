// The screen base's service callbacks: the connection watchdog, the
// dropped chat, room invitations and room traffic for the chat screen.
#include "NEW_STYLE_Game/OrvixState.h"

#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/OrvixInvitationPopup.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateDisconnect.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "NEW_STYLE_Game/ScreenFactory.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixChatClient.h"

#include "Core/Logs.h"

namespace orvix {

namespace {

// An empty screen stack matches no state, so callers need no null check of their own.
bool IsTop(OrvixStateHandler* handler, int state)
{
    const OrvixState* top = handler->GetCurState();
    return top && top->State() == state;
}

// A text-entry screen on top leaves before anything covers it.
void PopTextEntry(OrvixStateHandler* handler)
{
    if (IsTop(handler, OrvixState::STATE_EDIT))
        handler->PopOrvixState(false);
}

} // namespace

void OrvixState::OnNetworkError()
{
    // The id plays no part here: OnRequestFailure counts the network error code whatever request
    // it came with.
    OnRequestFailure(0, kNetworkErrorCode);
}

void OrvixState::OnRequestTimeout(int id)
{
    // The id is passed on because a timeout counts against the connection only when the keep-alive
    // request ran into it.
    OnRequestFailure(id, kTimeoutCode);
}

void OrvixState::OnRequestSuccess(int id, const char*, int)
{
    // Only an answered keep-alive clears the count. It also does so after the limit was reached,
    // which lets the watchdog fire again later.
    if (id == kKeepAliveRequest)
        m_iKeepFailedCount = 0;
}

void OrvixState::OnRequestFailure(int id, int code)
{
    // Failures past the limit are ignored until a keep-alive succeeds, and the login screen counts
    // none.
    if (m_iKeepFailedCount >= kFailuresBeforeDisconnect || State() == STATE_LOGIN)
        return;
    if (code != kNetworkErrorCode && id != kKeepAliveRequest)
        return;
    // The count rises by one and stops at the limit, so the equality holds once in each run of
    // failures.
    if (++m_iKeepFailedCount == kFailuresBeforeDisconnect)
        ScheduleDisconnect();
}

void OrvixState::ScheduleDisconnect()
{
    COrvix* orvix = g_pOrvixInstance;
    if (!orvix || orvix->GetPendingDisconnect() || IsTop(m_handler, STATE_DISCONNECT))
        return;
    // The text entry goes first, so that GetCurState below yields the screen under it and not the
    // one just popped.
    PopTextEntry(m_handler);
    orvix->SetPendingDisconnect(new OrvixStateDisconnect(m_handler, m_handler->GetCurState()));
}

void OrvixState::OnChatDisconnect(int)
{
    // A conflict stream error means another session took over the same account address. The flag
    // is set before the disconnect is scheduled below.
    if (m_gl_chat && m_gl_chat->m_client && m_gl_chat->m_client->streamError() == gloox::StreamErrorConflict)
        m_bLoginFromOtherPlace = true;
    // One short of the limit, so the single failure reported next reaches it at once: with a limit
    // of 3 the count goes 2, then 3. This works even when the count had already reached the limit.
    m_iKeepFailedCount = kFailuresBeforeDisconnect - 1;
    OnRequestFailure(kKeepAliveRequest, 0);
}

void OrvixState::OnChatRoomInvitation(const char* room, const char* invitor, const char* reason, const char*)
{
    COrvix* orvix = g_pOrvixInstance;
    if (!orvix || !m_handler->GetCurState() || IsTop(m_handler, STATE_LOGIN))
        return;
    PopTextEntry(m_handler);
    // One pop-up gathers the invitations: while it is pending, a later one is pushed onto it and
    // no second screen is made.
    OrvixInvitationPopup* popup = orvix->GetPendingInvitation();
    if (!popup) {
        ScreenArgs args;
        args.below = this;
        OrvixState* screen = ScreenFactory::Create(ScreenKind::ChatInvitation, m_handler, args);
        popup = dynamic_cast<OrvixInvitationPopup*>(screen);
        if (screen && !popup) {
            Logs::errorf("overlay: the chat invitation screen is no invitation pop-up (state %d)", screen->State());
            delete screen;
        }
        // The pop-up observes the service from its constructor on; the top
        // screen does again (a popped text entry must not).
        if (OrvixState* top = m_handler->GetCurState())
            top->RegisterOnlineObject();
        // This return waits until the top screen has registered again, so a failed creation does
        // not skip that step.
        if (!popup)
            return;
        orvix->SetPendingInvitation(popup);
    }
    popup->PushInvitation(room, invitor, reason);
}

void OrvixState::OnChatRoomMessage(const char* room, const char* nick, const char* body)
{
    OrvixState* chat = g_pOrvixInstance ? g_pOrvixInstance->GetChatState() : nullptr;
    // The test against this stops endless recursion when the chat screen itself runs this base
    // version.
    if (chat && chat != this)
        chat->OnChatRoomMessage(room, nick, body);
}

void OrvixState::OnChatRoomPresence(const char* room, const char* nick, int kind)
{
    OrvixState* chat = g_pOrvixInstance ? g_pOrvixInstance->GetChatState() : nullptr;
    if (chat && chat != this)
        chat->OnChatRoomPresence(room, nick, kind);
}

} // namespace orvix
