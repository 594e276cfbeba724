// The home screen's answers and failures: the screens each button opens,
// the counter refresh, the trophy binding and the two ways out.
#include "NEW_STYLE_Game/OrvixState/OrvixStateMenu.h"

#include "Core/OverlayHooks.h"
#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/FormatPackString.h"
#include "NEW_STYLE_Game/OVQPlatform.h"
#include "NEW_STYLE_Game/OrvixBase64.h"
#include "NEW_STYLE_Game/OrvixSaveFiles.h"
#include "NEW_STYLE_Game/OrvixState/OrvixRequestIds.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateLogin.h"
#include "NEW_STYLE_Game/OrvixState/TrophyInfo.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "NEW_STYLE_Game/ScreenFactory.h"
#include "Online/PN_API.h"
#include "Online/TavrixMessage.h"
#include "Online/TavrixUser.h"
#include "Online/TavrixUserFriend.h"
#include "System/StringManager.h"

#include <cstring>

namespace orvix {

namespace {

// Turns the service's answers into the home screen's next step: another request, a new screen, a
// message box or the way out. Several answers form chains in which one answer sends the next
// request, and member flags tell an answer shared by two chains which one it belongs to:
// m_refreshing for the reputation, m_friendsPending for the game list, m_trophiesAwarded for the
// user info. Failures put up the error box first and then decide whether to leave; the keep-alive
// failure goes to the base class alone.
constexpr int kTextMessage = 2;
constexpr int kErrorTitle = 22;
constexpr int kBindTitle = 38;
constexpr int kBindUnboundText = 196;
constexpr int kBindOtherText = 197;
constexpr int kYesNo = 1;
// Room for the binding question with two game names.
constexpr int kQuestionSize = 512;

} // namespace

void OrvixStateMenu::OnRequestSuccess(int id, const char* data, int length)
{
    switch (id) {
    case REQ_LOGOUT:
        PN_DEBUG_OUT("[OrvixStateMenu] Login out OK!\n");
        EndAfterLogout();
        break;
    case REQ_FRIENDS:
        PN_DEBUG_OUT("[OrvixStateMenu] Get friends list OK!\n");
        Push(ScreenKind::Friends);
        break;
    case REQ_GAME_LIST:
        PN_DEBUG_OUT("[OrvixStateMenu] Get user game list OK!\n");
        OnGameList();
        break;
    case REQ_REPUTATION:
        PN_DEBUG_OUT("[OrvixStateMenu] Get friend count OK!\n");
        // The reputation answer serves two callers. In a refresh it is the first link, followed by
        // the message counts and then the friend count; otherwise it opens the star details.
        if (m_refreshing)
            m_gl_message->SendGetMessageCount(-1, 1);
        else
            m_subState = ReputationDetail;
        break;
    case REQ_FRIEND_COUNT:
        PN_DEBUG_OUT("[OrvixStateMenu] Get friend count OK!\n");
        m_subState = MainPage;
        // The friend count is the last link of the refresh, so the time is stamped here and the
        // next interval runs from the finished refresh, not from its first request.
        if (m_refreshing) {
            m_refreshing = false;
            m_lastRefreshTime = OVQGetMSCount();
        }
        break;
    case REQ_MESSAGE_COUNT:
        PN_DEBUG_OUT("[OrvixStateMenu] Get Message count OK!\n");
        // The badge takes the counts just received, before the friend count request carries the
        // refresh on.
        changeIconBadgeNumber(GetNewMsgCount());
        m_gl_userFriend->sendGetUserFriendsCount();
        break;
    case REQ_MESSAGE_HEADERS:
        PN_DEBUG_OUT("[OrvixStateMenu] Get Message list OK!\n");
        DecodeTextTitles();
        Push(ScreenKind::Messages);
        break;
    case REQ_USER_INFO:
        PN_DEBUG_OUT("[OrvixStateMenu] Get user info OK!\n");
        OnUserInfo();
        break;
    case REQ_AWARD_TROPHIES:
        PN_DEBUG_OUT("[OrvixStateLogin] Upload trophy list OK!\n");
        // The user info is fetched again after an award. The flag sends OnUserInfo on to the game
        // list, and so to the binding question, instead of the profile screen.
        m_gl_user->sendGetUserInfo(nullptr);
        m_trophiesAwarded = true;
        break;
    case REQ_TROPHY_LIST:
        PN_DEBUG_OUT("[OrvixStateMenu] Get cur game trophy list OK!\n");
        OnTrophyList(data, length);
        break;
    default:
        OrvixState::OnRequestSuccess(id, data, length);
        break;
    }
}

// Shared by the logout's success and failure, so both leave the same way. A pending leaderboard
// wins over m_logoutToLogin; with neither set the overlay just ends.
void OrvixStateMenu::EndAfterLogout()
{
    if (m_leaderboardPending) {
        m_leaderboardPending = false;
        enterLeaderBoard();
        m_handler->TerminateGame();
    } else if (m_logoutToLogin) {
        // Cleared before the pop, so that the login screen finds automatic login off when it comes
        // back.
        m_bAutoLogin = false;
        m_handler->PopOrvixState(true);
    } else {
        m_handler->TerminateGame();
    }
}

// Answers both the friends and the trophies path. m_friendsPending is used up here, so the next
// game list counts for the trophies again. On that path the account in the trophy save decides: a
// match opens the screen, anything else asks first.
void OrvixStateMenu::OnGameList()
{
    if (m_friendsPending) {
        m_friendsPending = false;
        Wait();
        m_gl_userFriend->sendGetUserFriends(0, 0);
        return;
    }
    const int account = ReadTrophyAccount();
    if (account == m_gl_user->getUserNumber())
        Push(ScreenKind::Trophies);
    else
        AskToBindTrophies(account);
}

void OrvixStateMenu::AskToBindTrophies(int account)
{
    // An empty game list names no game.
    const char* game = m_gl_user->getNumberUserGameList() > 0 ? m_gl_user->getUserGameName(0) : "";
    char question[kQuestionSize];
    // An account of -1 means the save is not bound yet and picks text 196. With account 5 in the
    // save and user 7 logged in, text 197 is shown.
    const int text = account == -1 ? kBindUnboundText : kBindOtherText;
    FormatPackString(question, sizeof question, GetString(text, -1), game, game);
    m_messageBox->SetTitle(GetString(kBindTitle, -1));
    m_messageBox->SetText(question);
    m_messageBox->SetButtonType(kYesNo);
    m_subState = TrophyBindConfirm;
}

// A negative upload result moves straight on to the game list. Otherwise the chain continues from
// the award answer and reaches the game list through the user info.
void OrvixStateMenu::OnTrophyList(const char* data, int length)
{
    int count = 0;
    TrophyInfo* list = processTrophyList(data, length, count);
    if (OrvixStateLogin::UploadTrophyData(list, count) < 0)
        m_gl_user->sendGetUserGameList(nullptr, 0, 0);
}

void OrvixStateMenu::OnUserInfo()
{
    if (m_trophiesAwarded) {
        m_trophiesAwarded = false;
        m_gl_user->sendGetUserGameList(nullptr, 0, 0);
        return;
    }
    Push(ScreenKind::Profile);
}

void OrvixStateMenu::DecodeTextTitles()
{
    // Titles are decoded inside the list's own buffers, before the messages screen opens. A second
    // pass over the same list would try to decode text that is already plain.
    for (int i = 0; i < m_gl_message->getMsgListCount(); ++i)
        if (m_gl_message->getMsgType(i) == kTextMessage)
            base64_decode_in_place(m_gl_message->getMsgTitle(i));
}

void OrvixStateMenu::OnRequestFailure(int id, int code)
{
    // Returning before ShowFailure keeps a failed keep-alive from covering the page with an error
    // box.
    if (id == kKeepAliveRequest) {
        OrvixState::OnRequestFailure(id, code);
        return;
    }
    ShowFailure(code);
    switch (id) {
    case REQ_LOGOUT:
        PN_DEBUG_OUT("[OrvixStateMenu] Login out failed!\n");
        EndAfterLogout();
        break;
    case REQ_NETWORK:
        // Before the chat is logged out, the error box is the whole reaction to a network failure.
        // After that the failure counts as the end of the logout, and the screen leaves anyway.
        if (!m_chatLoggedOut)
            break;
        PN_DEBUG_OUT("[OrvixStateMenu] Login out failed!\n");
        m_bAutoLogin = false;
        if (m_logoutToLogin)
            m_handler->PopOrvixState(true);
        else
            m_handler->TerminateGame();
        break;
    default:
        // A failure with a log line of its own ends here; a null from FailureLog hands it to the
        // base class as well.
        if (const char* log = FailureLog(id))
            PN_DEBUG_OUT("%s", log);
        else
            OrvixState::OnRequestFailure(id, code);
        break;
    }
}

void OrvixStateMenu::ShowFailure(int code)
{
    m_messageBox->SetTitle(GetString(kErrorTitle, -1));
    m_messageBox->SetText(GetErrorString(code));
    m_subState = ErrorBox;
}

const char* OrvixStateMenu::FailureLog(int id)
{
    switch (id) {
    case REQ_FRIENDS:
        return "[OrvixStateMenu] Get friends list failed!\n";
    case REQ_FRIEND_COUNT:
        return "[OrvixStateMenu] Get friend count failed!\n";
    case REQ_MESSAGE_COUNT:
        return "[OrvixStateMenu] Get Message count failed!\n";
    case REQ_MESSAGE_HEADERS:
        return "[OrvixStateMenu] Get Message list failed\n";
    case REQ_AWARD_TROPHIES:
        return "[OrvixStateMenu] Award trophy failed!\n";
    default:
        return nullptr;
    }
}

} // namespace orvix
