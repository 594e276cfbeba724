// The chat screen's service answers and chat callbacks.
#include "NEW_STYLE_Game/OrvixState/OrvixStateChat.h"

#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/FormatPackString.h"
#include "NEW_STYLE_Game/OrvixState/ChatBody.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "NEW_STYLE_Game/ScreenFactory.h"
#include "Online/PN_API.h"
#include "Online/TavrixChatRoom.h"
#include "Online/TavrixChatRoomList.h"
#include "Online/TavrixUser.h"
#include "Online/TavrixUserFriend.h"
#include "System/CGLImage.h"
#include "System/StringManager.h"

namespace orvix {

namespace {

constexpr int kNoticeSize = 64;
constexpr int kLeftText = 160;
constexpr int kDisconnectedText = 162;
constexpr int kJoinedText = 172;
constexpr int kNoticeTitle = 22;

// The ids under which the service's answers come back. kNoRequest belongs to no call of its own:
// OnChatRoomConfigResult hands it to OnRequestTimeout when a room's configuration fails, and
// OnRequestFailure shows a notice for it as for a failed friend request.
enum Request
{
    kNoRequest = 0,
    kAddFriend = 59,
    kFriendList = 61,
    kUserPhoto = 70,
    kOfflineMessage = 77,
    kDownloadAvatar = 101,
};

enum Presence
{
    kAvailable = 1,
    kGone = 5,
};

bool SameName(const char* a, const char* b)
{
    return PN_API_STRICMP(a, b, -1) == 0;
}

} // namespace

bool OrvixStateChat::IsPlayer(const char* name) const
{
    return m_gl_user && SameName(name, m_gl_user->getUserName());
}

bool OrvixStateChat::IsFriend(const char* name)
{
    const int count = m_gl_userFriend ? m_gl_userFriend->GetFriendsCount() : 0;
    for (int i = 0; i < count; ++i)
        if (SameName(name, m_gl_userFriend->GetName(i)))
            return true;
    return false;
}

bool OrvixStateChat::IsParticipant(TavrixChatRoom* room, const char* name)
{
    for (int i = 0; i < room->GetParticipantCount(); ++i)
        if (SameName(name, room->GetParticipant(i)->name.c_str()))
            return true;
    return false;
}

// Gives a name only for a room of exactly two, the first participant who is not the player, and
// null otherwise. The pointer belongs to the participant's own string, so it must not be kept past
// a change of the participants.
const char* OrvixStateChat::Peer(TavrixChatRoom* room) const
{
    if (!room || room->GetParticipantCount() != 2)
        return nullptr;
    for (int i = 0; i < 2; ++i)
        if (const char* name = room->GetParticipant(i)->name.c_str(); !IsPlayer(name))
            return name;
    return nullptr;
}

// Needs both the record and the room itself, so a record whose room has left the list counts as
// missing. Callers rely on this and use m_roomList->Find(room) untested after a non-null answer.
OrvixStateChat::ChatRoomInfo* OrvixStateChat::Find(const char* room)
{
    const auto found = room ? m_roomInfos.find(room) : m_roomInfos.end();
    return found == m_roomInfos.end() || !m_roomList->Find(room) ? nullptr : &found->second;
}

// Counts the lines once, on entry, and keeps the room's running height in step. The 10 is the two
// gaps of 5 that PaintMessages leaves for each message: two lines of 14 add 28 + 10 = 38. A
// message pushed past this method would leave the scroll range short.
void OrvixStateChat::AddMessage(ChatRoomInfo& info, MsgRecord record)
{
    record.lines = LineCount(record.text);
    info.messages.push_back(std::move(record));
    info.contentHeight += TextHeight(info.messages.back()) + 10;
}

void OrvixStateChat::AddNotice(ChatRoomInfo& info, const char* text)
{
    AddMessage(info, MsgRecord(kSystemSender, text ? text : "", 0, true));
}

void OrvixStateChat::ShowNewest()
{
    // The range is measured again first, because AddMessage changes contentHeight and leaves
    // m_scrollMax as it was.
    UpdateMobileHeight();
    m_scroll = m_scrollMax;
}

void OrvixStateChat::OnRequestSuccess(int id, const char* data, int length)
{
    switch (id) {
    case kFriendList:
        OnFriendList();
        break;
    case kAddFriend:
        m_subState = ChatView;
        break;
    case kOfflineMessage:
        break;
    case kUserPhoto:
        OnPeerPhotoPath();
        break;
    case kDownloadAvatar:
        OnPeerPhoto(data, length);
        break;
    default:
        OrvixState::OnRequestSuccess(id, data, length);
        break;
    }
}

void OrvixStateChat::OnFriendList()
{
    // Until the first list arrives, OnChatRoomMessage enters each sender as a friend; here those
    // marks are set from the real list, once.
    if (!m_friendsLoaded) {
        for (auto& [address, info] : m_roomInfos)
            for (MsgRecord& message : info.messages)
                message.senderIsFriend = message.sender == kSystemSender || IsPlayer(message.sender.c_str()) ||
                    IsFriend(message.sender.c_str());
        for (int i = 0; i < m_roomList->Count(); ++i) {
            TavrixChatRoom* room = m_roomList->Get(i);
            ChatRoomInfo* info = Find(room->GetJID());
            if (const char* peer = Peer(room); info && info->privateView && peer)
                info->peerIsFriend = IsFriend(peer);
        }
        m_friendsLoaded = true;
    }
    if (!m_invitePending)
        return;
    m_invitePending = false;
    m_subState = ChatView;
    // Dropping the photo request makes a late answer fail the tests in OnPeerPhotoPath and
    // OnPeerPhoto; AskPeerPhoto can ask again later.
    m_photoPending = false;
    m_photoRoomInfo = nullptr;
    // The picker gets a bare pointer to this zero-filled buffer, which stays owned here, so it
    // must not be reset while the picker may still use it.
    m_inviteeName.reset(new char[kNameSize]());
    ScreenArgs args;
    args.pickBuffer = m_inviteeName.get();
    if (OrvixState* picker = ScreenFactory::Create(ScreenKind::Friends, m_handler, args))
        m_handler->PushOrvixState(picker);
    else
        m_inviteeName.reset();
}

void OrvixStateChat::OnPeerPhotoPath()
{
    if (!m_photoPending || !m_photoRoomInfo)
        return;
    // Without a picture yet the request stays pending, and OnPeerPhoto ends it when answer 101
    // comes.
    if (CGLImage* photo = LoadPicOrDownload(m_gl_user->getOtherUserAvatar()))
        EndPhotoRequest(std::unique_ptr<CGLImage>(photo));
}

void OrvixStateChat::OnPeerPhoto(const char* data, int length)
{
    if (m_photoPending && m_photoRoomInfo)
        EndPhotoRequest(std::unique_ptr<CGLImage>(PictureFromAnswer(m_gl_user->getOtherUserAvatar(), data, length)));
}

// A photo already held wins, and the new one is then freed with the parameter. Clearing the two
// fields lets AskPeerPhoto go on to the next room.
void OrvixStateChat::EndPhotoRequest(std::unique_ptr<CGLImage> photo)
{
    if (m_photoRoomInfo && !m_photoRoomInfo->peerPhoto)
        m_photoRoomInfo->peerPhoto = std::move(photo);
    m_photoPending = false;
    m_photoRoomInfo = nullptr;
}

void OrvixStateChat::OnRequestFailure(int id, int code)
{
    switch (id) {
    case kUserPhoto:
    case kDownloadAvatar:
        PN_DEBUG_OUT("[OrvixStateChat] No photo of the peer (%d, %d)\n", id, code);
        // An empty picture is stored in place of the photo: AskPeerPhoto skips a room that holds
        // one, so a failed request is not sent again at every update.
        if (m_photoPending)
            EndPhotoRequest(std::make_unique<CGLImage>());
        break;
    case kAddFriend:
    case kFriendList:
    case kNoRequest:
        m_messageBox->SetTitle(GetString(kNoticeTitle, -1));
        m_messageBox->SetText(GetErrorString(code));
        m_subState = NoticeBox;
        // Left set, this would make a later friend list open the picker for an invitation that has
        // already failed.
        m_invitePending = false;
        break;
    case kOfflineMessage:
        break;
    default:
        OrvixState::OnRequestFailure(id, code);
        break;
    }
}

void OrvixStateChat::OnChatDisconnect(int code)
{
    char notice[kNoticeSize];
    FormatPackString(notice, sizeof notice, GetString(kDisconnectedText, -1), code);
    for (auto& [address, info] : m_roomInfos)
        AddNotice(info, notice);
    ShowNewest();
    OrvixState::OnChatDisconnect(code);
}

void OrvixStateChat::OnChatRoomMessage(const char* room, const char* sender, const char* body)
{
    ChatRoomInfo* info = Find(room);
    if (!info)
        return;
    if (sender && sender[0]) {
        const ChatBody read = ReadChatBody(body);
        // A writer who is not among the participants means that more than the present two have
        // spoken here, so the room returns to the view that names its senders.
        if (info->privateView && !IsParticipant(m_roomList->Find(room), sender))
            info->privateView = false;
        const bool isFriend = !m_friendsLoaded || IsPlayer(sender) || IsFriend(sender);
        AddMessage(*info, MsgRecord(sender, read.text, read.color, isFriend));
    }
    ShowNewest();
}

void OrvixStateChat::OnChatRoomPresence(const char* room, const char* nick, int kind)
{
    ChatRoomInfo* info = Find(room);
    if (!info || !nick)
        return;
    TavrixChatRoom* chatRoom = m_roomList->Find(room);
    // The participant list must change before CheckShowAvatar and the count below read it.
    chatRoom->OnParticipantPresence(nick, kind);
    char notice[kNoticeSize];
    if (kind == kAvailable) {
        FormatPackString(notice, sizeof notice, GetString(kJoinedText, -1), nick);
        AddNotice(*info, notice);
        ShowNewest();
        CheckShowAvatar(room, nick);
        info->state = ChatView;
        info->joinStart = -1;
        // A dialog open on the shown room stays.
        if (chatRoom == m_curRoom && m_subState == Busy)
            m_subState = ChatView;
        if (m_friendsLoaded && chatRoom->GetParticipantCount() < 3 && !IsPlayer(nick))
            info->peerIsFriend = IsFriend(nick);
    } else if (kind == kGone) {
        FormatPackString(notice, sizeof notice, GetString(kLeftText, -1), nick);
        AddNotice(*info, notice);
        ShowNewest();
        // The photo goes with the private view, so that AskPeerPhoto asks afresh if the room
        // becomes private again.
        info->privateView = false;
        info->peerPhoto.reset();
    }
}

// Decides by head count: three or more end the private view, two start it, and one leaves it as it
// was. With two present, a message in the history from somebody no longer in the room still ends
// it: when a third person has written and gone, those lines need a name beside them, which only
// the group view paints.
void OrvixStateChat::CheckShowAvatar(const char* room, const char*)
{
    TavrixChatRoom* chatRoom = m_roomList->Find(room ? room : "");
    ChatRoomInfo* info = Find(room);
    if (!chatRoom || !info)
        return;
    const int count = chatRoom->GetParticipantCount();
    if (count >= 3) {
        info->privateView = false;
    } else if (count == 2) {
        info->privateView = true;
        for (const MsgRecord& message : info->messages)
            if (message.sender != kSystemSender && !IsParticipant(chatRoom, message.sender.c_str()))
                info->privateView = false;
    }
}

void OrvixStateChat::OnChatRoomInvitationDecline(const char* room, const char* invitee, const char*)
{
    PN_DEBUG_OUT("[OrvixStateChat] %s declined the invitation to %s\n", invitee ? invitee : "", room ? room : "");
}

void OrvixStateChat::OnChatRoomConfigResult(const char* room, bool success)
{
    ChatRoomInfo* info = Find(room);
    if (!info)
        return;
    if (!success) {
        OnRequestTimeout(kNoRequest);
        return;
    }
    info->state = ChatView;
    info->joinStart = -1;
    if (info == m_curRoomInfo && m_subState == Busy)
        m_subState = ChatView;
}

} // namespace orvix
