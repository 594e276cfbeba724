// The messages screen's answers and failures.
#include "NEW_STYLE_Game/OrvixState/OrvixStateMessage.h"

#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OVQPlatform.h"
#include "NEW_STYLE_Game/OrvixBase64.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixMenuItem.h"
#include "NEW_STYLE_Game/OrvixState/OrvixRequestIds.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "NEW_STYLE_Game/ScreenFactory.h"
#include "Online/PN_API.h"
#include "Online/TavrixMessage.h"
#include "Online/TavrixUser.h"
#include "Online/TavrixUserFriend.h"
#include "System/StringManager.h"

namespace orvix {

namespace {

constexpr int kErrorTitle = 22;
constexpr int kSentTitle = 241;
constexpr int kSentText = 178;
constexpr int kBadNameCode = 67;
// The service refuses an unknown receiver with this code; it reads as a bad name.
constexpr int kNoSuchUserCode = 58;
constexpr char kReadBoxTitle[] = " ";

// An id the menu does not hold is passed over.
void SetVisible(OrvixMenu& menu, int id, bool visible)
{
    if (OrvixMenuItem* item = menu.GetItemById(id))
        item->SetVisible(visible);
}

// Searches the friend list held in m_gl_userFriend, so the result is only as fresh as the last
// friends answer. OnRead asks for that list before ShowReadingView calls this. Entries without a
// name are skipped.
bool IsFriend(const char* name)
{
    for (int i = 0; i < OrvixState::m_gl_userFriend->GetFriendsCount(); ++i) {
        const char* friendName = OrvixState::m_gl_userFriend->GetName(i);
        if (friendName && !PN_API_STRCMP(friendName, name))
            return true;
    }
    return false;
}

// Tells whether the name is the player's own. While the own name is null, no name matches.
bool IsPlayer(const char* name)
{
    const char* own = OrvixState::m_gl_user->getUserName();
    return own && !PN_API_STRCMP(own, name);
}

} // namespace

// Null means the id has no log line (REQ_READ_SENT_MESSAGE, for one), and OnRequestSuccess then
// prints nothing.
const char* OrvixStateMessage::SuccessLog(int id)
{
    switch (id) {
    case REQ_ADD_FRIEND:
        return "[OrvixStateMessage] Add Friend Successfully!\n";
    case REQ_FRIENDS:
        return "[OrvixStateMessage] Get friends list OK!\n";
    case REQ_CONFIRM_FRIEND:
        return "[OrvixStateMessage] Confirm Friend Successfully!\n";
    case REQ_MESSAGE_HEADERS:
        return "[OrvixStateMessage] Reget Message Successfully!\n";
    case REQ_READ_MESSAGE:
        return "[OrvixStateMessage] Get Message Successfully!\n";
    case REQ_SEND_MESSAGE:
        return "[OrvixStateMessage] Send Message Successfully!\n";
    case REQ_DELETE_MESSAGE:
        return "[OrvixStateMessage] Del Message Successfully!\n";
    case REQ_SENT_HEADERS:
        return "[OrvixStateMessage] Get Send Message Successfully!\n";
    case REQ_DELETE_SENT_MESSAGE:
        return "[OrvixStateMessage] Del Sent Message Successfully!\n";
    default:
        return nullptr;
    }
}

// Each answer either shows the next view by setting m_subState or starts a follow-up request and
// leaves the screen Busy. Ids not handled here go to the base class.
void OrvixStateMessage::OnRequestSuccess(int id, const char* data, int length)
{
    if (const char* log = SuccessLog(id))
        PN_DEBUG_OUT("%s", log);
    switch (id) {
    case REQ_ADD_FRIEND:
        // Set before ChangeOffset, which picks the text or the list bounds by m_subState.
        m_subState = Reading;
        ChangeOffset(0);
        break;
    case REQ_FRIENDS:
        OnFriendList();
        break;
    case REQ_CONFIRM_FRIEND:
    case REQ_DELETE_MESSAGE:
        // The list held here is out of date after either action, so the inbox is fetched again.
        // Meanwhile Busy draws the inbox from m_returnState under the loading animation.
        FetchInbox();
        m_returnState = Inbox;
        m_subState = Busy;
        break;
    case REQ_MESSAGE_HEADERS:
        OnHeaders();
        break;
    case REQ_READ_MESSAGE:
        OnRead();
        break;
    case REQ_SEND_MESSAGE:
        // With a preset receiver the notice appears at once over the writing view. Otherwise the
        // inbox is fetched first, and OnHeaders shows the notice over it when it finds
        // m_sentNotice set.
        if (m_presetReceiver) {
            ShowBox(kSentTitle, GetString(kSentText, -1), Writing);
        } else {
            FetchInbox();
            m_returnState = Writing;
            m_subState = Busy;
        }
        m_sentNotice = true;
        break;
    case REQ_SENT_HEADERS:
        OnSentHeaders();
        break;
    case REQ_READ_SENT_MESSAGE:
        OnReadSent();
        break;
    case REQ_DELETE_SENT_MESSAGE:
        FetchSentBox();
        m_returnState = SentBox;
        m_subState = Busy;
        break;
    default:
        OrvixState::OnRequestSuccess(id, data, length);
        break;
    }
}

void OrvixStateMessage::OnHeaders()
{
    // Only titles of player messages are decoded; the other types are left as they came. The
    // decoding overwrites the title, so it must run once per arrived list: a second pass would
    // treat plain text as Base64.
    for (int i = 0; i < m_gl_message->getMsgListCount(); ++i)
        if (m_gl_message->getMsgType(i) == TYPE_PLAYER)
            base64_decode_in_place(m_gl_message->getMsgTitle(i));
    changeIconBadgeNumber(GetNewMsgCount());
    m_subState = Inbox;
    EnableGo(false);
    // The flag is cleared before the request goes out, so a later refresh does not open the
    // message again. The screen goes back to Busy until OnRead gets the answer.
    if (m_readAfterRefresh) {
        m_readAfterRefresh = false;
        m_subState = Busy;
        m_gl_message->SendReadMessage(m_readAfterRefreshId);
    }
    if (m_sentNotice) {
        ShowBox(kSentTitle, GetString(kSentText, -1), Inbox);
        m_sentNotice = false;
    }
    // Inbox and Busy both take the list branch of ChangeOffset, so the list starts at the top even
    // when a message is about to be read.
    ChangeOffset(0);
    // An empty list selects -1, which matches no row in PaintRow.
    m_selected = m_gl_message->getMsgListCount() > 0 ? 0 : -1;
}

// Service and player messages open in the reading view once the friend
// list tells whether the sender is a friend; the others in the yes/no box.
void OrvixStateMessage::OnRead()
{
    const int type = ReadType();
    char* body = m_gl_message->getMsgBody();
    if (type == TYPE_SERVICE || type == TYPE_PLAYER || type == TYPE_SERVICE_2) {
        if (type == TYPE_PLAYER)
            base64_decode_in_place(body);
        // The reading view is not shown yet: OnFriendList goes on from here when the friend list
        // arrives, and m_returnState must still be Inbox for it to do so.
        m_gl_userFriend->sendGetUserFriends(0, 0);
    } else {
        m_messageBox->SetTitle(kReadBoxTitle);
        m_messageBox->SetText(body ? body : "");
        m_messageBox->SetButtonType(COrvixMessageBox::TYPE_CONFIRM);
        // Makes Paint draw the yes/no menu over the box; the box alone has no such items.
        m_confirmShown = true;
        m_returnState = Inbox;
        m_subState = MessageBox;
    }
    // Runs after the decoding, since a link can only be found in the plain text. The link gets its
    // place on the screen later, when ShowReadingView calls ChangeOffset.
    m_link.Find(body);
}

// Two actions share the friends request and are told apart by m_returnState: Writing means the
// receiver is to be picked from the list, Inbox that a message just read is waiting to be shown.
void OrvixStateMessage::OnFriendList()
{
    if (m_returnState == Writing) {
        m_subState = Writing;
        ChangeOffset(0);
        ScreenArgs args;
        // The picker gets the address of m_receiver itself, not a copy, so this screen must
        // outlive it on the stack. When no picker can be created, the writing view simply stays.
        args.pickBuffer = m_receiver;
        if (OrvixState* picker = ScreenFactory::Create(ScreenKind::Friends, m_handler, args))
            m_handler->PushOrvixState(picker);
    } else if (m_returnState == Inbox) {
        ShowReadingView();
    }
}

// Sets the menu for the message's type and sender. A TYPE_SERVICE message hides both items, a
// TYPE_PLAYER message from a friend shows only the reply, and one from a stranger shows both.
void OrvixStateMessage::ShowReadingView()
{
    const int type = ReadType();
    const char* sender = ReadSender();
    const bool fromService = type == TYPE_SERVICE || type == TYPE_SERVICE_2;
    SetVisible(*m_readMenu, ITEM_REPLY, !fromService);
    SetVisible(*m_readMenu, ITEM_ADD_FRIEND, !fromService && !IsFriend(sender) && !IsPlayer(sender));
    // Must come before ChangeOffset: only in Reading does it also place the link found by OnRead.
    m_subState = Reading;
    ChangeOffset(0);
}

void OrvixStateMessage::OnSentHeaders()
{
    ChangeOffset(0);
    m_readingSent = false;
    // Unlike in the inbox, titles are decoded whatever their type.
    for (int i = 0; i < m_gl_message->getMsgListCount(); ++i)
        base64_decode_in_place(m_gl_message->getMsgTitle(i));
    m_subState = SentBox;
    m_selected = m_gl_message->getMsgListCount() > 0 ? 0 : -1;
}

void OrvixStateMessage::OnReadSent()
{
    m_subState = Reading;
    // ShowReadingView may have left these items visible for an inbox message, and the same menu
    // serves both, so they are hidden here each time.
    SetVisible(*m_readMenu, ITEM_REPLY, false);
    SetVisible(*m_readMenu, ITEM_ADD_FRIEND, false);
    char* body = m_gl_message->getMsgBody();
    // Decode, find the link, then place it through ChangeOffset: each step needs the result of the
    // one before.
    base64_decode_in_place(body);
    m_link.Find(body);
    ChangeOffset(0);
}

// Null also steers OnRequestFailure: an id without a line here is handed on to the base class.
const char* OrvixStateMessage::FailureLog(int id)
{
    switch (id) {
    case REQ_ADD_FRIEND:
        return "[OrvixStateMessage] Add Friend Failed!\n";
    case REQ_FRIENDS:
        return "[OrvixStateMessage] Get friends list Failed!\n";
    case REQ_CONFIRM_FRIEND:
        return "[OrvixStateMessage] Confirm Friend Failed!\n";
    case REQ_MESSAGE_HEADERS:
        return "[OrvixStateMessage] Reget Message Failed!\n";
    case REQ_READ_MESSAGE:
        return "[OrvixStateMessage] Get Message Failed!\n";
    case REQ_SEND_MESSAGE:
        return "[OrvixStateMessage] Send Message Failed!\n";
    case REQ_DELETE_MESSAGE:
        return "[OrvixStateMessage] Del Message Failed!\n";
    default:
        return nullptr;
    }
}

void OrvixStateMessage::OnRequestFailure(int id, int code)
{
    // A failed keep-alive is left to the base class and opens no box here.
    if (id == kKeepAliveRequest) {
        OrvixState::OnRequestFailure(id, code);
        return;
    }
    // A failure outside a request (the network) returns to the view shown.
    if (m_subState != Busy && m_subState != MessageBox)
        m_returnState = m_subState;
    // Only a failed send is reworded: code 58 then reads as 67, while 58 from another request
    // keeps its own text.
    const bool noSuchReceiver = id == REQ_SEND_MESSAGE && code == kNoSuchUserCode;
    // m_returnState has to name a real view by now, because PaintView draws nothing for Busy or
    // MessageBox.
    ShowBox(kErrorTitle, GetErrorString(noSuchReceiver ? kBadNameCode : code), m_returnState);
    // The error replaces any question the box was asking.
    m_confirmShown = false;
    m_deletePending = false;
    const char* log = FailureLog(id);
    if (log)
        PN_DEBUG_OUT("%s", log);
    // REQ_FRIENDS has a log line and still goes to the base class, as do ids without one, such as
    // REQ_SENT_HEADERS.
    if (!log || id == REQ_FRIENDS)
        OrvixState::OnRequestFailure(id, code);
}

} // namespace orvix
