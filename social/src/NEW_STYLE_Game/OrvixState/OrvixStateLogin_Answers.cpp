// The login screen's request chain: the answers, failures and chat events
// that carry a login from its request to the main menu.
#include "NEW_STYLE_Game/OrvixState/OrvixStateLogin.h"

#include "Core/Logs.h"
#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OVQPlatform.h"
#include "NEW_STYLE_Game/OrvixBase64.h"
#include "NEW_STYLE_Game/OrvixSaveFiles.h"
#include "NEW_STYLE_Game/OrvixState/LoginServiceText.h"
#include "NEW_STYLE_Game/OrvixState/OrvixRequestIds.h"
#include "NEW_STYLE_Game/OrvixState/TrophyInfo.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "NEW_STYLE_Game/ScreenFactory.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixLogin.h"
#include "Online/TavrixMessage.h"
#include "Online/TavrixUser.h"
#include "Online/TavrixUserFriend.h"
#include "System/CGLImage.h"
#include "System/COrvixFileStream.h"
#include "System/StringManager.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace orvix {

namespace {

// The request id whose failures leave the login standing.
constexpr int kKeepLoggedInId = 1;

// These three are string table ids that ShowNotice passes to GetString.
constexpr int kNoticeTitle = 241;
constexpr int kRegisteredText = 205;
constexpr int kPasswordSentText = 186;
constexpr char kAdvertPicture[] = "ad.png";
constexpr char kAdvertPictureInLog[] = "\"ad.png\"";
// Larger advert pictures are not read.
constexpr int kMaxAdvertPictureSize = 1 << 20;

// The bundle's "ad.png", when it is there, becomes the advert's picture.
void LoadAdvertPicture(OrvixAdvert& advert)
{
    // A bundle without the file is normal and returns without a log line. The length is checked
    // before the buffer is sized from it, so zero, negative or oversized lengths never reach the
    // allocation.
    COrvixFileStream file;
    if (!file.Open(kAdvertPicture, COrvixRawFile::OPEN_READ))
        return;
    const int length = file.GetLength();
    if (length <= 0 || length > kMaxAdvertPictureSize) {
        Logs::errorf("overlay: \"%s\" is refused: it holds %d bytes, where 1 to %d are read", kAdvertPicture, length,
                     kMaxAdvertPictureSize);
        return;
    }
    std::vector<char> png(size_t(length), 0);
    // A short read leaves the advert's picture as it was, since a partly filled buffer would hand
    // zero bytes to the image decoder.
    if (file.Read(png.data(), length) == length)
        advert.picture = std::make_unique<CGLImage>(png.data(), length, kAdvertPictureInLog);
}

} // namespace

// Each chain answer sends the next request from its own case, so the order of the chain is spread
// over these cases and the handlers they call. A case that sends nothing, shows no page and does
// not end the chain would leave the spinner up until the watchdog fires.
void OrvixStateLogin::OnRequestSuccess(int id, const char* data, int length)
{
    // Keep-alives run outside the chain, so their answers must pass before the check on the
    // pending time.
    if (id == REQ_KEEP_ALIVE)
        return;
    // A negative time means no chain is pending. That holds after the watchdog fired, and also
    // once a notice, an error or the conditions page ended the wait.
    if (m_requestTime < 0) {
        PN_DEBUG_OUT("[OrvixStateLogin] answer %d after the time-out dropped\n", id);
        // The overlay did not take that login: no keep-alives for it.
        if (id == REQ_LOGIN && m_gl_login)
            m_gl_login->m_loggedIn = false;
        return;
    }
    switch (id) {
    case REQ_LOGIN:
        OnLoginAnswer(data, length);
        break;
    case REQ_CONDITIONS:
        OnConditionsAnswer(data, length);
        break;
    // For this case and the next two the answer's bytes are not read here; its arrival alone moves
    // the chain on.
    case REQ_ATTENTION:
        m_gl_userFriend->sendGetUserFriendsCount();
        break;
    case REQ_FRIEND_COUNT:
        m_gl_message->SendGetMessageCount(-1, 1);
        break;
    case REQ_MESSAGE_COUNT:
        m_gl_user->sendGetGameTrophyList(-1);
        break;
    case REQ_TROPHY_LIST:
        OnTrophyList(data, length);
        break;
    case REQ_AWARD_TROPHIES:
        m_gl_user->sendGetUserInfo(nullptr);
        break;
    case REQ_USER_INFO:
        OnUserInfo();
        break;
    case REQ_AVATAR:
        OnAvatar(data, length);
        break;
    case REQ_ADVERT:
        OnAdvert(data);
        break;
    case REQ_REGISTER:
        OnRegistered();
        break;
    case REQ_RETRIEVE_PASSWORD:
        OnPasswordSent();
        break;
    case REQ_LOGOUT:
        SetSubState(SUB_LOGIN);
        break;
    default:
        OrvixState::OnRequestSuccess(id, data, length);
        break;
    }
}

// Hands the account's uid to the user, message and friend services before the next request goes
// out, because the rest of the chain is sent through those objects. The profile is saved here,
// while m_user and m_password are still filled; OnChatConnected wipes them at the end of the
// chain.
void OrvixStateLogin::OnLoginAnswer(const char* data, int length)
{
    m_gl_user->setPassword(m_password);
    const char* uid = m_gl_login->GetUID();
    m_gl_user->SetUID(uid);
    m_gl_message->SetUID(uid);
    m_gl_userFriend->SetUID(uid);
    m_stamp = m_gl_login->GetTimeStamp();
    SaveProfile();
    // Without a body there is no stamp to compare, so the conditions step is skipped and the chain
    // goes on with the attention text.
    if (!data || length <= 0 || !data[0]) {
        m_gl_user->sendGetAttention();
        return;
    }
    const LoginAnswer answer = ReadLoginAnswer(data, length);
    if (answer.hasConditionsStamp)
        m_conditionsStamp = answer.conditionsStamp;
    if (answer.hasUserNumber)
        m_gl_user->setUserNumber(answer.userNumber.c_str());
    // The comparison takes this answer's stamp and not m_conditionsStamp, which keeps an older
    // value when the answer brought none.
    if (!HasAccepted(answer.hasConditionsStamp ? answer.conditionsStamp : std::string())) {
        m_conditionsChanged = true;
        m_gl_user->sendGetGeneralCondition(LanguageCode());
    } else {
        m_gl_user->sendGetAttention();
    }
}

// Reads the stamp stored under the name in m_user, so that field must still hold the user who is
// logging in. A file that can't be loaded leaves the accepted stamp empty.
bool OrvixStateLogin::HasAccepted(const std::string& stamp) const
{
    std::string accepted;
    char fileName[OrvixState::kLocalNameSize];
    char* stored = nullptr;
    int storedLength = 0;
    if (ConditionsStampFileName(fileName, sizeof fileName, m_user) &&
        LoadFileFromLocal(fileName, stored, storedLength)) {
        accepted.assign(stored, size_t(storedLength));
        // The loader hands over an array that belongs to the caller; it is freed once its bytes
        // are copied.
        delete[] stored;
    }
    // Damage is looked for before the comparison, so a broken file is logged and costs the user
    // only another look at the conditions.
    const std::string damage = ConditionsStampDamage(accepted);
    if (damage.empty())
        return accepted == stamp;
    Logs::errorf("\"%s\" is damaged: %s; the conditions are shown again", fileName, damage.c_str());
    return false;
}

void OrvixStateLogin::OnConditionsAnswer(const char* data, int length)
{
    // Ends the timed wait, so the watchdog does not run while the user reads. The stamp that came
    // with the text replaces the one from the login answer, so what is stored later belongs to the
    // text that was shown.
    m_requestTime = -1;
    ConditionsAnswer answer = ReadConditionsAnswer(data, length);
    m_conditionsText = std::move(answer.text);
    m_conditionsStamp = std::move(answer.stamp);
    SetSubState(SUB_CONDITIONS);
}

// A negative result means no award request was sent, so the user's information is asked for here.
// Otherwise the answer to the award request asks for it; sending it in both cases would run the
// rest of the chain twice.
void OrvixStateLogin::OnTrophyList(const char* data, int length)
{
    int count = 0;
    TrophyInfo* list = processTrophyList(data, length, count);
    if (UploadTrophyData(list, count) < 0)
        m_gl_user->sendGetUserInfo(nullptr);
}

// Takes over the caller's list and sets the caller's pointer to null, so it can't be used after
// the delete. With flags 1, 0, 1 and points 10, 20, 30, the ids of the first and third trophies
// are sent and 40 is returned.
int OrvixStateLogin::UploadTrophyData(TrophyInfo*& list, int count)
{
    std::unique_ptr<char[]> flags(LoadTrophyData(m_gl_user->getUserNumber()));
    std::vector<int> ids;
    int points = 0;
    // The file holds a flag for each of the first TROPHY_FLAG_COUNT trophies only.
    const int flagged = std::min(count, TROPHY_FLAG_COUNT);
    // A missing flag file or a null list ends the loop at once, which leads to the -1 below.
    for (int k = 0; flags && list && k < flagged; ++k) {
        if (!flags[size_t(k)])
            continue;
        ids.push_back(list[k].id);
        points += list[k].points;
    }
    delete[] list;
    list = nullptr;
    if (ids.empty())
        return -1;
    m_gl_user->sendAwardTrophy(ids.data(), int(ids.size()));
    return points;
}

// g_pAvatarImage is a global that owns its picture, so the old one is deleted before it is
// replaced. A picture found locally skips the download and goes straight to the advert.
void OrvixStateLogin::OnUserInfo()
{
    delete g_pAvatarImage;
    g_pAvatarImage = LoadPicFromLocal(m_gl_user->getAvatarId());
    if (!g_pAvatarImage)
        m_gl_user->sendDownloadAvatar(m_gl_user->getAvatarId());
    else
        m_gl_user->sendGetAdvRSS(-1);
}

void OrvixStateLogin::OnAvatar(const char* data, int length)
{
    delete g_pAvatarImage;
    g_pAvatarImage = PictureFromAnswer(m_gl_user->getAvatarId(), data, length);
    // Sent whatever came of the picture, so a failed avatar does not stop the login.
    m_gl_user->sendGetAdvRSS(-1);
}

void OrvixStateLogin::OnAdvert(const char* data)
{
    // A null answer or a missing overlay skips only the advert; the chat login below still
    // follows.
    if (data && g_pOrvixInstance) {
        OrvixAdvert& advert = g_pOrvixInstance->Advert();
        ReadAdvert(data, advert);
        LoadAdvertPicture(advert);
    }
    LogInChat();
}

// A true result only means the attempt has started. The outcome arrives later in OnChatConnected
// or OnChatDisconnect.
void OrvixStateLogin::LogInChat()
{
    if (m_gl_chat->Login(m_gl_user->getUserName(), m_gl_user->getPassword()))
        return;
    // Shown at once rather than after the watchdog's 90 seconds.
    Logs::errorf("overlay: the chat refused the login");
    // Id 0 differs from kKeepLoggedInId, so the service login is marked as ended too.
    OnRequestFailure(0, kNetworkErrorCode);
}

// Sets the sub-states itself, with the page kept as the previous one because Paint draws that page
// under the box. Clearing the time ends the chain, so no time-out can replace the notice.
void OrvixStateLogin::ShowNotice(int text, int type, int page)
{
    m_messageBox->SetTitle(GetString(kNoticeTitle, -1));
    m_messageBox->SetText(GetString(text, -1));
    m_messageBox->SetButtonType(type);
    m_subState = SUB_MESSAGE;
    m_previousSubState = page;
    m_requestTime = -1;
}

void OrvixStateLogin::OnRegistered()
{
    ShowNotice(kRegisteredText, COrvixMessageBox::TYPE_CONFIRM, SUB_REGISTER);
    // Makes Paint draw the confirm menu on top of the message box.
    m_registerConfirm = true;
    // Stored under the new user's name, where HasAccepted looks at the next login.
    SaveConditionsStamp();
}

void OrvixStateLogin::OnPasswordSent()
{
    ShowNotice(kPasswordSentText, COrvixMessageBox::TYPE_NOTICE, SUB_FORGOT);
    m_passwordSentNotice = true;
}

void OrvixStateLogin::SaveConditionsStamp() const
{
    char fileName[OrvixState::kLocalNameSize];
    // When no file name can be made from the user name, nothing is stored.
    if (ConditionsStampFileName(fileName, sizeof fileName, m_user))
        SaveFileToLocal(fileName, m_conditionsStamp.data(), int(m_conditionsStamp.size()));
}

void OrvixStateLogin::OnRequestFailure(int id, int code)
{
    if (id == REQ_KEEP_ALIVE)
        return;
    // A failed logout leads to the login page just as a successful one does, and it is handled
    // before the pending check because a logout need not belong to a login chain.
    if (id == REQ_LOGOUT) {
        SetSubState(SUB_LOGIN);
        return;
    }
    if (m_requestTime < 0) {
        PN_DEBUG_OUT("[OrvixStateLogin] failure %d of request %d after the time-out dropped\n", code, id);
        return;
    }
    if (id != kKeepLoggedInId && m_gl_login)
        m_gl_login->m_loggedIn = false;
    // Later answers of the failed chain are now dropped. The code is stored before the switch so
    // that it is in place when the message page is entered.
    m_requestTime = -1;
    m_errorCode = code;
    SetSubState(SUB_MESSAGE);
}

void OrvixStateLogin::OnChatConnected()
{
    if (m_requestTime < 0) {
        // Too late for this login: let the next one find the chat logged out.
        PN_DEBUG_OUT("[OrvixStateLogin] chat connected after the time-out: logged out\n");
        m_gl_chat->Logout();
        return;
    }
    // The menu is pushed first and the profile above it, so closing the profile uncovers the menu.
    if (OrvixState* menu = ScreenFactory::Create(ScreenKind::Menu, m_handler))
        m_handler->PushOrvixState(menu);
    // Must be tested before SetSubState below, since this field is what tells a registration from
    // a plain login.
    if (m_previousSubState == SUB_REGISTER)
        if (OrvixState* profile = ScreenFactory::Create(ScreenKind::Profile, m_handler))
            m_handler->PushOrvixState(profile);
    SetSubState(SUB_LOGIN);
    m_requestTime = -1;
    // Clearing the whole arrays leaves valid empty strings, so the login page paints empty fields.
    std::memset(m_user, 0, sizeof m_user);
    std::memset(m_password, 0, sizeof m_password);
}

void OrvixStateLogin::OnChatDisconnect(int reason)
{
    // A disconnect matters here only during the wait; on other pages it changes nothing.
    if (m_subState != SUB_WAIT)
        return;
    m_previousSubState = SUB_LOGIN;
    m_errorCode = reason;
    SetSubState(SUB_MESSAGE);
}

} // namespace orvix
