// The friends screen's construction, actions, touches and frame.
#include "NEW_STYLE_Game/OrvixState/OrvixStateFriends.h"

#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixMenuItem.h"
#include "NEW_STYLE_Game/OrvixState/LoginServiceText.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateEdit.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "NEW_STYLE_Game/ScreenFactory.h"
#include "Online/PN_API.h"
#include "Online/TavrixUser.h"
#include "Online/TavrixUserFriend.h"
#include "System/CGLImage.h"
#include "System/OrvixEvent.h"
#include "System/StringManager.h"

#include <cstdio>

namespace orvix {

namespace {

constexpr int kBackFrame = 8;
constexpr int kAddFrame = 128;
constexpr int kDeleteFrame = 77;
constexpr int kDeleteTitle = 219;
constexpr int kAddTitle = 168;
constexpr int kAddMessage = 151;
constexpr int kErrorTitle = 22;
constexpr int kOwnNameText = 175;
constexpr int kConfirmTitle = 38;
constexpr int kDeleteText = 37;
constexpr int kBadNameCode = 67;
constexpr int kButtonFont = 3;
constexpr int kModeFont = 5;
constexpr int kAnchorTopCentre = 17;

// The panels a press outside of closes, and the rating buttons.
constexpr _TouchRect kEvaluatePanel{ 99, 75, 280, 163 };
constexpr _TouchRect kGoodButton{ 152, 136, 58, 58 };
constexpr _TouchRect kBadButton{ 268, 136, 58, 58 };
constexpr _TouchRect kGameSetPanel{ 69, 59, 344, 194 };
constexpr int kGoodRating = 5;
constexpr int kBadRating = 1;

// The detail page's language-row buttons: frame 37 + slot + 8 x row, the
// pressed look 4 frames on.
struct DetailButton
{
    int id;
    _TouchRect rect;
    int frame;
};
constexpr DetailButton kDetailButtons[] = {
    { OrvixStateFriends::ITEM_INVITE_PLAY, { 105, 175, 165, 64 }, 37 },
    { OrvixStateFriends::ITEM_CHAT, { 277, 175, 165, 64 }, 38 },
    { OrvixStateFriends::ITEM_COMPARE, { 277, 242, 165, 64 }, 40 },
    { OrvixStateFriends::ITEM_WRITE, { 105, 242, 165, 64 }, 39 },
};
constexpr int kPressedLook = 4;
constexpr int kFramesPerLanguage = 8;
// Without invitations to play the chat button sits centred.
constexpr _TouchRect kLoneChatRect{ 191, 175, 165, 64 };
// 191 - 277 = -86: the picture moves left by as much as the touch rectangle does, so the two stay
// together.
constexpr int kLoneChatShift = -86;

struct ModeButton
{
    int id;
    int title;
    _TouchRect rect;
    int frame;
};
constexpr ModeButton kModeButtons[] = {
    { OrvixStateFriends::ITEM_MODE_1, 194, { 78, 187, 158, 37 }, 273 },
    { OrvixStateFriends::ITEM_MODE_3, 195, { 244, 187, 158, 37 }, 275 },
};

void AddPictured(OrvixMenu& menu, TavrixObserver* observer, int id, const _TouchRect& rect, int frame, int pressedFrame,
                 int dx, int dy)
{
    menu.AddMenuItem(observer, id, nullptr, rect);
    OrvixMenuItem* item = menu.GetItemById(id);
    item->SetPic(0, frame, dx, dy);
    item->SetSelPic(0, pressedFrame, dx, dy);
}

bool IsPress(const _event& event)
{
    return event.type == _event::TOUCH_BEGAN;
}

} // namespace

// m_gl_user must exist, as the comparison is built from a dereference of it. The friend component
// may be null: the count is then 0 and the avatar loops, which read that component, do not run.
OrvixStateFriends::OrvixStateFriends(OrvixStateHandler* handler, char* pickBuffer)
    : OrvixState(handler, true), m_lists{ { 4, 50, 58, 434, false },
                                          { 4, 30, 164, 438, true },
                                          { 3, 48, 138, 438, true } },
      m_pickBuffer(pickBuffer), m_comparison(*m_gl_user)
{
    EnableGo(false);
    if (OrvixMenuItem* back = m_menu ? m_menu->GetItemById(ITEM_BACK) : nullptr) {
        back->SetTitle("");
        back->SetPic(0, kBackFrame, 0, 2);
        back->SetSelPic(0, kBackFrame + 1, 0, 2);
    }
    BuildMenus();
    if (!m_messageBox)
        m_messageBox = new COrvixMessageBox(nullptr, nullptr);
    ChangeFriendCount(m_gl_userFriend ? m_gl_userFriend->GetFriendsCount() : 0);
}

// Defined here, where OrvixMenu and CGLImage are complete types, as the unique_ptr members need in
// order to delete them.
OrvixStateFriends::~OrvixStateFriends() = default;

void OrvixStateFriends::BuildMenus()
{
    m_addMenu = std::make_unique<OrvixMenu>(0, 0);
    AddPictured(*m_addMenu, this, ITEM_ADD, { 406, 0, 62, 65 }, kAddFrame, kAddFrame + 1, 0, -33);
    // A handler that is not a COrvix counts as allowing invitations to play, so the button shows.
    const auto* overlay = dynamic_cast<const COrvix*>(m_handler);
    BuildDetailMenu(!overlay || overlay->GetInviteToPlay());
    m_confirmMenu.reset(COrvixMessageBox::GenerateConfirmMenu(this));
    m_playModeMenu = std::make_unique<OrvixMenu>(0, 0);
    for (const ModeButton& button : kModeButtons) {
        AddPictured(*m_playModeMenu, this, button.id, button.rect, button.frame, button.frame + 1, 0, 0);
        OrvixMenuItem* item = m_playModeMenu->GetItemById(button.id);
        item->SetTitle(GetString(button.title, -1));
        item->SetFont(kModeFont, -1);
    }
}

void OrvixStateFriends::BuildDetailMenu(bool inviteToPlay)
{
    m_detailMenu = std::make_unique<OrvixMenu>(0, 0);
    AddPictured(*m_detailMenu, this, ITEM_DELETE, { 400, 20, 69, 71 }, kDeleteFrame, kDeleteFrame + 1, 0, 0);
    OrvixMenuItem* remove = m_detailMenu->GetItemById(ITEM_DELETE);
    remove->SetTitle(GetString(kDeleteTitle, -1));
    remove->SetFont(kButtonFont, -1);
    remove->SetTitlePos(34, 71, kAnchorTopCentre, 0);
    const int slot = GetLanguageSlot();
    // A language slot outside 0 to 5 uses the table's first entry.
    const int row = UNO_LANG_MAP[slot >= 0 && slot < 6 ? slot : 0];
    for (const DetailButton& button : kDetailButtons) {
        // On row 2 the compare button takes frame 40 + 8 x 2 = 56 and, when pressed, 60.
        const int frame = button.frame + kFramesPerLanguage * row;
        const bool lone = !inviteToPlay && button.id == ITEM_CHAT;
        AddPictured(*m_detailMenu, this, button.id, lone ? kLoneChatRect : button.rect, frame, frame + kPressedLook,
                    lone ? kLoneChatShift : 0, 0);
    }
    m_detailMenu->GetItemById(ITEM_INVITE_PLAY)->SetVisible(inviteToPlay);
}

const char* OrvixStateFriends::FriendName(int i)
{
    const char* name = m_gl_userFriend ? m_gl_userFriend->GetName(i) : nullptr;
    return name ? name : "";
}

CGLImage* OrvixStateFriends::GetAvatar(int i) const
{
    return i >= 0 && i < int(m_avatars.size()) ? m_avatars[size_t(i)].get() : nullptr;
}

// Handles the buttons of this screen's menus and leaves other ids to the base class. An action
// that waits for the service sets m_subState to Busy, with the page to go back to in
// m_returnState; the answer or failure then picks the next page.
void OrvixStateFriends::OnMenuItemClicked(int id)
{
    switch (id) {
    case ITEM_BACK:
        Back();
        break;
    case ITEM_ADD:
        // The add menu also gets touches on the comparison pages, where a press on it must do
        // nothing.
        if (m_subState != List)
            break;
        // An empty buffer tells CheckAddName that nothing was typed, so backing out of the entry
        // adds nobody. The limit of 15 bytes leaves room for the closing zero.
        m_addName[0] = '\0';
        m_handler->PushOrvixState(
            new OrvixStateEdit(m_handler, GetString(kAddTitle, -1), m_addName, false, kNameSize - 1, false));
        break;
    case ITEM_DELETE:
        m_messageBox->SetTitle(GetString(kConfirmTitle, -1));
        m_messageBox->SetText(GetString(kDeleteText, -1));
        m_messageBox->SetButtonType(COrvixMessageBox::TYPE_CONFIRM);
        m_returnState = m_subState;
        m_subState = Delete;
        break;
    case ITEM_YES:
        // m_returnState still holds the page that ITEM_DELETE stored, so a failed deletion leads
        // back there once its box is closed.
        m_subState = Busy;
        m_gl_userFriend->sendDelUserFriend(FriendName(m_shownFriend));
        break;
    case ITEM_NO:
        m_subState = Detail;
        break;
    case ITEM_INVITE_PLAY:
        // The name is kept because the list is fetched again before the invitation, and the
        // friend's index may differ in the new one.
        m_targetName = FriendName(m_shownFriend);
        m_subState = GameSet;
        break;
    case ITEM_MODE_1:
    case ITEM_MODE_3:
        m_playMode = id == ITEM_MODE_1 ? 1 : 3;
        // A failure should lead back to Detail and not to the mode panel. The flag makes
        // OnFriendList go on to InviteToPlay once the fresh list has arrived.
        m_returnState = Detail;
        m_subState = Busy;
        m_inviteAfterReget = true;
        AskFriendList();
        break;
    case ITEM_CHAT:
        m_returnState = m_subState;
        m_subState = Busy;
        m_chatAfterReget = true;
        m_targetName = FriendName(m_shownFriend);
        AskFriendList();
        break;
    case ITEM_WRITE: {
        ScreenArgs args;
        args.receiver = FriendName(m_shownFriend);
        if (OrvixState* screen = ScreenFactory::Create(ScreenKind::Messages, m_handler, args))
            m_handler->PushOrvixState(screen);
        break;
    }
    case ITEM_COMPARE:
        m_returnState = m_subState;
        m_subState = Busy;
        m_comparison.Start(FriendName(m_shownFriend));
        break;
    default:
        OrvixState::OnMenuItemClicked(id);
        break;
    }
}

// Steps one page back: CompareDetail to Compare, Compare to Detail, Detail to List. A comparison
// list is put back to offset 0 as it is left, so it does not reopen part-way down. From List, and
// in the remaining states, the base class takes the button.
void OrvixStateFriends::Back()
{
    switch (m_subState) {
    case Detail:
        m_subState = List;
        break;
    case Compare:
        m_lists[CommonGameList].ChangeOffset(0);
        m_subState = Detail;
        break;
    case CompareDetail:
        m_lists[GameTrophyList].ChangeOffset(0);
        m_subState = Compare;
        break;
    default:
        OrvixState::OnMenuItemClicked(ITEM_BACK);
        break;
    }
}

void OrvixStateFriends::AskFriendList()
{
    // The list is always asked for whole.
    m_gl_userFriend->sendGetUserFriends(0, 0);
}

// Routes each event by m_subState alone. Busy falls to the default and takes nothing, so a touch
// here cannot start a second action while a request is under way. The return value tells whether
// the event was taken; a press that closes the message box still answers false.
bool OrvixStateFriends::HandleEvent(const _event& event)
{
    switch (m_subState) {
    case List:
        return HandleEventList(event, FriendList);
    case Compare:
        return HandleEventList(event, CommonGameList);
    case CompareDetail:
        return HandleEventList(event, GameTrophyList);
    case Detail:
        return HandleEventDetail(event);
    case Delete:
        return m_confirmMenu->HandleEvent(event) || OrvixState::HandleEvent(event);
    case Evaluate:
        return HandleEventEvaluate(event);
    case GameSet:
        return HandleEventGameSet(event);
    case MessageBox:
        if (IsPress(event)) {
            SpendTouch();
            CloseMessageBox();
        }
        return false;
    default:
        return false;
    }
}

// Must agree with the menus HandleEvent feeds: the comparison pages name the add menu too, and a
// picker has none.
const OrvixMenu* OrvixStateFriends::GetShownPageMenu() const
{
    switch (m_subState) {
    case List:
    case Compare:
    case CompareDetail:
        return m_pickBuffer ? nullptr : m_addMenu.get();
    case Detail:
        return m_detailMenu.get();
    case Delete:
        return m_confirmMenu.get();
    case GameSet:
        return m_playModeMenu.get();
    default:
        return nullptr;
    }
}

// The base class's buttons come first, then the list, then the add button, so a touch the list
// takes, or the end of a drag, does not reach the add menu.
bool OrvixStateFriends::HandleEventList(const _event& event, FriendScroll s)
{
    if (OrvixState::HandleEvent(event))
        return true;
    FriendScrollList& list = m_lists[s];
    switch (list.HandleTouch(event, m_thumbGrabbed)) {
    case FriendScrollList::Taken:
        return true;
    case FriendScrollList::DragEnded:
        return false;
    case FriendScrollList::Tapped:
        // A trophy's row chooses nothing.
        if (s != GameTrophyList)
            SelectRow(s, list.TapRow(event.x, event.y));
        return true;
    case FriendScrollList::NotTaken:
        break;
    }
    return !m_pickBuffer && m_addMenu->HandleEvent(event);
}

void OrvixStateFriends::SelectRow(FriendScroll s, int row)
{
    FriendScrollList& list = m_lists[s];
    if (row == FriendScrollList::kNoRow)
        return;
    // The tapped row is recorded before the checks, so m_selectedIndex can name a row that did not
    // open: an unavailable friend, or row 5 in a list of 3.
    m_selectedIndex = row;
    if (row < 0 || row >= list.Count())
        return;
    list.Stop();
    if (s == CommonGameList) {
        OpenCompareDetail(row);
        return;
    }
    if (m_gl_userFriend->GetState(row) == kUnavailable)
        return;
    if (m_pickBuffer) {
        // snprintf cuts the name to 15 characters and closes it with a zero, whatever its length;
        // the picker then pops without opening the detail page.
        std::snprintf(m_pickBuffer, kNameSize, "%s", FriendName(row));
        m_handler->PopOrvixState(true);
        return;
    }
    m_shownFriend = row;
    m_subState = Detail;
}

bool OrvixStateFriends::HandleEventDetail(const _event& event)
{
    if (m_detailMenu->HandleEvent(event))
        return true;
    // A press on the reputation area asks for the reputation first; the rating panel opens only
    // when that answer arrives. m_returnState takes a failure back to Detail.
    if (IsPress(event) && m_reputationRect.Contain(event.x, event.y)) {
        m_returnState = Detail;
        m_gl_user->sendGetReputation(FriendName(m_shownFriend));
        m_subState = Busy;
        m_rating = 0;
        return true;
    }
    return OrvixState::HandleEvent(event);
}

// A rating is sent on release, not on press. A finger down at (170, 150) is on the good button and
// sets 5; sliding to (230, 150) leaves its rectangle, which ends at x 210, and clears the choice,
// and sliding back does not restore it. Only a release with m_ratingPressed still set sends. A
// press outside the panel closes it.
bool OrvixStateFriends::HandleEventEvaluate(const _event& event)
{
    switch (event.type) {
    case _event::TOUCH_BEGAN:
        if (!kEvaluatePanel.Contain(event.x, event.y)) {
            SpendTouch();
            m_subState = Detail;
            return true;
        }
        for (const auto& [button, rating] : { std::pair{ kGoodButton, kGoodRating }, { kBadButton, kBadRating } })
            if (button.Contain(event.x, event.y)) {
                m_ratingPressed = true;
                m_rating = rating;
                return true;
            }
        return false;
    case _event::TOUCH_HELD: {
        const _TouchRect& held = m_rating == kGoodRating ? kGoodButton : kBadButton;
        if (!m_ratingPressed || held.Contain(event.x, event.y))
            return false;
        m_ratingPressed = false;
        m_rating = 0;
        return true;
    }
    case _event::TOUCH_ENDED:
        if (!m_ratingPressed)
            return false;
        m_ratingPressed = false;
        m_subState = Busy;
        m_gl_user->sendPointUserReputation(FriendName(m_shownFriend), m_rating);
        return true;
    default:
        return false;
    }
}

bool OrvixStateFriends::HandleEventGameSet(const _event& event)
{
    if (IsPress(event) && !kGameSetPanel.Contain(event.x, event.y)) {
        SpendTouch();
        m_subState = Detail;
        return true;
    }
    return m_playModeMenu->HandleEvent(event);
}

// After an accepted rating, closing the box fetches the list again; m_subState stays MessageBox
// until OnFriendList moves to m_returnState. The flag is cleared first, so a second press during
// the wait just closes the box to Detail and asks for nothing more.
void OrvixStateFriends::CloseMessageBox()
{
    if (!m_regetAfterBox) {
        m_subState = m_returnState;
        return;
    }
    // The page stays under the box until the list arrives.
    m_regetAfterBox = false;
    AskFriendList();
    m_returnState = Detail;
}

void OrvixStateFriends::UpdateAnimation()
{
    switch (m_subState) {
    case List:
        UpdateAnimationList(FriendList);
        break;
    case Compare:
        UpdateAnimationList(CommonGameList);
        break;
    case CompareDetail:
        UpdateAnimationList(GameTrophyList);
        break;
    case Detail:
        m_detailMenu->Update();
        break;
    case Delete:
        m_confirmMenu->Update();
        break;
    case GameSet:
        m_playModeMenu->Update();
        break;
    default:
        break;
    }
    OrvixState::UpdateAnimation();
}

void OrvixStateFriends::UpdateAnimationList(FriendScroll s)
{
    m_lists[s].Update();
    if (!m_pickBuffer)
        m_addMenu->Update();
    // The entry screen writes straight into m_addName, so the list pages look here on each update
    // for a name typed since.
    CheckAddName();
}

// Turns a typed name into an add request, or into a box when it is the player's own name or fails
// CheckInput. The buffer is emptied at the end in all three cases; otherwise the same name would
// be taken up again when the list next updates.
void OrvixStateFriends::CheckAddName()
{
    if (!m_addName[0])
        return;
    if (!PN_API_STRICMP(m_addName, m_gl_user->getUserName(), -1)) {
        ShowBox(GetString(kErrorTitle, -1), GetString(kOwnNameText, -1), List);
    } else if (CheckInput(m_addName)) {
        m_gl_userFriend->sendAddUserFriend(m_addName, GetString(kAddMessage, -1));
        m_returnState = m_subState;
        m_subState = Busy;
    } else {
        ShowBox(GetString(kErrorTitle, -1), GetErrorString(kBadNameCode), List);
    }
    m_addName[0] = '\0';
}

// CloseMessageBox goes to returnState, so it must be a page that can stand on its own, not Busy,
// which takes no touches.
void OrvixStateFriends::ShowBox(const char* title, const char* text, int returnState)
{
    m_messageBox->SetTitle(title);
    m_messageBox->SetText(text);
    m_messageBox->SetButtonType(COrvixMessageBox::TYPE_NOTICE);
    m_returnState = returnState;
    m_subState = MessageBox;
}

void OrvixStateFriends::SwitchState()
{
    UpdateFriendAvatar();
}

} // namespace orvix
