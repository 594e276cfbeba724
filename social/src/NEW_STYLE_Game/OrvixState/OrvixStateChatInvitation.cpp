/*
 * A pop-up over the current screen that holds a stack of invitations and shows the newest, with
 * its sender's photo, reason and two buttons. Entries 0 to m_top are filled, and a negative m_top
 * means none are left. Accepting a game invitation logs out first and starts the game from the
 * logout's answer; accepting a chat invitation adds the room to the open chat screen or pushes a
 * new one. Refusing tells the sender and moves on to the next entry, and the pop-up closes after
 * the last. The photo is asked for from the frame update and arrives through the request
 * callbacks.
 */
#include "NEW_STYLE_Game/OrvixState/OrvixStateChatInvitation.h"

#include "Core/OverlayHooks.h"
#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateChat.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "NEW_STYLE_Game/ScreenFactory.h"
#include "Online/PN_API.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixChatRoom.h"
#include "Online/TavrixLogin.h"
#include "Online/TavrixUser.h"
#include "System/CGLImage.h"
#include "System/COrvixFont.h"
#include "System/OrvixEvent.h"
#include "System/StringManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace orvix {

namespace {

constexpr int kLogoutRequest = 17;
constexpr int kUserPhoto = 70;
constexpr int kDownloadAvatar = 101;
constexpr int kGameMode = 2;
constexpr int kNameSize = 16;

constexpr int kQuestionTitle = 38;
constexpr int kTooManyRoomsText = 206;
constexpr int kGameTitle = 189;
constexpr int kChatTitle = 166;
constexpr int kFromText = 40;
constexpr int kTitleSize = 128;

constexpr int kDialogFrames[] = { 102, 103 };
constexpr int kTitleFont = 1;
constexpr int kFromFont = 3;
constexpr int kInvitorFont = 12;
constexpr int kReasonFont = 6;
constexpr int kReasonWidth = 254;
constexpr int kAnchorCentre = 3;
constexpr int kAnchorBottomLeft = 36;

// The pressed picture is the frame after the one given: 104 is followed by 105, and 106 by 107.
struct ButtonSpec
{
    int id;
    _TouchRect rect;
    int frame;
};
constexpr ButtonSpec kButtons[] = {
    { OrvixStateChatInvitation::ITEM_REFUSE, { 107, 223, 63, 45 }, 104 },
    { OrvixStateChatInvitation::ITEM_ACCEPT, { 314, 223, 63, 45 }, 106 },
};

// Null when there is no overlay, no chat state, or a chat state of another type; Accept tells the
// last case apart by asking for the state again.
OrvixStateChat* OpenChat()
{
    return g_pOrvixInstance ? dynamic_cast<OrvixStateChat*>(g_pOrvixInstance->GetChatState()) : nullptr;
}

} // namespace

OrvixStateChatInvitation::OrvixStateChatInvitation(OrvixStateHandler* handler, OrvixState* below)
    : OrvixInvitationPopup(handler), m_lastState(below), m_buttons(std::make_unique<OrvixMenu>(0, 0))
{
    for (const ButtonSpec& spec : kButtons) {
        m_buttons->AddMenuItem(this, spec.id, nullptr, spec.rect);
        OrvixMenuItem* item = m_buttons->GetItemById(spec.id);
        item->SetPic(0, spec.frame, 0, 0);
        item->SetSelPic(0, spec.frame + 1, 0, 0);
    }
    if (!m_messageBox)
        m_messageBox = new COrvixMessageBox("", "");
}

OrvixStateChatInvitation::~OrvixStateChatInvitation() = default;

bool OrvixStateChatInvitation::PushInvitation(const char* room, const char* invitor, const char* reason)
{
    // m_top is the index of the last entry, so the stack is full at kMaxInvitations - 1. A false
    // result means the invitation was dropped and no answer was sent for it.
    if (m_top >= kMaxInvitations - 1) {
        PN_DEBUG_OUT("[OrvixStateChatInvitation] Too many invitations: dropped\n");
        return false;
    }
    m_invitations[++m_top].reset(new InvitorInfo{ room ? room : "", invitor ? invitor : "", reason ? reason : "" });
    return true;
}

void OrvixStateChatInvitation::PopInvitation()
{
    if (m_top < 0)
        return;
    m_invitations[m_top--].reset();
    if (m_top < 0)
        return;
    // With neither a photo nor a request left, the next UpdateAnimation asks for the photo of the
    // entry now on top.
    m_avatar.reset();
    // The next invitor's photo is asked afresh.
    if (m_photoLoading && m_gl_user)
        m_gl_user->Cancel();
    m_photoLoading = false;
}

const OrvixStateChatInvitation::InvitorInfo* OrvixStateChatInvitation::GetInvitation(int index) const
{
    return index >= 0 && index <= m_top ? m_invitations[index].get() : nullptr;
}

void OrvixStateChatInvitation::SetLastState(OrvixState* state)
{
    // Asked to lie above itself, the pop-up looks up its own slot and takes the screen just below
    // it. The search starts at slot 2 so that there is a slot beneath.
    if (state == this && g_pOrvixInstance) {
        state = nullptr;
        for (int slot = 2; slot <= g_pOrvixInstance->GetStackDepth(); ++slot)
            if (g_pOrvixInstance->GetStateAt(slot) == this)
                state = g_pOrvixInstance->GetStateAt(slot - 1);
    }
    // Must never be the pop-up itself, because Paint calls the lower screen's Paint and would
    // recurse without end.
    m_lastState = state != this ? state : nullptr;
}

bool OrvixStateChatInvitation::IsGameInvitation() const
{
    // Needs at least one entry: m_top is used as an index unchecked.
    const std::string& room = m_invitations[m_top]->room;
    return room.compare(0, std::strlen(kGameInvitation), kGameInvitation) == 0;
}

const char* OrvixStateChatInvitation::UserName() const
{
    return m_gl_user ? m_gl_user->getUserName() : nullptr;
}

void OrvixStateChatInvitation::OnMenuItemClicked(int id)
{
    // Accept and Refuse index the stack without a check and rely on this test. It also ignores
    // buttons while a logout or a notice is under way.
    if (m_top < 0 || m_loggingOut || m_noticeShown)
        return;
    if (id == ITEM_ACCEPT)
        Accept();
    else if (id == ITEM_REFUSE)
        Refuse();
}

void OrvixStateChatInvitation::Accept()
{
    if (IsGameInvitation()) {
        // Invitations that arrive meanwhile go on top: the one accepted is kept.
        m_gameInvitor = m_invitations[m_top]->invitor;
        CancelRequest();
        // Done before the logout is sent, since the game is started only from this screen's own
        // request callbacks.
        RegisterOnlineObject();
        m_gl_login->SendLogout();
        m_loggingOut = true;
        return;
    }
    // A copy, because PopInvitation frees the entry.
    const InvitorInfo invitation = *m_invitations[m_top];
    if (OrvixStateChat* chat = OpenChat())
        AcceptIntoChat(*chat, invitation);
    else if (g_pOrvixInstance && g_pOrvixInstance->GetChatState())
        MoveOn(); // a chat screen this pop-up cannot reach
    else
        AcceptIntoNewChat(invitation);
}

// Opens a chat screen above this pop-up and moves the remaining invitations to a fresh pop-up
// above the chat. With three entries, the top one is accepted, two go to the fresh pop-up, and
// this one stays beneath, empty, until SwitchState closes it.
void OrvixStateChatInvitation::AcceptIntoNewChat(const InvitorInfo& invitation)
{
    TavrixChatRoom* room = m_gl_chat->AcceptRoomInvitation(invitation.room.c_str(), UserName());
    PopInvitation();
    OrvixStateChatInvitation* fresh = nullptr;
    if (m_top >= 0) {
        fresh = new OrvixStateChatInvitation(m_handler, m_lastState);
        HandOverTo(*fresh);
    } else {
        // An empty pop-up lying under the chat must not be given further invitations.
        ForgetPending();
    }
    ScreenArgs args;
    args.room = room;
    // The room goes to the chat screen if one is made; otherwise it is deleted here, which does
    // nothing for a null room.
    OrvixState* chat = room ? ScreenFactory::Create(ScreenKind::Chat, m_handler, args) : nullptr;
    if (chat)
        m_handler->PushOrvixState(chat);
    else
        delete room;
    if (fresh && m_handler->PushOrvixState(fresh))
        fresh->RegisterOnlineObject();
    // Nothing was pushed on top, so there will be no return to this screen to close it; it closes
    // at once.
    if (!chat && m_top < 0 && !fresh)
        Close();
}

void OrvixStateChatInvitation::HandOverTo(OrvixStateChatInvitation& fresh)
{
    // Copied from the bottom up, so the newest invitation is on top in the other pop-up too. That
    // one must start empty for all of them to fit.
    for (int i = 0; i <= m_top; ++i) {
        const InvitorInfo& invitation = *m_invitations[i];
        fresh.PushInvitation(invitation.room.c_str(), invitation.invitor.c_str(), invitation.reason.c_str());
        m_invitations[i].reset();
    }
    m_top = -1;
}

void OrvixStateChatInvitation::AcceptIntoChat(OrvixStateChat& chat, const InvitorInfo& invitation)
{
    // With seven rooms open an eighth is still taken; at eight the sender is turned down. The
    // entry stays on the stack until the notice is touched, when HandleEvent calls MoveOn.
    if (chat.GetRoomCount() >= OrvixStateChat::kMaxRooms) {
        m_gl_chat->RejectRoomInvitation(invitation.room.c_str(), invitation.invitor.c_str(), UserName());
        m_messageBox->SetTitle(GetString(kQuestionTitle, -1));
        m_messageBox->SetText(GetString(kTooManyRoomsText, -1));
        m_noticeShown = true;
        return;
    }
    // A room already joined is not accepted a second time, only its invitation is removed. A
    // failed acceptance gives a null room, which AddChatRoom ignores.
    if (chat.IsInRoom(invitation.room.c_str()))
        PN_DEBUG_OUT("[OrvixStateChatInvitation] In %s already\n", invitation.room.c_str());
    else
        chat.AddChatRoom(m_gl_chat->AcceptRoomInvitation(invitation.room.c_str(), UserName()));
    MoveOn();
}

void OrvixStateChatInvitation::Refuse()
{
    // A reference is enough here, as MoveOn frees the entry only after its last use.
    const InvitorInfo& invitation = *m_invitations[m_top];
    m_gl_chat->RejectRoomInvitation(invitation.room.c_str(), invitation.invitor.c_str(), UserName());
    MoveOn();
}

void OrvixStateChatInvitation::MoveOn()
{
    PopInvitation();
    if (m_top < 0)
        Close();
}

void OrvixStateChatInvitation::Close()
{
    // Invitations from now on make a new pop-up, not one on its way out.
    ForgetPending();
    m_handler->PopOrvixState(true);
}

void OrvixStateChatInvitation::ForgetPending()
{
    // Clears the entry only if it names this pop-up, so another one registered there is kept.
    if (g_pOrvixInstance && g_pOrvixInstance->GetPendingInvitation() == this)
        g_pOrvixInstance->SetPendingInvitation(nullptr);
}

void OrvixStateChatInvitation::OnRequestSuccess(int id, const char* data, int length)
{
    if (m_loggingOut) {
        // While logging out, answers to other requests are swallowed; only the logout's own leads
        // on to the game.
        if (id == kLogoutRequest)
            FinishGameInvitation();
        return;
    }
    if (id == kUserPhoto && m_photoLoading && !m_avatar) {
        m_avatar.reset(LoadPicOrDownload(m_gl_user->getOtherUserAvatar()));
        // The photo comes in one or two steps: if the picture is at hand the loading ends here,
        // otherwise the flag stays set until the download's answer arrives.
        m_photoLoading = !m_avatar;
    } else if (id == kDownloadAvatar && m_photoLoading) {
        m_avatar.reset(PictureFromAnswer(m_gl_user->getOtherUserAvatar(), data, length));
        m_photoLoading = false;
    } else {
        OrvixState::OnRequestSuccess(id, data, length);
    }
}

void OrvixStateChatInvitation::OnRequestFailure(int id, int code)
{
    if (m_loggingOut) {
        // Whichever request fails during the logout, the game is started all the same.
        FinishGameInvitation();
    } else if (id == kUserPhoto || id == kDownloadAvatar) {
        // An empty image stands for "no photo": being non-null, it stops UpdateAnimation from
        // asking again on the next frame.
        if (m_photoLoading)
            m_avatar = std::make_unique<CGLImage>();
        m_photoLoading = false;
    } else {
        OrvixState::OnRequestFailure(id, code);
    }
}

void OrvixStateChatInvitation::FinishGameInvitation()
{
    // Zero-filled because std::string::copy writes no terminator.
    char name[kNameSize] = {};
    // Takes the part before '@', at most 15 characters: "ann@host" gives 3 and so "ann". Without
    // an '@', find returns npos, the limit of 15 applies, and copy stops at the end of a shorter
    // name.
    const size_t length = std::min(m_gameInvitor.find('@'), sizeof name - 1);
    m_gameInvitor.copy(name, length);
    PN_DEBUG_OUT("[OrvixStateChatInvitation] autoStartGame(%d, %s)\n", kGameMode, name);
    autoStartGame(kGameMode, name);
    m_handler->TerminateGame();
}

bool OrvixStateChatInvitation::HandleEvent(const _event& event)
{
    // The notice takes every event, but only the start of a touch dismisses it and drops the
    // invitation that was turned down.
    if (m_noticeShown) {
        if (event.type == _event::TOUCH_BEGAN) {
            SpendTouch();
            m_noticeShown = false;
            MoveOn();
        }
        return true;
    }
    return m_loggingOut || m_buttons->HandleEvent(event);
}

const OrvixMenu* OrvixStateChatInvitation::GetShownPageMenu() const
{
    // Agrees with HandleEvent: no menu is reported while the buttons do not react.
    return m_noticeShown || m_loggingOut ? nullptr : m_buttons.get();
}

void OrvixStateChatInvitation::SwitchState()
{
    // Closes the pop-up that AcceptIntoNewChat left empty under the chat.
    if (m_top < 0)
        Close();
}

void OrvixStateChatInvitation::UpdateAnimation()
{
    if (!m_avatar && !m_photoLoading && m_top >= 0 && !m_loggingOut)
        AskPhoto();
    OrvixState::UpdateAnimation();
    m_buttons->Update();
}

void OrvixStateChatInvitation::AskPhoto()
{
    m_gl_user->sendGetUserPhoto(m_invitations[m_top]->invitor.c_str());
    m_photoLoading = true;
}

void OrvixStateChatInvitation::Paint()
{
    // The lower screen is drawn first and then veiled, so it stays visible but dimmed behind the
    // dialog.
    if (m_lastState)
        m_lastState->Paint();
    PaintVeil();
    if (m_loggingOut)
        PaintLoading();
    else if (m_noticeShown)
        m_messageBox->Repaint(m_handler);
    else if (m_top >= 0)
        PaintDialog();
}

void OrvixStateChatInvitation::PaintDialog()
{
    const InvitorInfo& invitation = *m_invitations[m_top];
    for (int frame : kDialogFrames)
        PaintFrame(frame, 0, 0);
    PaintAvatar(m_avatar.get(), 118, 93, 45, 45);
    char title[kTitleSize];
    // The number is the count of waiting invitations: with m_top at 2 the title ends in 3.
    std::snprintf(title, sizeof title, "%s%d", GetString(IsGameInvitation() ? kGameTitle : kChatTitle, -1), m_top + 1);
    PaintText(kTitleFont, title, 280, 96, kAnchorCentre);
    PaintText(kFromFont, GetString(kFromText, -1), 170, 139, kAnchorBottomLeft);
    PaintText(kInvitorFont, invitation.invitor.c_str(), 204, 139, kAnchorBottomLeft, 165);
    if (COrvixFont* font = m_handler->GetFont(kReasonFont)) {
        // InitPage lays the text out at this width, and DrawPage needs the line count it returns.
        const int lines = font->InitPage(invitation.reason.c_str(), kReasonWidth);
        font->DrawPage(m_handler->GetGraphics(), invitation.reason.c_str(), 240, 177, kAnchorCentre, lines);
    }
    m_buttons->Repaint(m_handler);
}

} // namespace orvix
