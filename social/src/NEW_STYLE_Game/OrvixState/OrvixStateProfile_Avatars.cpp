// The profile screen's avatars: the list and its pictures, the choice of an
// avatar, the deletion of own uploads and the upload of a picked photo.
#include "NEW_STYLE_Game/OrvixState/OrvixStateProfile.h"

#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/FormatPackString.h"
#include "NEW_STYLE_Game/OrvixBase64.h"
#include "NEW_STYLE_Game/OrvixUtil.h"
#include "Online/TavrixAvatarId.h"
#include "Online/TavrixUser.h"
#include "System/CGLImage.h"
#include "System/StringManager.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace orvix {

namespace {

constexpr int kErrorTitle = 22;
constexpr int kAvatarTitle = 38;
constexpr int kUnavailableTexts[] = { 212, 213 }; // avatar states 1 and 2
constexpr int kDeleteText = 214;
constexpr int kUploadText = 211;
constexpr int kReplaceText = 215;
constexpr int kYesNo = 1;
constexpr int kBoxTextSize = 512;

bool SameId(const char* a, const char* b)
{
    return strcasecmp(a ? a : "", b ? b : "") == 0;
}

} // namespace

// Static, so it has no screen to change: it only raises the flag that CheckNewPhoto polls. Closing
// the library without a pick leaves the flag false.
void OrvixStateProfile::CallBackEndPhotoLibrary()
{
    isAvatarChanged = pPicBuf && iPicLength != 0;
}

// Resets all three globals together, so a second call finds nothing left to free.
void OrvixStateProfile::DropPhoto()
{
    delete[] pPicBuf;
    pPicBuf = nullptr;
    iPicLength = 0;
    isAvatarChanged = false;
}

bool OrvixStateProfile::IsOwnUpload(int avatar) const
{
    const char* id = m_gl_user->getUserAvatarId(avatar);
    return id && !IsStockAvatar(id);
}

bool OrvixStateProfile::IsPictureLoaded(int avatar) const
{
    return GetAvatarImage(avatar) != nullptr;
}

int OrvixStateProfile::CountOwnUploads() const
{
    int count = 0;
    for (int i = 0; i < m_gl_user->getNumberAvatarList(); ++i)
        count += IsOwnUpload(i) ? 1 : 0;
    return count;
}

bool OrvixStateProfile::IsReplaceCandidate(int avatar) const
{
    return avatar != m_picker.pickedSlot - 1 && IsOwnUpload(avatar);
}

// The && lets k count down at candidates only. With own uploads at 2, 5 and 7, avatar 5 the
// current pick and k = 1, avatar 2 lowers k to 0, avatar 5 is skipped and 7 is returned.
int OrvixStateProfile::ReplaceCandidate(int k) const
{
    for (int i = 0; i < m_gl_user->getNumberAvatarList(); ++i)
        if (IsReplaceCandidate(i) && k-- == 0)
            return i;
    return -1;
}

// Rebuilds the pictures so that index i matches entry i of the list. The old ones are freed here,
// so pointers from GetAvatarImage don't outlive the call.
void OrvixStateProfile::LoadAvatarListFromLocal()
{
    m_avatarImages.clear();
    const int count = m_gl_user->getNumberAvatarList();
    m_avatarImages.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        m_avatarImages.emplace_back(LoadPicFromLocal(m_gl_user->getUserAvatarId(i)));
}

bool OrvixStateProfile::CheckAvatarList()
{
    for (int i = 0; i < GetAvatarImageCount(); ++i) {
        if (!m_avatarImages[size_t(i)]) {
            m_gl_user->sendDownloadAvatar(m_gl_user->getUserAvatarId(i));
            // Remembers which entry the answer belongs to. OnAvatarPicture stores it there and
            // calls this method again, which walks through the gaps one at a time.
            m_downloadingAvatar = i;
            return false;
        }
    }
    return true;
}

// Positions shift when uploads are added or deleted, so both the saved choice and the grid's pick
// are found again by id. A choice that is gone falls back to the account's avatar, and a lost pick
// falls back to the choice.
void OrvixStateProfile::OnAvatarList()
{
    bool chosenFound = false;
    bool selectedFound = false;
    const int count = m_gl_user->getNumberAvatarList();
    for (int i = 0; i < count; ++i) {
        const char* id = m_gl_user->getUserAvatarId(i);
        if (SameId(id, m_selectedAvatarId)) {
            m_picker.pickedSlot = i + 1;
            selectedFound = true;
        }
        if (SameId(id, m_avatarId)) {
            m_chosenAvatar = i;
            chosenFound = true;
        }
    }
    if (!chosenFound) {
        std::snprintf(m_avatarId, sizeof m_avatarId, "%s", m_gl_user->getAvatarId() ? m_gl_user->getAvatarId() : "");
        for (int i = 0; i < count; ++i)
            if (SameId(m_gl_user->getUserAvatarId(i), m_avatarId))
                m_chosenAvatar = i;
    }
    if (!selectedFound) {
        m_picker.pickedSlot = m_chosenAvatar + 1;
        std::snprintf(m_selectedAvatarId, sizeof m_selectedAvatarId, "%s", m_avatarId);
    }
    LoadAvatarListFromLocal();
    SetUpAvatarPage();
    m_subState = AvatarPage;
    CheckAvatarList();
}

void OrvixStateProfile::OnAvatarPicture(const char* data, int length)
{
    // The list may have changed since the picture was asked for.
    if (m_downloadingAvatar < 0 || m_downloadingAvatar >= GetAvatarImageCount())
        return;
    const char* id = m_gl_user->getUserAvatarId(m_downloadingAvatar);
    m_avatarImages[size_t(m_downloadingAvatar)].reset(PictureFromAnswer(id, data, length));
    CheckAvatarList();
}

void OrvixStateProfile::TapAvatar(int slot, int x)
{
    if (slot >= m_picker.itemCount || slot == m_picker.picked)
        return;
    if (m_picker.deleteMode) {
        // Only an own upload with its picture loaded can be deleted, and not the avatar the
        // account is using; the photo cell in slot 0 is ruled out too.
        const int avatar = slot - 1;
        if (slot < 1 || !IsOwnUpload(avatar) || SameId(m_gl_user->getUserAvatarId(avatar), m_gl_user->getAvatarId()) ||
            !IsPictureLoaded(avatar))
            return;
        m_messageBox->SetTitle(GetString(kAvatarTitle, -1));
        m_messageBox->SetText(GetString(kDeleteText, -1));
        m_messageBox->SetButtonType(kYesNo);
        m_subState = AvatarConfirm;
        // Keeps the slot for ConfirmAvatar, which deletes avatar picked - 1 and then resets it to
        // -1.
        m_picker.picked = slot;
        return;
    }
    if (slot == 0) {
        ShowPhotoLibrary(&pPicBuf, &iPicLength, CallBackEndPhotoLibrary);
        return;
    }
    if (!IsPictureLoaded(slot - 1))
        return;
    const int state = m_gl_user->getUserAvatarState(slot - 1);
    // The state selects its text by state - 1, so state 2 shows string 213.
    if (state == 1 || state == 2)
        ShowBox(kErrorTitle, GetString(kUnavailableTexts[state - 1], -1), AvatarPage);
    else
        m_picker.StartFlight(slot, m_picker.Column(x), m_avatarFlyTarget);
}

// Two questions share this dialog, and the photo flag tells them apart: replacing an upload when
// it is set, deleting one when it is not.
void OrvixStateProfile::ConfirmAvatar(bool yes)
{
    if (isAvatarChanged) {
        // A photo beyond the ten uploads: yes picks the upload it replaces.
        if (yes) {
            // Only the flag is cleared; the photo's bytes stay for the upload that follows the
            // choice.
            isAvatarChanged = false;
            m_subState = ReplacePage;
        } else {
            DropPhoto();
            m_picker.picked = -1;
            m_subState = AvatarPage;
        }
        return;
    }
    if (yes) {
        m_gl_user->sendDelCustomAvatar(m_gl_user->getUserAvatarId(m_picker.picked - 1));
        Wait(AvatarPage);
    } else {
        m_subState = AvatarPage;
    }
    m_picker.picked = -1;
}

void OrvixStateProfile::CheckNewPhoto()
{
    if (!isAvatarChanged)
        return;
    // Nine own uploads still leave room for this one; at ten the user is asked about a
    // replacement. The flag stays set, so dismissing the box or answering the question knows a
    // photo waits.
    if (CountOwnUploads() < kMaxUploads) {
        char text[kBoxTextSize];
        FormatPackString(text, sizeof text, "\n%s", GetString(kUploadText, -1));
        ShowBox(kAvatarTitle, text, AvatarPage);
    } else {
        ShowBox(kAvatarTitle, GetString(kReplaceText, -1), AvatarPage);
        m_messageBox->SetButtonType(kYesNo);
        // Overrides the state ShowBox has just set, so the yes and no menu gets the touches.
        m_subState = AvatarConfirm;
    }
}

// The photo goes up as a double quote and its PNG bytes in Base64.
void OrvixStateProfile::UploadPhoto()
{
    isAvatarChanged = false;
    if (!pPicBuf || iPicLength <= 0) {
        DropPhoto();
        m_gl_user->sendGetAvatarList();
        Wait(AvatarPage);
        return;
    }
    char* encoded = nullptr;
    int encodedLength = 0;
    base64_encode(reinterpret_cast<const char*>(pPicBuf), iPicLength, encoded, encodedLength);
    // Two extra bytes hold the leading quote and the terminator: 16 encoded characters need 18.
    std::vector<char> upload(size_t(encodedLength) + 2, '\0');
    upload[0] = '"';
    std::memcpy(upload.data() + 1, encoded, size_t(encodedLength));
    delete[] encoded;
    // The raw bytes can go only now that the encoded copy is made.
    DropPhoto();
    m_gl_user->sendUploadUserPhoto(upload.data());
    m_avatarOpPending = true;
    Wait(AvatarPage);
}

// With the flag set, the deletion was making room for a photo, which goes up now; its answer then
// loads the list. A plain deletion loads the list directly.
void OrvixStateProfile::AfterDeletion()
{
    if (m_avatarOpPending)
        UploadPhoto();
    else
        m_gl_user->sendGetAvatarList();
}

} // namespace orvix
