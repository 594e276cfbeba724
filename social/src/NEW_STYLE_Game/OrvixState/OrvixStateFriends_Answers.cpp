// The friends screen's answers and failures: the friend-list continuation
// of the chat and play invitations, the logout that hands over to the
// host, and the avatars.
#include "NEW_STYLE_Game/OrvixState/OrvixStateFriends.h"

#include "Core/OverlayHooks.h"
#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OrvixState/FriendChatInvitation.h"
#include "NEW_STYLE_Game/OrvixState/OrvixRequestIds.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "NEW_STYLE_Game/ScreenFactory.h"
#include "Online/PN_API.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixLogin.h"
#include "Online/TavrixUser.h"
#include "Online/TavrixUserFriend.h"
#include "System/CGLImage.h"
#include "System/StringManager.h"

#include <cstdio>

namespace orvix {

namespace {

constexpr int kErrorTitle = 22;
constexpr int kRatedText = 198;
constexpr int kFriendGoneText = 210;
constexpr int kRoomNameSize = 64;

// std::string cannot be built from null, so a missing id becomes an empty one.
const char* AvatarId(int i)
{
    const char* id = OrvixState::m_gl_userFriend->GetAvatarId(i);
    return id ? id : "";
}

} // namespace

void OrvixStateFriends::OnRequestSuccess(int id, const char* data, int length)
{
    if (OnComparisonAnswer(id, data, length))
        return;
    switch (id) {
    case REQ_ADD_FRIEND:
        PN_DEBUG_OUT("[OrvixStateFriends] Add friend OK!\n");
        // m_subState stays Busy from CheckAddName until the new list arrives, and OnFriendList
        // then shows List.
        AskFriendList();
        m_returnState = List;
        break;
    case REQ_DELETE_FRIEND:
        PN_DEBUG_OUT("[OrvixStateFriends] Delete friend OK!\n");
        AskFriendList();
        m_subState = Busy;
        m_returnState = List;
        break;
    case REQ_FRIENDS:
        PN_DEBUG_OUT("[OrvixStateFriends] Reget friends OK!\n");
        OnFriendList();
        break;
    case REQ_REPUTATION:
        PN_DEBUG_OUT("[OrvixStateFriends] Get friend reputation OK!\n");
        m_subState = Evaluate;
        break;
    case REQ_RATE:
        PN_DEBUG_OUT("[OrvixStateFriends] Point reputation OK!\n");
        m_messageBox->SetTitle("");
        m_messageBox->SetText(GetString(kRatedText, -1));
        m_messageBox->SetButtonType(COrvixMessageBox::TYPE_NOTICE);
        // CloseMessageBox sees this flag and asks for the list again when the player dismisses the
        // box.
        m_regetAfterBox = true;
        m_subState = MessageBox;
        break;
    case REQ_SEND_MESSAGE:
        PN_DEBUG_OUT("[OrvixStateFriends] Send Message Successfully!\n");
        if (!m_pickBuffer && m_shownFriend >= 0)
            m_subState = Detail;
        break;
    case REQ_AVATAR:
        PN_DEBUG_OUT("[OrvixStateFriends] Get user avatar OK!\n");
        OnAvatar(data, length);
        break;
    case REQ_LOGOUT:
        PN_DEBUG_OUT("[OrvixStateFriends] Login out OK!\n");
        HandOverToHost();
        break;
    default:
        OrvixState::OnRequestSuccess(id, data, length);
        break;
    }
}

// Rebuilds the avatars for the new list, then either returns to the waiting page or goes on with
// an invitation. The friend is looked up by m_targetName because a row may have moved: one at
// index 4 before may now be at 2. The first match wins, and the indices are updated before the
// invitation uses them. A friend no longer listed cancels both invitations and gives a notice that
// closes to List.
void OrvixStateFriends::OnFriendList()
{
    ChangeFriendCount(m_gl_userFriend->GetFriendsCount());
    if (!m_inviteAfterReget && !m_chatAfterReget) {
        m_subState = m_returnState;
        return;
    }
    int found = -1;
    for (int i = 0; i < m_gl_userFriend->GetFriendsCount() && found < 0; ++i)
        if (!PN_API_STRICMP(m_gl_userFriend->GetName(i), m_targetName.c_str(), -1))
            found = i;
    if (found < 0) {
        m_selectedIndex = m_shownFriend = 0;
        m_inviteAfterReget = m_chatAfterReget = false;
        ShowBox(GetString(kErrorTitle, -1), GetString(kFriendGoneText, -1), List);
        return;
    }
    m_selectedIndex = m_shownFriend = found;
    if (m_inviteAfterReget) {
        m_inviteAfterReget = false;
        InviteToPlay();
    } else {
        m_chatAfterReget = false;
        InviteToChat(found);
    }
}

// The host starts the game only after the logout is answered: its success, and any failure that
// comes while m_playLogoutPending is set, both end in HandOverToHost.
void OrvixStateFriends::InviteToPlay()
{
    m_gl_login->SendLogout();
    m_playLogoutPending = true;
    m_subState = Busy;
}

void OrvixStateFriends::InviteToChat(int index)
{
    if (!IsFriendOnline(index)) {
        // Busy until the message's answer.
        InviteFriendToChat(nullptr, index);
        return;
    }
    // Set before the room is made, so a room that cannot be made leaves the player on Detail, as
    // does coming back from the chat.
    m_subState = Detail;
    const char* user = m_gl_user->getUserName();
    char name[kRoomNameSize];
    std::snprintf(name, sizeof name, "1-%s", user ? user : "");
    TavrixChatRoom* room = m_gl_chat ? m_gl_chat->CreateChatRoom(name, user) : nullptr;
    if (!room) {
        PN_DEBUG_OUT("[OrvixStateFriends] The room %s could not be made\n", name);
        return;
    }
    InviteFriendToChat(room, index);
    ScreenArgs args;
    args.room = room;
    if (OrvixState* chat = ScreenFactory::Create(ScreenKind::Chat, m_handler, args))
        m_handler->PushOrvixState(chat);
}

// m_shownFriend was set by OnFriendList from the fresh list, so the name belongs to the invited
// friend. autoStartGame gets it before TerminateGame is called on the overlay.
void OrvixStateFriends::HandOverToHost()
{
    const char* name = FriendName(m_shownFriend);
    PN_DEBUG_OUT("[OrvixStateFriends] autoStartGame(%d, %s)\n", m_playMode, name);
    autoStartGame(m_playMode, name);
    m_handler->TerminateGame();
}

// The box is set up here for failures in general, and the cases below adjust or undo it. The
// logout is tested first, whatever the id, because the game must start even when it fails.
void OrvixStateFriends::OnRequestFailure(int id, int code)
{
    if (m_playLogoutPending) {
        PN_DEBUG_OUT("[OrvixStateFriends] Logout failed!\n");
        m_playLogoutPending = false;
        HandOverToHost();
        return;
    }
    m_messageBox->SetTitle(GetString(kErrorTitle, -1));
    m_messageBox->SetText(GetErrorString(code));
    m_messageBox->SetButtonType(COrvixMessageBox::TYPE_NOTICE);
    // Busy and MessageBox are passing states, entered with m_returnState already set; storing
    // either would make the closed box return to itself or to a state that takes no touch.
    if (m_subState != Busy && m_subState != MessageBox)
        m_returnState = m_subState;
    m_subState = MessageBox;
    switch (id) {
    case REQ_GAME_ICON:
    case REQ_TROPHY_ICON:
        // Icons are skipped without a box.
        PN_DEBUG_OUT("[OrvixStateFriends] Get icon %d failed!\n", id);
        id == REQ_GAME_ICON ? m_comparison.OnGameIcon(nullptr, 0) : m_comparison.OnTrophyIcon(nullptr, 0);
        m_subState = m_returnState;
        break;
    case REQ_FRIENDS:
        PN_DEBUG_OUT("[OrvixStateFriends] Reget friends failed!\n");
        // The invitation is given up: a later list must not send it.
        m_inviteAfterReget = m_chatAfterReget = false;
        break;
    case REQ_ADD_FRIEND:
        PN_DEBUG_OUT("[OrvixStateFriends] Add friend failed!\n");
        break;
    case REQ_DELETE_FRIEND:
        PN_DEBUG_OUT("[OrvixStateFriends] Delete friend failed!\n");
        break;
    case REQ_RATE:
        PN_DEBUG_OUT("[OrvixStateFriends] Point reputation failed!\n");
        m_returnState = Detail;
        break;
    case REQ_AVATAR:
        OnAvatarFailure(code);
        UpdateFriendAvatar();
        break;
    case REQ_NETWORK:
        UpdateFriendAvatar();
        OrvixState::OnRequestFailure(id, code);
        break;
    default:
        OrvixState::OnRequestFailure(id, code);
        break;
    }
}

// The index is reset before UpdateFriendAvatar, which sets it again for the first picture not
// found locally. A negative count gives an empty array.
void OrvixStateFriends::ChangeFriendCount(int n)
{
    m_avatars.clear();
    m_avatars.resize(size_t(n > 0 ? n : 0));
    // A download under way belongs to the old list.
    m_avatarIndex = -1;
    m_avatarAsked.clear();
    m_lists[FriendList].SetCount(n);
    LoadAllFriendAvatar();
    UpdateFriendAvatar();
}

void OrvixStateFriends::LoadAllFriendAvatar()
{
    for (size_t i = 0; i < m_avatars.size(); ++i)
        m_avatars[i].reset(LoadPicFromLocal(AvatarId(int(i))));
}

// Keeps to one download at a time. Filled slots are skipped; the index and id are stored before
// the call because a null result ends the search there and OnAvatar will need both. With three
// friends and only the first cached, it asks for slot 1 and returns; that answer calls this method
// again, which goes on to slot 2.
void OrvixStateFriends::UpdateFriendAvatar()
{
    for (size_t i = 0; i < m_avatars.size(); ++i) {
        if (m_avatars[i])
            continue;
        m_avatarIndex = int(i);
        m_avatarAsked = AvatarId(int(i));
        m_avatars[i].reset(LoadPicOrDownload(m_avatarAsked.c_str()));
        if (!m_avatars[i])
            return;
    }
}

// The shared friend list can change during a download, so the index must still lie in the array
// and the friend there must still have the id asked for.
bool OrvixStateFriends::IsAvatarAnswerCurrent() const
{
    const int i = m_avatarIndex;
    if (i >= 0 && i < int(m_avatars.size()) && m_avatarAsked == AvatarId(i))
        return true;
    PN_DEBUG_OUT("[OrvixStateFriends] An avatar answer for a friend list that changed: dropped\n");
    return false;
}

void OrvixStateFriends::OnAvatar(const char* data, int length)
{
    if (!IsAvatarAnswerCurrent())
        return;
    m_avatars[size_t(m_avatarIndex)].reset(PictureFromAnswer(m_avatarAsked.c_str(), data, length));
    UpdateFriendAvatar();
}

void OrvixStateFriends::OnAvatarFailure(int code)
{
    if (!IsAvatarAnswerCurrent())
        return;
    // After a timeout the slot stays null, so the UpdateFriendAvatar call that follows in
    // OnRequestFailure tries it again. After another error the empty image fills the slot, which
    // makes the search move on to the next friend.
    if (code == kTimeoutCode) {
        PN_DEBUG_OUT("[OrvixStateFriends] Download user avatar failed!TimeOut -> Retry!\n");
        return;
    }
    PN_DEBUG_OUT("[OrvixStateFriends] Download user avatar failed!Server Error -> user default avatar!\n");
    m_avatars[size_t(m_avatarIndex)] = std::make_unique<CGLImage>();
}

} // namespace orvix
