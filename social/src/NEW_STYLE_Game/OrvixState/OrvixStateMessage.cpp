// The messages screen's construction, actions and touches.
#include "NEW_STYLE_Game/OrvixState/OrvixStateMessage.h"

#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OVQPlatform.h"
#include "NEW_STYLE_Game/OrvixBase64.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixMenuItem.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateEdit.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "Online/TavrixMessage.h"
#include "Online/TavrixUserFriend.h"
#include "System/OrvixEvent.h"
#include "System/StringManager.h"

#include <cstdio>
#include <cstring>

namespace orvix {

namespace {

// Runs the messages screen as a small state machine: m_subState picks the page, its button menu
// and its touch handler. Button actions mostly send a request and switch to Busy, which swallows
// touches, while m_returnState remembers the page to go back to. Touches go to the drag handling
// first, then to the page's menu, then to the base class. The message box serves plain notices,
// the delete question and friend requests, told apart by m_confirmShown and m_deletePending. A
// screen opened with a preset receiver starts in writing and closes instead of returning to the
// inbox.
constexpr int kGoTitle = 42;
constexpr int kErrorTitle = 22;
constexpr int kDeleteTitle = 38;
constexpr int kDeleteText = 177;
constexpr int kNoReceiverText = 179;
constexpr int kEmptyBodyText = 188;
constexpr int kBadNameCode = 67;
constexpr int kAddFriendText = 151;
constexpr int kReceiverEntryTitle = 150;
constexpr int kBodyEntryTitle = 26;
constexpr int kButtonFont = 3;
constexpr int kAnchorBottomCentre = 33;
constexpr int kAnchorTopCentre = 17;

// The thumb's touch zone lies this far above its picture's place.
constexpr int kThumbTop = 103;
// The thumb held at this y shows the top of the text.
constexpr int kThumbTrackTop = 120;
constexpr int kThumbX = 365;
constexpr int kThumbSize = 30;
// The rows take taps from x 34 to 447. A drag may start at any x within the list's height, so
// ReleaseOnList tests this rectangle itself.
constexpr _TouchRect kListRowsRect{ 34, OrvixStateMessage::kListTop, 413, OrvixStateMessage::kListHeight };
constexpr _TouchRect kBodyEntryRect{ 80, 100, 320, 160 };
constexpr _TouchRect kReceiverEntryRect{ 107, 65, 270, 25 };

// The values index the menus array in BuildMenus, so both must keep the same order.
enum MenuOf
{
    INBOX,
    SENT,
    READ,
    WRITE
};

// A button: its picture and pressed picture are frames of sprite 0 drawn
// with the offset; a title, when it has one, in font 3.
struct Button
{
    MenuOf menu;
    int id;
    int title; // -1: none
    _TouchRect rect;
    int frame, pressedFrame;
    // Shifts the picture without moving the touch rectangle. Frames 77 and 78 serve the delete
    // button of the READ menu unshifted and that of the SENT menu 230 pixels lower.
    int dx, dy;
};
// clang-format off
constexpr Button kButtons[] = {
    { INBOX, OrvixStateMessage::ITEM_WRITE,       225, { 255, 250, 60, 60 }, 156, 157, 0, 0 },
    { INBOX, OrvixStateMessage::ITEM_DELETE,      227, { 332, 250, 60, 60 }, 158, 159, 0, 0 },
    { INBOX, OrvixStateMessage::ITEM_SENT_BOX,    233, { 408, 250, 60, 60 }, 160, 161, 0, 0 },
    { INBOX, OrvixStateMessage::ITEM_REFRESH,      -1, { 408, 15, 60, 35 },  162, 163, 0, -5 },
    { SENT,  OrvixStateMessage::ITEM_DELETE,       -1, { 408, 250, 60, 60 }, 77,  78,  0, 230 },
    { READ,  OrvixStateMessage::ITEM_REPLY,        -1, { 408, 250, 60, 60 }, 86,  87,  0, 0 },
    { READ,  OrvixStateMessage::ITEM_READ_DELETE,  -1, { 408, 35, 45, 60 },  77,  78,  0, 0 },
    { READ,  OrvixStateMessage::ITEM_ADD_FRIEND,   -1, { 408, 180, 60, 60 }, 88,  89,  0, 0 },
    { WRITE, OrvixStateMessage::ITEM_PICK_FRIEND,  -1, { 408, 35, 60, 60 },  128, 129, 0, 0 },
};
// clang-format on

// Where a press starts dragging a text view.
bool InTextArea(int x, int y)
{
    return x >= MessageLink::kLeft && x <= MessageLink::kRight && y >= OrvixStateMessage::kTextTop && y < 280;
}

// Cuts text that is too long and still ends it with a terminator; null becomes an empty string.
// The "%s" keeps percent signs in user text from being read as formats.
void Copy(char* out, size_t size, const char* text)
{
    std::snprintf(out, size, "%s", text ? text : "");
}

} // namespace

// A preset receiver opens the writing page with Go enabled; without one the inbox is shown.
OrvixStateMessage::OrvixStateMessage(OrvixStateHandler* handler, const char* receiver)
    : OrvixState(handler, true), m_presetReceiver(receiver != nullptr)
{
    if (!m_messageBox)
        m_messageBox = new COrvixMessageBox(nullptr, nullptr);
    if (m_presetReceiver)
        Copy(m_receiver, sizeof m_receiver, receiver);
    EnableGo(m_presetReceiver);
    m_subState = m_presetReceiver ? Writing : Inbox;
    m_returnState = m_subState;
    // Row 0 starts out selected when there are messages, so while that holds one tap opens it. An
    // empty list gives -1, which AskDelete rejects.
    m_selected = m_gl_message->getMsgListCount() > 0 ? 0 : -1;
    if (OrvixMenuItem* go = m_menu->GetItemById(ITEM_GO))
        go->SetTitle(GetString(kGoTitle, -1));
    BuildMenus();
}

OrvixStateMessage::~OrvixStateMessage() = default;

// Fills the four menus from kButtons and makes the confirm menu apart from them. Each item is
// looked up again by its id right after it is added, to set its pictures and title place.
void OrvixStateMessage::BuildMenus()
{
    std::unique_ptr<OrvixMenu>* menus[] = { &m_inboxMenu, &m_sentMenu, &m_readMenu, &m_writeMenu };
    for (std::unique_ptr<OrvixMenu>* menu : menus)
        *menu = std::make_unique<OrvixMenu>(0, 0);
    for (const Button& button : kButtons) {
        OrvixMenu& menu = **menus[button.menu];
        menu.AddMenuItem(this, button.id, button.title < 0 ? nullptr : GetString(button.title, -1), button.rect);
        OrvixMenuItem* item = menu.GetItemById(button.id);
        item->SetPic(0, button.frame, button.dx, button.dy);
        item->SetSelPic(0, button.pressedFrame, button.dx, button.dy);
        item->SetFont(kButtonFont, 0);
        if (button.id == ITEM_REFRESH)
            item->SetTitlePos(30, 35, kAnchorTopCentre, 0);
        else
            item->SetTitlePos(button.rect.width / 2, -3, kAnchorBottomCentre, 0);
    }
    m_confirmMenu.reset(COrvixMessageBox::GenerateConfirmMenu(this));
}

// Counts the messages in the loaded list whose read state is 0; states 0, 1, 0 give 2.
int OrvixStateMessage::GetNewMsgCount()
{
    int count = 0;
    for (int i = 0; i < m_gl_message->getMsgListCount(); ++i)
        count += m_gl_message->getMsgReadState(i) == 0;
    return count;
}

// The position of the message being read, kept by the message service. It is separate from
// m_selected, the row marked in the list.
int OrvixStateMessage::ReadPosition()
{
    return m_gl_message->getCurrentMsgPosition();
}

int OrvixStateMessage::ReadType()
{
    return m_gl_message->getMsgType(ReadPosition());
}

const char* OrvixStateMessage::ReadSender()
{
    // A missing sender becomes an empty string, so callers can copy or send the result without a
    // null test.
    const char* sender = m_gl_message->getMsgSender(ReadPosition());
    return sender ? sender : "";
}

// Actions.

void OrvixStateMessage::OnMenuItemClicked(int id)
{
    switch (id) {
    case ITEM_BACK:
        // Away from the inbox Back is handled here, and the return keeps the base class from
        // acting on the same button. In the inbox it falls through to the base class.
        if (m_subState != Inbox) {
            Back();
            return;
        }
        break;
    case ITEM_GO:
        // Go acts in the writing page alone, though the click is still passed to the base class
        // afterwards.
        if (m_subState == Writing)
            Send();
        break;
    case ITEM_WRITE:
        StartWriting("");
        break;
    case ITEM_REPLY:
        StartWriting(ReadSender());
        break;
    case ITEM_DELETE:
    case ITEM_READ_DELETE:
        AskDelete();
        break;
    case ITEM_REFRESH:
        FetchInbox();
        Wait();
        break;
    case ITEM_SENT_BOX:
        FetchSentBox();
        m_subState = Busy;
        m_returnState = Inbox;
        break;
    case ITEM_ADD_FRIEND:
        m_gl_userFriend->sendAddUserFriend(ReadSender(), GetString(kAddFriendText, -1));
        m_returnState = Reading;
        m_subState = Busy;
        break;
    case ITEM_PICK_FRIEND:
        m_gl_userFriend->sendGetUserFriends(0, 0);
        m_returnState = Writing;
        m_subState = Busy;
        break;
    case ITEM_YES:
    case ITEM_NO:
        Confirm(id == ITEM_YES);
        break;
    default:
        break;
    }
    OrvixState::OnMenuItemClicked(id);
}

// A sent message being read goes back to the sent box, which is tested first. Otherwise a preset
// receiver closes the screen, and the remaining cases fetch the inbox anew with Go disabled.
void OrvixStateMessage::Back()
{
    if (m_subState == Reading && m_readingSent) {
        FetchSentBox();
        Wait();
    } else if (m_presetReceiver) {
        m_handler->PopOrvixState(true);
    } else {
        FetchInbox();
        EnableGo(false);
        Wait();
    }
}

void OrvixStateMessage::Wait()
{
    // The page must be saved before Busy replaces it. A second call while already waiting would
    // save Busy itself as the page to return to.
    m_returnState = m_subState;
    m_subState = Busy;
}

void OrvixStateMessage::FetchInbox()
{
    m_gl_message->SendGetMessageHeader(TYPES_ALL, 0, 0, 0);
}

void OrvixStateMessage::FetchSentBox()
{
    m_gl_message->SendGetMySentMessageHeader(TYPE_PLAYER, 0, 0);
}

// Starts a fresh message: the receiver is copied into the screen's own buffer, the old title and
// body are emptied, and the scroll offset left by the previous page is reset.
void OrvixStateMessage::StartWriting(const char* receiver)
{
    Copy(m_receiver, sizeof m_receiver, receiver);
    m_title[0] = '\0';
    m_body[0] = '\0';
    EnableGo(true);
    m_subState = Writing;
    ChangeOffset(0);
}

void OrvixStateMessage::AskDelete()
{
    // With an empty list or no selected row there is nothing to ask about, and the page stays as
    // it is.
    if (m_gl_message->getMsgListCount() <= 0 || m_selected < 0)
        return;
    m_messageBox->SetTitle(GetString(kDeleteTitle, -1));
    m_messageBox->SetText(GetString(kDeleteText, -1));
    m_messageBox->SetButtonType(COrvixMessageBox::TYPE_CONFIRM);
    m_confirmShown = true;
    // Tells Confirm that the coming Yes or No belongs to a deletion and not to a friend request.
    m_deletePending = true;
    m_returnState = m_subState;
    m_subState = MessageBox;
}

// A No to a deletion just returns to the page. For a friend request both answers are sent, as 1 or
// 0, and both wait in Busy. The deletion is tested first, since the open message may itself be a
// friend request.
void OrvixStateMessage::Confirm(bool yes)
{
    m_confirmShown = false;
    if (m_deletePending) {
        m_deletePending = false;
        if (yes) {
            DeleteSelected();
            m_subState = Busy;
        } else {
            m_subState = m_returnState;
        }
    } else if (ReadType() == TYPE_FRIEND_REQUEST) {
        m_gl_userFriend->sendConfirmUserFriend(ReadSender(), yes ? 1 : 0);
        m_subState = Busy;
    } else {
        m_subState = m_returnState;
    }
}

void OrvixStateMessage::DeleteSelected()
{
    const int id = m_gl_message->getMsgID(m_selected);
    // m_returnState still holds the page AskDelete was called from, so it must not change before
    // this point. From the reading page it is Reading, and m_readingSent picks the request
    // instead.
    if (m_returnState == SentBox || m_readingSent)
        m_gl_message->SendDeleteMySentMessage(id);
    else
        m_gl_message->SendDeleteMessage(id);
}

// Shows a plain notice: m_confirmShown is left alone, and when it is false the next press closes
// the box and goes to returnState.
void OrvixStateMessage::ShowBox(int title, const char* text, int returnState)
{
    m_messageBox->SetTitle(GetString(title, -1));
    m_messageBox->SetText(text ? text : "");
    m_returnState = returnState;
    m_subState = MessageBox;
}

// The title is the body's first line, at most kTitleSize - 1 bytes; both
// travel in Base64.
void OrvixStateMessage::Send()
{
    // The checks run from receiver to body and stop at the first failure, which returns to the
    // writing page with the text kept.
    if (!m_receiver[0]) {
        ShowBox(kErrorTitle, GetString(kNoReceiverText, -1), Writing);
        return;
    }
    if (!CheckInput(m_receiver)) {
        ShowBox(kErrorTitle, GetErrorString(kBadNameCode), Writing);
        return;
    }
    if (!m_body[0]) {
        ShowBox(kErrorTitle, GetString(kEmptyBodyText, -1), Writing);
        return;
    }
    std::memset(m_title, 0, sizeof m_title);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-truncation"
    // The title is the body's start, cut on purpose; the memset above
    // keeps its terminator.
    std::strncpy(m_title, m_body, sizeof m_title - 1);
#pragma GCC diagnostic pop
    // The title ends at the first line break while the body is sent whole: "Hi\nSee you" gets the
    // title "Hi". A body that starts with a line break gets an empty title.
    if (char* lineBreak = std::strchr(m_title, '\n'))
        *lineBreak = '\0';
    m_returnState = Writing;
    m_subState = Busy;
    char* title = nullptr;
    char* body = nullptr;
    int titleLength = 0;
    int bodyLength = 0;
    base64_encode(m_title, int(std::strlen(m_title)), title, titleLength);
    base64_encode(m_body, int(std::strlen(m_body)), body, bodyLength);
    m_gl_message->SendOnlineMessage(m_receiver, TYPE_PLAYER, title, body, bodyLength);
    // The encoded buffers belong to this method and are freed once the send call has returned.
    // Starting them at null keeps delete[] harmless if nothing was allocated.
    delete[] title;
    delete[] body;
}

void OrvixStateMessage::OpenSelected()
{
    // The id is taken before any fetch, because a refreshed list may hold the message in another
    // row. m_selected must be a valid row here, which ReleaseOnList checks.
    const int id = m_gl_message->getMsgID(m_selected);
    if (m_subState == SentBox) {
        m_gl_message->SendReadMySentMessage(id);
        m_returnState = SentBox;
        m_readingSent = true;
        m_subState = Busy;
        return;
    }
    const int type = m_gl_message->getMsgType(m_selected);
    if (type == TYPE_FRIEND_REQUEST || type == TYPE_NOTICE || type == TYPE_NOTICE_2) {
        // The read request follows the header answer.
        FetchInbox();
        // Friend requests and notices are read in two steps: the header request goes out now, and
        // the id is kept for the read request.
        m_readAfterRefresh = true;
        m_readAfterRefreshId = id;
    } else {
        m_gl_message->SendReadMessage(id);
    }
    m_returnState = Inbox;
    m_subState = Busy;
    m_readingSent = false;
}

// Touches.

bool OrvixStateMessage::HandleEvent(const _event& event)
{
    switch (m_subState) {
    case Inbox:
    case SentBox:
        return HandleEventList(event);
    case Reading:
        return HandleEventReading(event);
    case Writing:
        return HandleEventWriting(event);
    case MessageBox:
        return HandleEventMessageBox(event);
    default:
        // While Busy, touches are reported as handled, so no button can start a second request.
        return true;
    }
}

const OrvixMenu* OrvixStateMessage::GetShownPageMenu() const
{
    switch (m_subState) {
    case Inbox:
        return m_inboxMenu.get();
    case SentBox:
        return m_sentMenu.get();
    case Reading:
        return m_readMenu.get();
    case Writing:
        return m_writeMenu.get();
    case MessageBox:
        // A plain notice has no buttons, so the confirm menu counts as shown only while a question
        // is open.
        return m_confirmShown ? m_confirmMenu.get() : nullptr;
    default:
        return nullptr;
    }
}

// A press that starts here begins a drag; held and release events go on
// with it.
OrvixStateMessage::DragTouch OrvixStateMessage::HandleDrag(const _event& event, bool startsHere)
{
    switch (event.type) {
    case _event::TOUCH_BEGAN:
        if (!startsHere)
            return NoDrag;
        m_scroll.Press(event.y);
        return DragStarted;
    case _event::TOUCH_HELD:
        if (!m_scroll.Dragging())
            return NoDrag;
        ChangeOffset(m_scroll.Drag(event.y));
        return DragHeld;
    case _event::TOUCH_ENDED:
        if (!m_scroll.Dragging())
            return NoDrag;
        // Release tells a real drag from a press that stayed a tap, and the pages act on Tapped to
        // select a row or open an entry.
        return m_scroll.Release() ? DragEnded : Tapped;
    default:
        return NoDrag;
    }
}

bool OrvixStateMessage::HandleEventList(const _event& event)
{
    switch (HandleDrag(event, event.y >= kListTop && event.y <= kListTop + kListHeight)) {
    case NoDrag:
        break;
    case Tapped:
        ReleaseOnList(event.x, event.y);
        return true;
    default:
        return true;
    }
    OrvixMenu& menu = m_subState == Inbox ? *m_inboxMenu : *m_sentMenu;
    return menu.HandleEvent(event) || OrvixState::HandleEvent(event);
}

// The first tap on a row selects it, the second opens it.
void OrvixStateMessage::ReleaseOnList(int x, int y)
{
    if (!kListRowsRect.Contain(x, y))
        return;
    // The scroll offset is added to turn the screen position into a list position. Scrolled down
    // by exactly kRowHeight, a tap at kListTop hits row 1. Taps below the last message are dropped
    // by the next test.
    const int row = (y + m_scroll.Offset() - kListTop) / kRowHeight;
    if (row < 0 || row >= m_gl_message->getMsgListCount())
        return;
    if (row != m_selected)
        m_selected = row;
    else
        OpenSelected();
    m_scroll.Stop();
}

// The thumb first; whether a press landed on the link is decided at each
// press, and a release on the link opens it.
bool OrvixStateMessage::HandleEventReading(const _event& event)
{
    const _TouchRect thumb{ kThumbX, int16_t(m_barPos + kThumbTop), kThumbSize, kThumbSize };
    if (event.type == _event::TOUCH_BEGAN && thumb.Contain(event.x, event.y)) {
        m_thumbGrabbed = true;
        return true;
    }
    // Once grabbed, the thumb takes all events until the release, even with the finger outside its
    // rectangle, so neither the text drag nor the buttons react.
    if (m_thumbGrabbed) {
        if (event.type == _event::TOUCH_HELD) {
            const int max = MessageScroll::TextMax(m_lineCount, kVisibleLines, TextLineHeight(), TextLineSpacing());
            // Maps the finger to a text offset: y 120 gives 0, and kBarRange further down gives
            // max. Multiplying before dividing keeps the integer result from collapsing to 0.
            ChangeOffset((event.y - kThumbTrackTop) * max / kBarRange);
        } else if (event.type == _event::TOUCH_ENDED) {
            m_thumbGrabbed = false;
        }
        return true;
    }
    switch (HandleDrag(event, InTextArea(event.x, event.y))) {
    case NoDrag:
        return m_readMenu->HandleEvent(event) || OrvixState::HandleEvent(event);
    case DragStarted:
        m_linkPressed = IsTouchInLinkArea(event.x, event.y);
        return true;
    case DragEnded:
    case Tapped:
        if (m_linkPressed && IsTouchInLinkArea(event.x, event.y))
            OVQGoToLink(m_link.Text());
        return true;
    default:
        return true;
    }
}

bool OrvixStateMessage::HandleEventWriting(const _event& event)
{
    switch (HandleDrag(event, InTextArea(event.x, event.y))) {
    case NoDrag:
        break;
    case Tapped:
        if (kBodyEntryRect.Contain(event.x, event.y))
            PushEntry(kBodyEntryTitle, m_body, kBodySize - 1, true);
        return true;
    default:
        return true;
    }
    if (event.type == _event::TOUCH_ENDED && kReceiverEntryRect.Contain(event.x, event.y)) {
        PushEntry(kReceiverEntryTitle, m_receiver, kReceiverSize - 1, false);
        return true;
    }
    // The base class gets the event even when the menu took it, unlike on the list and reading
    // pages, where a handled event stops at the menu.
    const bool taken = m_writeMenu->HandleEvent(event);
    return OrvixState::HandleEvent(event) || taken;
}

void OrvixStateMessage::PushEntry(int title, char* buffer, int maxLength, bool isView)
{
    m_handler->PushOrvixState(
        new OrvixStateEdit(m_handler, GetString(title, -1), buffer, false, unsigned(maxLength), isView));
}

bool OrvixStateMessage::HandleEventMessageBox(const _event& event)
{
    if (m_confirmShown && m_confirmMenu->HandleEvent(event))
        return true;
    // With Yes and No already tried, a press closes the box, while held and release events go to
    // the base class.
    if (event.type != _event::TOUCH_BEGAN)
        return OrvixState::HandleEvent(event);
    // Marks the press as used before the page under the box takes over.
    SpendTouch();
    m_subState = m_returnState;
    if (m_presetReceiver && m_sentNotice) {
        // The notice of a message sent from the friends screen closes this screen.
        m_sentNotice = false;
        m_handler->PopOrvixState(true);
    }
    // A question closed by a press outside its buttons, with the inbox underneath, reloads the
    // inbox. m_confirmShown is read here, so it is cleared only afterwards.
    if (m_subState == Inbox && m_confirmShown) {
        FetchInbox();
        m_returnState = Inbox;
        m_subState = Busy;
    }
    m_confirmShown = false;
    return true;
}

} // namespace orvix
