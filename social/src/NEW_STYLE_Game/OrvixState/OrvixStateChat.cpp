// The chat screen's rooms, actions and frame.
#include "NEW_STYLE_Game/OrvixState/OrvixStateChat.h"

#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixMenuItem.h"
#include "NEW_STYLE_Game/OrvixState/ChatBody.h"
#include "NEW_STYLE_Game/OrvixState/FriendChatInvitation.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateEdit.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "NEW_STYLE_Game/ScreenFactory.h"
#include "Online/PN_API.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixChatRoom.h"
#include "Online/TavrixChatRoomList.h"
#include "Online/TavrixUser.h"
#include "Online/TavrixUserFriend.h"
#include "System/CGLImage.h"
#include "System/StringManager.h"

#include <cstdio>
#include <cstring>

namespace orvix {

namespace {

constexpr int kWelcomeText = 204;
constexpr int kJoinTimeoutText = 208;
constexpr int kQuestionTitle = 38;
constexpr int kExitText = 200;
constexpr int kLeaveRoomText = 199;
constexpr int kNoticeTitle = 22;
constexpr int kRoomFullText = 192;
constexpr int kTooManyRoomsText = 206;
constexpr int kAddFriendMessage = 151;
constexpr int kRoomNameSize = 64;

// One row per button, read by BuildButtons: the id that comes back in OnMenuItemClicked, the touch
// area and its picture frames. The text field has no pressed frame and so gets no selected
// picture.
struct ButtonSpec
{
    int id;
    _TouchRect rect;
    int frame;
    int pressedFrame; // -1: none
};

// clang-format off
const ButtonSpec kButtons[] = {
    { OrvixStateChat::ITEM_INVITE,     { 12, 88, 42, 44 },   169, 170 },
    { OrvixStateChat::ITEM_NEW_ROOM,   { 12, 135, 42, 44 },  171, 172 },
    { OrvixStateChat::ITEM_LEAVE_ROOM, { 12, 182, 42, 44 },  173, 174 },
    { OrvixStateChat::ITEM_EXIT,       { 12, 228, 42, 44 },  175, 176 },
    { OrvixStateChat::ITEM_COLOR,      { 9, 275, 46, 34 },   166, 167 },
    { OrvixStateChat::ITEM_TEXT,       { 64, 277, 336, 30 }, 178, -1 },
};
// clang-format on

std::unique_ptr<OrvixMenu> BuildButtons(TavrixObserver* observer)
{
    auto menu = std::make_unique<OrvixMenu>(0, 0);
    for (const ButtonSpec& spec : kButtons) {
        menu->AddMenuItem(observer, spec.id, nullptr, spec.rect);
        OrvixMenuItem* item = menu->GetItemById(spec.id);
        item->SetPic(0, spec.frame, 0, 0);
        if (spec.pressedFrame >= 0)
            item->SetSelPic(0, spec.pressedFrame, 0, 0);
    }
    return menu;
}

// The friend of that name; a name the picker's buffer cut to 15 characters
// finds the friend whose name it begins. -1 for none.
int FindFriend(const char* name)
{
    // The exact pass runs first, so a friend whose whole name has 15 characters wins over a longer
    // name that merely begins with it.
    const int length = int(std::strlen(name));
    const int count = OrvixState::m_gl_userFriend->GetFriendsCount();
    for (int i = 0; i < count; ++i)
        if (const char* friendName = OrvixState::m_gl_userFriend->GetName(i);
            friendName && !std::strcmp(friendName, name))
            return i;
    // Only a name of exactly 15 characters, the most a 16-byte field holds, can have been cut.
    // "alexandra_the_great" arrives as "alexandra_the_g" and is found by its beginning, while a
    // shorter name without an exact match is simply no friend.
    if (length != OrvixStateChat::kNameSize - 1)
        return -1;
    for (int i = 0; i < count; ++i)
        if (const char* friendName = OrvixState::m_gl_userFriend->GetName(i);
            friendName && !std::strncmp(friendName, name, size_t(length)))
            return i;
    return -1;
}

} // namespace

OrvixStateChat::MsgRecord::MsgRecord(std::string sender, std::string text, int color, bool senderIsFriend)
    : sender(std::move(sender)), text(std::move(text)), color(color), senderIsFriend(senderIsFriend)
{
}

// Defaulted here and not in the header, because the unique_ptr to CGLImage needs the complete type
// to destroy it and the header only declares the class.
OrvixStateChat::ChatRoomInfo::ChatRoomInfo() = default;
OrvixStateChat::ChatRoomInfo::~ChatRoomInfo() = default;
OrvixStateChat::ChatRoomInfo::ChatRoomInfo(ChatRoomInfo&&) noexcept = default;
OrvixStateChat::ChatRoomInfo& OrvixStateChat::ChatRoomInfo::operator=(ChatRoomInfo&&) noexcept = default;

OrvixStateChat::OrvixStateChat(OrvixStateHandler* handler, TavrixChatRoom* room)
    : OrvixState(handler, true), m_roomList(std::make_unique<TavrixChatRoomList>())
{
    m_buttons = BuildButtons(this);
    if (!m_messageBox)
        m_messageBox = new COrvixMessageBox("", "");
    m_confirmMenu.reset(COrvixMessageBox::GenerateConfirmMenu(this));
    AddChatRoom(room);
}

// The body runs before the members are destroyed, so the room list is still whole while each room
// is left.
OrvixStateChat::~OrvixStateChat()
{
    for (int i = 0; i < m_roomList->Count(); ++i)
        m_roomList->Get(i)->Leave();
}

// Makes or resets the record kept under the room's address and turns the screen to it as joining.
// The pointer stored in m_curRoomInfo stays good while other rooms come and go, since a std::map
// does not move its elements; only erasing this record ends it.
OrvixStateChat::ChatRoomInfo& OrvixStateChat::StartJoin(TavrixChatRoom* room)
{
    const std::string address = room->GetJID();
    ChatRoomInfo& info = m_roomInfos[address];
    // Must come before the reset: the record keeps its address, so a photo still under way for the
    // old contents would otherwise count as the new one's.
    DropPhotoRequest(&info);
    info = ChatRoomInfo();
    info.state = Busy;
    // Starts the clock that CheckJoinTimeouts reads.
    info.joinStart = PN_API_GET_TIME();
    m_curRoom = room;
    m_curRoomInfo = &info;
    m_subState = Busy;
    return info;
}

void OrvixStateChat::AddChatRoom(TavrixChatRoom* room)
{
    if (!room)
        return;
    // A refused room is deleted here, so a caller must not use its pointer after the call.
    if (!m_roomList->Add(room->GetJID(), room)) {
        PN_DEBUG_OUT("[OrvixStateChat] The room %s is refused\n", room->GetJID());
        delete room;
        return;
    }
    // The notice has to follow StartJoin, which empties the history, and the height has to follow
    // the notice, which adds to it.
    ChatRoomInfo& info = StartJoin(room);
    AddNotice(info, GetString(kWelcomeText, -1));
    UpdateMobileHeight();
    m_scroll = 0;
}

int OrvixStateChat::GetRoomCount() const
{
    return m_roomList->Count();
}

const OrvixStateChat::ChatRoomInfo* OrvixStateChat::GetRoomInfo(const char* room) const
{
    const auto found = room ? m_roomInfos.find(room) : m_roomInfos.end();
    return found == m_roomInfos.end() ? nullptr : &found->second;
}

bool OrvixStateChat::IsInRoom(const char* room) const
{
    return room && m_roomList->Find(room);
}

bool OrvixStateChat::IsExist(const char* name) const
{
    // The character after the match must be '@', so a longer name does not count: "1-bob" matches
    // "1-Bob@host" but not "1-bobby@host", whose character at index 5 is 'b'. The size is tested
    // before that index is read.
    const int length = int(std::strlen(name));
    for (const auto& [address, info] : m_roomInfos)
        if (PN_API_STRICMP(address.c_str(), name, length) == 0 && address.size() > size_t(length) &&
            address[size_t(length)] == '@')
            return true;
    return false;
}

void OrvixStateChat::OnMenuItemClicked(int id)
{
    switch (id) {
    case ITEM_SEND:
        SendInput();
        break;
    case ITEM_EXIT:
        Confirm(kQuestionTitle, GetString(kExitText, -1), ConfirmExit);
        break;
    case ITEM_COLOR:
        m_subState = ColorPalette;
        // The palette works on a copy of the colour in use and starts with no press carried over
        // from an earlier opening.
        m_pendingColor = m_colorIndex;
        m_swatchPressed = false;
        m_pressedOutsidePalette = false;
        break;
    case ITEM_INVITE:
        AskInvite();
        break;
    case ITEM_LEAVE_ROOM:
        Confirm(kQuestionTitle, GetString(kLeaveRoomText, -1), ConfirmLeaveRoom);
        break;
    case ITEM_NEW_ROOM:
        OpenNewRoom();
        break;
    case ITEM_TEXT:
        // The entry screen gets the input buffer itself; whatever text is in it when SwitchState
        // runs is sent from there.
        m_handler->PushOrvixState(new OrvixStateEdit(m_handler, m_inputText, this));
        break;
    case ITEM_YES:
        OnConfirmYes();
        break;
    case ITEM_NO:
        m_subState = ChatView;
        break;
    default:
        break;
    }
}

void OrvixStateChat::Notice(int title, int text, int nextSubState)
{
    m_messageBox->SetTitle(GetString(title, -1));
    m_messageBox->SetText(GetString(text, -1));
    m_subState = nextSubState;
}

// The sub-state set here also records which question is open: OnConfirmYes picks its action by it,
// so each new question needs its own value there and in UpdateAnimation, which runs the confirm
// menu.
void OrvixStateChat::Confirm(int title, const char* text, int nextSubState)
{
    m_messageBox->SetTitle(GetString(title, -1));
    m_messageBox->SetText(text);
    m_messageBox->SetButtonType(COrvixMessageBox::TYPE_CONFIRM);
    m_subState = nextSubState;
}

void OrvixStateChat::OnConfirmYes()
{
    switch (m_subState) {
    case ConfirmExit:
        m_handler->PopOrvixState(true);
        return;
    case ConfirmLeaveRoom:
        LeaveCurrentRoom();
        return;
    case ConfirmAddFriend:
        // The name is wiped once the request is sent, so it serves for one request only. With no
        // name nothing is sent and the screen falls back to the chat view.
        if (m_addFriendName[0]) {
            m_gl_userFriend->sendAddUserFriend(m_addFriendName, GetString(kAddFriendMessage, -1));
            std::memset(m_addFriendName, 0, sizeof m_addFriendName);
            m_subState = Busy;
            return;
        }
        break;
    default:
        break;
    }
    m_subState = ChatView;
}

void OrvixStateChat::SendInput()
{
    if (!m_inputText[0] || !m_curRoom)
        return;
    char body[kInputSize] = {};
    WriteChatBody(body, sizeof body, m_colorIndex, m_inputText);
    m_curRoom->SendChatMessage(body);
    // Besides emptying the field, this keeps SwitchState, which sends any text it finds, from
    // sending the same message twice.
    std::memset(m_inputText, 0, sizeof m_inputText);
}

void OrvixStateChat::AskInvite()
{
    if (m_curRoom && m_curRoom->GetParticipantCount() >= kMaxParticipantsToInvite) {
        Notice(kNoticeTitle, kRoomFullText, NoticeBox);
        return;
    }
    // UpdateAnimation sends the same friend request without this flag; the flag marks the list as
    // wanted for an invitation.
    m_invitePending = true;
    m_gl_userFriend->sendGetUserFriends(0, 0);
    m_subState = Busy;
}

void OrvixStateChat::OpenNewRoom()
{
    if (m_roomList->Count() >= kMaxRooms) {
        Notice(kNoticeTitle, kTooManyRoomsText, NoticeBox);
        return;
    }
    const char* user = m_gl_user->getUserName();
    char name[kRoomNameSize];
    // Tries n from 1 upwards against this screen's records: with "1-ann" and "3-ann" open, the new
    // room becomes "2-ann". A number is free again once LeaveCurrentRoom has erased its record.
    for (int n = 1;; ++n) {
        std::snprintf(name, sizeof name, "%d-%s", n, user ? user : "");
        if (!IsExist(name))
            break;
    }
    TavrixChatRoom* room = m_gl_chat->CreateChatRoom(name, user);
    if (!room) {
        PN_DEBUG_OUT("[OrvixStateChat] The room %s could not be made\n", name);
        return;
    }
    AddChatRoom(room);
}

void OrvixStateChat::LeaveCurrentRoom()
{
    if (!m_curRoom) {
        m_handler->PopOrvixState(true);
        return;
    }
    // Copied because the address is still needed as the key for the record and the list after the
    // room has been left.
    const std::string address = m_curRoom->GetJID();
    m_curRoom->Leave();
    if (const auto found = m_roomInfos.find(address); found != m_roomInfos.end()) {
        // The photo request holds a pointer to this record, so it is dropped before the record is
        // erased; m_curRoomInfo is cleared below for the same reason.
        DropPhotoRequest(&found->second);
        m_roomInfos.erase(found);
    }
    m_curRoomInfo = nullptr;
    // Remove gives the room to show next, or null when that was the last one, and then the whole
    // screen closes.
    TavrixChatRoom* next = m_roomList->Remove(address.c_str());
    m_curRoom = nullptr;
    if (!next) {
        m_handler->PopOrvixState(true);
        return;
    }
    CancelRequest();
    ShowRoom(next, true);
    // The next room may still be joining: its record then holds Busy, and the screen waits with it
    // instead of opening the chat view.
    m_subState = m_curRoomInfo->state;
}

void OrvixStateChat::ShowRoom(TavrixChatRoom* room, bool newest)
{
    m_curRoom = room;
    m_curRoomInfo = &m_roomInfos[room->GetJID()];
    // Works on m_curRoomInfo and sets m_scrollMax, so it belongs after the switch of record and
    // before the jump to the newest message.
    UpdateMobileHeight();
    if (newest)
        m_scroll = m_scrollMax;
}

void OrvixStateChat::DropPhotoRequest(const ChatRoomInfo* info)
{
    // A request made for another room's record is left running.
    if (!m_photoPending || m_photoRoomInfo != info)
        return;
    m_gl_user->Cancel();
    m_photoPending = false;
    m_photoRoomInfo = nullptr;
}

void OrvixStateChat::SwitchState()
{
    // Forgets the photo request without cancelling it, so no record is waiting for a photo after
    // the return to this screen.
    m_photoPending = false;
    m_photoRoomInfo = nullptr;
    if (m_inputText[0])
        OnMenuItemClicked(ITEM_SEND);
    // The buffer exists only after a pick was started. It is released after InvitePicked has read
    // it, whatever the outcome, so a later return does not invite the same friend again.
    if (m_inviteeName) {
        InvitePicked();
        m_inviteeName.reset();
    }
}

void OrvixStateChat::InvitePicked()
{
    const char* name = m_inviteeName.get();
    // An empty name means that nobody was picked.
    if (!name[0] || !m_curRoom)
        return;
    if (IsParticipant(m_curRoom, name)) {
        PN_DEBUG_OUT("[OrvixStateChat] %s is in the room already\n", name);
        return;
    }
    // The invitation goes out by place in the friend list, so the name must first be turned into
    // an index.
    const int index = FindFriend(name);
    if (index < 0) {
        PN_DEBUG_OUT("[OrvixStateChat] %s is no friend: nothing sent\n", name);
        return;
    }
    InviteFriendToChat(m_curRoom, index);
}

void OrvixStateChat::UpdateAnimation()
{
    switch (m_subState) {
    case ChatView:
        UpdateAnimationChat();
        break;
    case ConfirmExit:
    case ConfirmLeaveRoom:
    case ConfirmAddFriend:
        m_confirmMenu->Update();
        break;
    default:
        break;
    }
    OrvixState::UpdateAnimation();
    // m_friendsRequested keeps the request from going out again on every frame while the list is
    // still on its way.
    if (!m_friendsLoaded && !m_friendsRequested && m_gl_userFriend) {
        m_gl_userFriend->sendGetUserFriends(0, 0);
        m_friendsRequested = true;
    }
    // Outside the switch on purpose: joins must run out in every sub-state, including Busy, which
    // a timeout may have to end.
    CheckJoinTimeouts();
}

void OrvixStateChat::CheckJoinTimeouts()
{
    const int64_t now = PN_API_GET_TIME();
    for (auto& [address, info] : m_roomInfos) {
        // Exactly 30000 ms is still in time: a join begun at 5000 goes on waiting at 35000 and
        // ends at 35001. Setting joinStart to -1 below makes the notice appear once.
        if (info.joinStart == -1 || now - info.joinStart <= kJoinTimeoutMs)
            continue;
        info.state = ChatView;
        info.joinStart = -1;
        AddNotice(info, GetString(kJoinTimeoutText, -1));
        // For a room in the background only its record changes; sub-state and scroll position
        // belong to the room on show.
        if (&info != m_curRoomInfo)
            continue;
        // Only the waiting state is lifted, so an open question, notice or colour palette stays
        // up.
        if (m_subState == Busy)
            m_subState = ChatView;
        UpdateMobileHeight();
        m_scroll = m_scrollMax;
    }
}

} // namespace orvix
