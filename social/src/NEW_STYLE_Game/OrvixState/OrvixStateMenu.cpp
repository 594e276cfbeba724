// The home screen's buttons, touches and frame.
#include "NEW_STYLE_Game/OrvixState/OrvixStateMenu.h"

#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OVQPlatform.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixMenuItem.h"
#include "NEW_STYLE_Game/OrvixSaveFiles.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "NEW_STYLE_Game/ScreenFactory.h"
#include "Online/PN_API.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixChatRoom.h"
#include "Online/TavrixLogin.h"
#include "Online/TavrixMessage.h"
#include "Online/TavrixUser.h"
#include "System/OrvixEvent.h"
#include "System/StringManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace orvix {

namespace {

// Every message type, as the header and count requests take them.
constexpr int kAllMessageTypes = 63;
// These single bits add up to kAllMessageTypes, 1 + 2 + 4 + 8 + 16 + 32 = 63. A new type has to go
// into both, or it would be requested but not counted.
constexpr int kMessageTypes[] = { 2, 1, 4, 8, 16, 32 };
constexpr int kNewMessages = 1;

constexpr _TouchRect kStarsTouch{ 130, 65, 120, 35 };
// While the notice is up, a press inside this area opens the messages and a press elsewhere only
// closes it.
constexpr _TouchRect kNoticeTouch{ 99, 64, 282, 200 };

constexpr int kButtonFont = 3;
constexpr int kLeaderboardFont = 5;

// One round of BuildButtons: a button's id, title string, touch rectangle and the frame shown
// while it is selected.
struct ButtonSpec
{
    int id;
    int title;
    _TouchRect rect;
    int selectedFrame;
};

// clang-format off
const ButtonSpec kButtons[] = {
    { OrvixStateMenu::ITEM_TROPHIES, 224, { 326, 10, 69, 71 }, 116 },
    { OrvixStateMenu::ITEM_PROFILE,  221, { 252, 10, 69, 71 }, 115 },
    { OrvixStateMenu::ITEM_LOGOUT,     2, { 400, 10, 69, 71 }, 117 },
    { OrvixStateMenu::ITEM_MESSAGES,  25, { 400, 96, 69, 71 }, 120 },
    { OrvixStateMenu::ITEM_CHAT,     223, { 252, 96, 69, 71 }, 118 },
    { OrvixStateMenu::ITEM_FRIENDS,  240, { 326, 96, 69, 71 }, 119 },
};
// clang-format on
constexpr ButtonSpec kLeaderboard{ OrvixStateMenu::ITEM_LEADERBOARD, 218, { 285, 281, 244, 28 }, 231 };
constexpr int kLeaderboardFrame = 230;

// The leaderboard button is added in either case and only hidden when the flag is off, so looking
// it up by id works both ways. It is built apart from the table because it has a resting picture
// and a font of its own.
std::unique_ptr<OrvixMenu> BuildButtons(TavrixObserver* observer, bool leaderboard)
{
    auto menu = std::make_unique<OrvixMenu>(0, 0);
    for (const ButtonSpec& spec : kButtons) {
        menu->AddMenuItem(observer, spec.id, GetString(spec.title, -1), spec.rect);
        OrvixMenuItem* item = menu->GetItemById(spec.id);
        item->SetSelPic(0, spec.selectedFrame, 0, 0);
        item->SetFont(kButtonFont, -1);
        item->SetTitlePos(34, 71, 17, 0);
    }
    menu->AddMenuItem(observer, kLeaderboard.id, GetString(kLeaderboard.title, -1), kLeaderboard.rect);
    OrvixMenuItem* item = menu->GetItemById(kLeaderboard.id);
    item->SetPic(0, kLeaderboardFrame, 0, 0);
    item->SetSelPic(0, kLeaderboard.selectedFrame, 0, 0);
    item->SetFont(kLeaderboardFont, -1);
    item->SetVisible(leaderboard);
    return menu;
}

bool IsPress(const _event& event)
{
    return event.type == _event::TOUCH_BEGAN;
}

} // namespace

// Starts the refresh clock at the present time, so the first timed refresh waits a full interval.
// The leaderboard button shows only when the handler is a COrvix whose menu flag is set; a failed
// cast hides it.
OrvixStateMenu::OrvixStateMenu(OrvixStateHandler* handler) : OrvixState(handler, true)
{
    m_lastRefreshTime = OVQGetMSCount();
    auto* overlay = dynamic_cast<COrvix*>(handler);
    m_buttons = BuildButtons(this, overlay && overlay->GetMenuFlag());
    m_confirmMenu.reset(COrvixMessageBox::GenerateConfirmMenu(this));
    // The base class may already have made a box, which is then kept.
    if (!m_messageBox)
        m_messageBox = new COrvixMessageBox(nullptr, nullptr);
    EnableGo(false);
    if (OrvixMenuItem* back = m_menu ? m_menu->GetItemById(ITEM_BACK) : nullptr)
        back->SetTitle("");
    // The login chain asks for the message counts before it pushes this screen, so they can be
    // read at once. The same number goes to the icon badge, also when it is 0, and decides whether
    // the screen opens with the notice.
    const int count = GetNewMsgCount();
    changeIconBadgeNumber(count);
    if (count > 0)
        m_subState = NewMessageNotice;
}

OrvixStateMenu::~OrvixStateMenu() = default;

int OrvixStateMenu::GetNewMsgCount()
{
    if (!m_gl_message)
        return 0;
    // The service's counts may be anything: negatives count as none and the
    // sum stops at the largest int.
    int64_t count = 0;
    // Counts of 3, -1 and 2 add up to 5. The sum is 64 bits wide because six largest ints would
    // overflow an int before the cap below could apply.
    for (int type : kMessageTypes)
        count += std::max(0, m_gl_message->getMsgCount(type, kNewMessages));
    return int(std::min<int64_t>(count, INT_MAX));
}

// Buttons that ask the service call Wait before they send, so the page is already busy when the
// answer comes.
void OrvixStateMenu::OnMenuItemClicked(int id)
{
    switch (id) {
    case ITEM_BACK:
        LogOut(false);
        break;
    case ITEM_LOGOUT:
        LogOut(true);
        break;
    case ITEM_TROPHIES:
        Wait();
        m_gl_user->sendGetUserGameList(nullptr, 0, 0);
        break;
    case ITEM_FRIENDS:
        // The trophies button sends the same request, so this flag is what marks the answer as
        // meant for the friends screen.
        m_friendsPending = true;
        Wait();
        m_gl_user->sendGetUserGameList(nullptr, 0, 0);
        break;
    case ITEM_PROFILE:
        Wait();
        m_gl_user->sendGetUserInfo(nullptr);
        break;
    case ITEM_MESSAGES:
        Wait();
        m_gl_message->SendGetMessageHeader(kAllMessageTypes, 0, 0, 0);
        break;
    case ITEM_CHAT:
        OpenChat();
        break;
    case ITEM_LEADERBOARD:
        // Marks the logout that follows as a step towards the leaderboard. The chat is left alone
        // here, unlike in LogOut.
        m_leaderboardPending = true;
        Wait();
        m_gl_login->SendLogout();
        break;
    case ITEM_YES:
        BindTrophies();
        break;
    // Refusing leaves the stored trophy account as it was.
    case ITEM_NO:
        m_subState = MainPage;
        break;
    default:
        break;
    }
}

// The back button passes false and the logout button true. The choice is stored before the request
// goes out, so the answer finds it.
void OrvixStateMenu::LogOut(bool toLogin)
{
    Wait();
    m_logoutToLogin = toLogin;
    PN_DEBUG_OUT("[OrvixStateMenu] Login out...\n");
    m_gl_login->SendLogout();
    if (m_gl_chat)
        m_gl_chat->Logout();
    m_chatLoggedOut = true;
}

// Opens the chat directly, without a request or the busy state. User "anna" gets the room
// "1-anna"; a name too long for the buffer is cut and still terminated.
void OrvixStateMenu::OpenChat()
{
    const char* user = m_gl_user->getUserName();
    char room[64];
    std::snprintf(room, sizeof room, "1-%s", user ? user : "");
    TavrixChatRoom* chatRoom = m_gl_chat ? m_gl_chat->CreateChatRoom(room, user) : nullptr;
    if (!chatRoom)
        return;
    ScreenArgs args;
    args.room = chatRoom;
    if (OrvixState* screen = ScreenFactory::Create(ScreenKind::Chat, m_handler, args))
        m_handler->PushOrvixState(screen);
    else
        delete chatRoom;
}

void OrvixStateMenu::BindTrophies()
{
    // Must be read before the bind below overwrites the stored account. With -1, no account was
    // bound yet, so the game's trophy list is requested; otherwise the flow goes on with the
    // user's game list.
    const bool unbound = ReadTrophyAccount() == -1;
    BindTrophyAccount(m_gl_user->getUserNumber());
    Wait();
    if (unbound)
        m_gl_user->sendGetGameTrophyList(-1);
    else
        m_gl_user->sendGetUserGameList(nullptr, 0, 0);
}

void OrvixStateMenu::Push(ScreenKind kind)
{
    // Reset first, so the buttons work again when the pushed screen closes, and also when the
    // factory gives no screen.
    m_subState = MainPage;
    if (OrvixState* screen = ScreenFactory::Create(kind, m_handler))
        m_handler->PushOrvixState(screen);
}

// Blocks the page until the new reputation arrives. The timed refresh in UpdateAnimation calls
// StartRefresh without Wait, so the player can go on using the buttons.
void OrvixStateMenu::SwitchState()
{
    Wait();
    StartRefresh();
}

// The flag tells this request from the one a touch on the stars sends, and keeps UpdateAnimation
// from sending another while it is set.
void OrvixStateMenu::StartRefresh()
{
    m_refreshing = true;
    m_gl_user->sendGetReputation(nullptr);
}

const OrvixMenu* OrvixStateMenu::GetShownPageMenu() const
{
    switch (m_subState) {
    case MainPage:
        return m_buttons.get();
    case TrophyBindConfirm:
        return m_confirmMenu.get();
    // The remaining sub-states have no buttons to offer.
    default:
        return nullptr;
    }
}

// On the main page a touch is tried on the avatar, the stars, the buttons and then the base class,
// and the first taker ends the search. Avatar and stars react to the press itself.
bool OrvixStateMenu::HandleEvent(const _event& event)
{
    switch (m_subState) {
    case MainPage:
        if (IsPress(event) && m_avatarRect.Contain(event.x, event.y)) {
            Wait();
            m_gl_user->sendGetUserInfo(nullptr);
            return true;
        }
        if (IsPress(event) && kStarsTouch.Contain(event.x, event.y)) {
            Wait();
            m_gl_user->sendGetReputation(nullptr);
            return true;
        }
        if (m_buttons->HandleEvent(event))
            return true;
        return OrvixState::HandleEvent(event);
    case Busy:
        // Reports events as handled without acting on them, so nothing new can start while a
        // request is pending.
        return true;
    case ErrorBox:
        if (!IsPress(event))
            return false;
        // Called before the main page returns, because its buttons would otherwise be offered the
        // rest of the same touch.
        SpendTouch();
        m_subState = MainPage;
        return true;
    case NewMessageNotice:
        if (!IsPress(event))
            return false;
        SpendTouch();
        m_subState = MainPage;
        // The notice is already closed at this point, so a press outside it has done its work.
        if (!kNoticeTouch.Contain(event.x, event.y))
            return false;
        Wait();
        m_gl_message->SendGetMessageHeader(kAllMessageTypes, 0, 0, 0);
        return true;
    case ReputationDetail:
        if (IsPress(event)) {
            SpendTouch();
            m_subState = MainPage;
        }
        return false;
    case TrophyBindConfirm:
        return m_confirmMenu->HandleEvent(event);
    default:
        return false;
    }
}

void OrvixStateMenu::UpdateAnimation()
{
    // While the question is open, only its own buttons are updated and no timed refresh starts.
    if (m_subState == TrophyBindConfirm) {
        m_confirmMenu->Update();
        OrvixState::UpdateAnimation();
        return;
    }
    // When the buttons report something from their update, the refresh check waits for a later
    // frame.
    if (m_buttons->Update()) {
        OrvixState::UpdateAnimation();
        return;
    }
    OrvixState::UpdateAnimation();
    // Both conditions are needed: the time alone stays past the limit while an answer is
    // outstanding and would send a request on every frame.
    if (!m_refreshing && OVQGetMSCount() - m_lastRefreshTime > kRefreshMs)
        StartRefresh();
}

} // namespace orvix
