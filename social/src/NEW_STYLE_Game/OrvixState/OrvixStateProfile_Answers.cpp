// The profile screen's save chain, password change and the service's
// answers and failures.
#include "NEW_STYLE_Game/OrvixState/OrvixStateProfile.h"

#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OrvixSaveFiles.h"
#include "NEW_STYLE_Game/OrvixState/OrvixRequestIds.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "Online/PN_API.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixUser.h"
#include "System/CGLImage.h"
#include "System/StringManager.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace orvix {

namespace {

// The save chain's and the avatars' requests, beside those every screen knows.
enum
{
    REQ_CHANGE_NAME = 14,
    REQ_CHANGE_PASSWORD = 50,
    REQ_UPLOAD_PHOTO = 71,
    REQ_UPDATE_INFO = 82,
    REQ_DELETE_AVATAR = 102,
    REQ_AVATAR_LIST = 103,
};

constexpr int kErrorTitle = 22;
constexpr int kNoticeTitle = 241;
constexpr int kPasswordChangedText = 191;
constexpr int kWrongPasswordText = 142;
// Room for the 7 characters of the prefix, a name of up to 15 and the terminator, 23 in all; a
// longer name would be cut by snprintf.
constexpr int kStampNameSize = 64;

bool IsEmpty(const char* text)
{
    return !text || !text[0];
}

// Null counts as empty, since strcmp must not be given null. The comparison is case-sensitive, so
// changing only a letter's case in the name counts as a rename.
bool Same(const char* a, const char* b)
{
    return std::strcmp(a ? a : "", b ? b : "") == 0;
}

} // namespace

// The order of the tests decides which error shows: an empty name hides a bad address. The box
// returns to the page that was showing, so the user can correct the entry.
bool OrvixStateProfile::CheckProfile()
{
    int code = 0;
    if (IsEmpty(m_userName))
        code = 46;
    else if (IsEmpty(m_email))
        code = 54;
    else if (!CheckEmail(m_email))
        code = 55;
    else if (!CheckInput(m_userName))
        code = 1003;
    if (code != 0)
        ShowBox(kErrorTitle, GetErrorString(code), m_subState);
    return code == 0;
}

// Sends only the first request that is needed; each later step starts from the answer to the one
// before, in OnRequestSuccess. With a new name and a new avatar, the name's answer leads to
// SendNextSaveStep, which finds the information unchanged and sends the avatar.
void OrvixStateProfile::Save()
{
    if (!CheckProfile())
        return;
    Wait(Main);
    if (!SendChangeUsername())
        SendNextSaveStep();
}

// After the name: the information, else the avatar, else the user
// information that ends every save.
void OrvixStateProfile::SendNextSaveStep()
{
    // Each sender returns true once it has sent something, so the && stops there and just one
    // request goes out.
    if (!SendChangeUserInfo() && !SendChangeAvatar())
        m_gl_user->sendGetUserInfo(nullptr);
}

bool OrvixStateProfile::SendChangeUsername()
{
    if (Same(m_userName, m_gl_user->getUserName()))
        return false;
    m_gl_user->sendChangeUserName(m_gl_user->getUserName(), m_gl_user->getPassword(), m_userName);
    return true;
}

bool OrvixStateProfile::SendChangeUserInfo()
{
    // Countries are compared as indexes because m_country holds one; the account's value goes
    // through the same conversion as in the constructor.
    if (Same(m_email, m_gl_user->getEmail()) && m_emailFlag == m_gl_user->getEmailFlag() &&
        m_country == CountryToIndex(m_gl_user->getCountry()))
        return false;
    m_gl_user->sendUpdateUserInfo(m_email, m_emailFlag, IndexToCountry(m_country), nullptr, nullptr, -1, nullptr);
    return true;
}

// A choice of -1 means no avatar was picked, and an id equal to the account's apart from case
// counts as unchanged. The request is the one a new photo uses, here with an id from the list.
bool OrvixStateProfile::SendChangeAvatar()
{
    const char* chosen = m_chosenAvatar >= 0 ? m_gl_user->getUserAvatarId(m_chosenAvatar) : nullptr;
    const char* current = m_gl_user->getAvatarId();
    if (!chosen || strcasecmp(chosen, current ? current : "") == 0)
        return false;
    m_gl_user->sendUploadUserPhoto(chosen);
    return true;
}

void OrvixStateProfile::ChangePassword()
{
    // The first failing test sets the error. The old password is compared with the one held by the
    // user component, so a mistyped one is reported without a request, and the two new entries are
    // compared last.
    const char* error = nullptr;
    if (IsEmpty(m_oldPassword))
        error = GetErrorString(1001);
    else if (!Same(m_oldPassword, m_gl_user->getPassword()))
        error = GetString(kWrongPasswordText, -1);
    else if (IsEmpty(m_newPassword))
        error = GetErrorString(1002);
    else if (!CheckInput(m_newPassword) || !CheckInput(m_oldPassword) || !CheckInput(m_verifyPassword))
        error = GetErrorString(1003);
    else if (!Same(m_newPassword, m_verifyPassword))
        error = GetErrorString(1000);
    if (error) {
        ShowBox(kErrorTitle, error, m_subState);
        return;
    }
    if (Same(m_newPassword, m_oldPassword)) {
        // The same notice as a success, without a request.
        ShowBox(kNoticeTitle, GetString(kPasswordChangedText, -1), m_subState);
        // ShowBox alone would lead back to the password page; this flag makes the dismissal close
        // that page instead.
        m_backToMainAfterBox = true;
        return;
    }
    Wait(PasswordPage);
    m_gl_user->sendChangePassword(m_gl_user->getUserName(), m_oldPassword, m_newPassword, m_verifyPassword);
}

void OrvixStateProfile::OnRequestSuccess(int id, const char* data, int length)
{
    switch (id) {
    case REQ_CHANGE_NAME:
        PN_DEBUG_OUT("[OrvixStateProfile] Change username OK!\n");
        OnNameChanged();
        break;
    case REQ_CHANGE_PASSWORD:
        PN_DEBUG_OUT("[OrvixStateProfile] Change password OK!\n");
        // Set before saving, because SaveUserInfo is given the password read back from the user
        // component. The entry still holds what was sent, as touches are swallowed while waiting.
        m_gl_user->setPassword(m_newPassword);
        SaveUserInfo(m_bAutoLogin, m_gl_user->getUserName(), m_gl_user->getPassword(), 0);
        ShowBox(kNoticeTitle, GetString(kPasswordChangedText, -1), m_returnState);
        m_backToMainAfterBox = true;
        break;
    case REQ_UPLOAD_PHOTO:
        // One request id serves two purposes: with the flag set, the answer belongs to a photo
        // sent by UploadPhoto, and the list is loaded again to include it. Otherwise it is the
        // save chain's change of avatar.
        if (m_avatarOpPending) {
            PN_DEBUG_OUT("[OrvixStateProfile] Upload avatar OK!\n");
            m_gl_user->sendGetAvatarList();
            m_avatarOpPending = false;
        } else {
            PN_DEBUG_OUT("[OrvixStateProfile] Change avatar OK!\n");
            OnAvatarApplied();
        }
        break;
    case REQ_USER_INFO:
        PN_DEBUG_OUT("[OrvixStateProfile] Reget user info OK!\n");
        OnUserInfo();
        break;
    case REQ_UPDATE_INFO:
        PN_DEBUG_OUT("[OrvixStateProfile] Change user info OK!\n");
        // The name step lies before this one, so only the avatar or the closing user information
        // can follow.
        if (!SendChangeAvatar())
            m_gl_user->sendGetUserInfo(nullptr);
        break;
    case REQ_AVATAR:
        PN_DEBUG_OUT("[OrvixStateProfile] Download avatar data OK!\n");
        OnAvatarPicture(data, length);
        break;
    case REQ_DELETE_AVATAR:
        PN_DEBUG_OUT("[OrvixStateProfile] Delete avatar data OK!\n");
        AfterDeletion();
        break;
    case REQ_AVATAR_LIST:
        PN_DEBUG_OUT("[OrvixStateProfile] Load avatar info list OK!\n");
        OnAvatarList();
        break;
    default:
        OrvixState::OnRequestSuccess(id, data, length);
        break;
    }
}

void OrvixStateProfile::OnNameChanged()
{
    const char* oldName = m_gl_user->getUserName();
    SaveUserInfo(m_bAutoLogin, m_userName, m_gl_user->getPassword(), 0);
    MoveConditionsStamp(oldName, m_userName);
    // Makes OnUserInfo log the chat in again instead of closing the screen at once.
    m_nameChanged = true;
    SendNextSaveStep();
}

// The stamp of the conditions the user accepted follows the new name; the
// old name's file keeps its first byte only.
void OrvixStateProfile::MoveConditionsStamp(const char* oldName, const char* newName)
{
    char oldFile[kStampNameSize];
    char newFile[kStampNameSize];
    std::snprintf(oldFile, sizeof oldFile, "gcTime_%s", oldName ? oldName : "");
    std::snprintf(newFile, sizeof newFile, "gcTime_%s", newName);
    char* stamp = nullptr;
    int length = 0;
    // Without a file under the old name there is nothing to carry over. When the load succeeds,
    // the buffer belongs to this method and is freed after both writes.
    if (!LoadFileFromLocal(oldFile, stamp, length))
        return;
    SaveFileToLocal(newFile, stamp, length);
    SaveFileToLocal(oldFile, stamp, 1);
    delete[] stamp;
}

// Runs only after SendChangeAvatar has sent an id, so m_chosenAvatar is a list index here. The
// shared picture is freed and replaced from the cache, then the account's id is set to match
// before the final request of the save.
void OrvixStateProfile::OnAvatarApplied()
{
    const char* chosen = m_gl_user->getUserAvatarId(m_chosenAvatar);
    delete g_pAvatarImage;
    g_pAvatarImage = LoadPicFromLocal(chosen);
    m_gl_user->setAvatarId(chosen);
    m_gl_user->sendGetUserInfo(nullptr);
}

// After a rename the screen stays open until the new chat login is answered; OnChatConnected then
// closes it.
void OrvixStateProfile::OnUserInfo()
{
    if (!m_nameChanged) {
        m_handler->PopOrvixState(true);
        return;
    }
    m_gl_chat->Logout();
    // A chat that cannot even start would leave the screen waiting for ever.
    if (!m_gl_chat->Login(m_gl_user->getUserName(), m_gl_user->getPassword())) {
        PN_DEBUG_OUT("[OrvixStateProfile] Relogin chat server failed!\n");
        m_handler->PopOrvixState(true);
    }
}

void OrvixStateProfile::OnChatConnected()
{
    PN_DEBUG_OUT("[OrvixStateProfile] Relogin chat server OK!\n");
    m_handler->PopOrvixState(true);
}

void OrvixStateProfile::OnRequestFailure(int id, int code)
{
    // The keep-alive is the login component's: the user component may be
    // waiting for an answer (an avatar operation's among them) that another
    // request would cancel.
    if (id == kKeepAliveRequest) {
        OrvixState::OnRequestFailure(id, code);
        return;
    }
    // A failed picture download shows no box, so the grid stays usable. For other failures
    // m_returnState is left as Wait set it: a refused password change returns to the password
    // page.
    if (id != REQ_AVATAR) {
        m_messageBox->SetTitle(GetString(kErrorTitle, -1));
        m_messageBox->SetText(GetErrorString(code));
        m_subState = MessageBox;
        PN_DEBUG_OUT("[OrvixStateProfile] OnRequestFailure.\n");
    }
    // Asks again for the first picture still missing, which may be the one that has just failed.
    CheckAvatarList();
    // A failed upload, or the deletion it waited for, drops the photo.
    if (m_avatarOpPending && (id == REQ_UPLOAD_PHOTO || id == REQ_DELETE_AVATAR))
        DropPhoto();
    // Cleared only after the test above has read it; a flag left set would make a later change of
    // avatar look like a photo upload.
    m_avatarOpPending = false;
    // Requests with a log line of their own stop here; the others, except the pictures, go on to
    // the base.
    if (const char* log = FailureLog(id))
        PN_DEBUG_OUT("%s", log);
    else if (id != REQ_AVATAR)
        OrvixState::OnRequestFailure(id, code);
}

const char* OrvixStateProfile::FailureLog(int id)
{
    switch (id) {
    case REQ_CHANGE_NAME:
        return "[OrvixStateProfile] Change username failed!\n";
    case REQ_CHANGE_PASSWORD:
        return "[OrvixStateProfile] Change password failed!\n";
    case REQ_UPLOAD_PHOTO:
        return "[OrvixStateProfile] Change avatar failed!\n";
    case REQ_UPDATE_INFO:
        return "[OrvixStateProfile] Change user info failed!\n";
    default:
        return nullptr;
    }
}

} // namespace orvix
