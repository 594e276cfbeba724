#pragma once
// The player's account (state 1): avatar, country, user name, password (as
// stars), e-mail address and whether the service may send e-mail. Edits are
// made on the screen's copies; save sends them one request after the other
// (name 14, information 82, avatar 71, as changed), then asks for the user
// information (81) and closes the screen, after logging the chat in again
// under a new name. The password has a page of its own and changes at once
// (50).
//
// Avatars and countries are picked on two paged grids (ProfilePicker). On
// the avatar page a long press enters a delete mode for the player's own
// uploads (102), and the photo cell opens the photo library: the picked
// photo is uploaded (71) as a new avatar, after the player has chosen an
// old upload to replace when ten exist. Avatar pictures are cached in the
// Documents folder and downloaded one at a time when missing (101).
//
// OrvixStateProfile.cpp holds construction, the buttons, touches and
// frame; OrvixStateProfile_Answers.cpp the save chain, the password and the
// service's answers; OrvixStateProfile_Pages.cpp the account and password
// pages; OrvixStateProfile_Pickers.cpp the pickers' touches and frames;
// OrvixStateProfile_Avatars.cpp the avatar list, pictures, photo upload and
// deletion; OrvixStateProfile_PickerPages.cpp the pickers' drawing.

#include "NEW_STYLE_Game/OrvixState.h"
#include "NEW_STYLE_Game/OrvixState/ProfilePicker.h"
#include "NEW_STYLE_Game/OrvixTouchRect.h"

#include <memory>
#include <vector>

namespace orvix {

// The photo library's pick, shared with the platform glue: the picked photo
// as PNG bytes (64 x 64 pixels, a new[] array), their length, and whether a
// pick waits to be handled.
extern unsigned char* pPicBuf;
extern int iPicLength;
extern bool isAvatarChanged;

class OrvixStateProfile : public OrvixState
{
public:
    enum ProfileSubState
    {
        Main = 1,
        AvatarPage = 2,
        CountryPage = 3,
        PasswordPage = 4,
        AvatarConfirm = 5,
        ReplacePage = 6,
        Busy = 7,
        MessageBox = 8,
    };
    enum
    {
        ITEM_AVATAR = 0xA00,
        ITEM_COUNTRY = 0xA01,
        ITEM_NAME = 0xA02,
        ITEM_EMAIL = 0xA03,
        ITEM_PASSWORD = 0xA04,
        ITEM_EMAIL_FLAG = 0xA05,
        ITEM_OLD_PASSWORD = 0xA07,
        ITEM_NEW_PASSWORD = 0xA08,
        ITEM_VERIFY_PASSWORD = 0xA09,
        ITEM_CHANGE_PASSWORD = 0xA0B,
        ITEM_YES = 0x700,
        ITEM_NO = 0x701,
    };
    static constexpr int kNameSize = 16;
    static constexpr int kEmailSize = 128;
    // Holds any id of the avatar list.
    static constexpr int kAvatarIdSize = 128;
    // Own uploads the service keeps; a photo beyond them replaces one.
    static constexpr int kMaxUploads = 10;
    // Frames a press on an avatar is held before the delete mode.
    static constexpr int kLongPressFrames = 20;

    explicit OrvixStateProfile(OrvixStateHandler* handler);
    ~OrvixStateProfile() override;

    void OnMenuItemClicked(int id) override;
    void OnRequestSuccess(int id, const char* data, int length) override;
    void OnRequestFailure(int id, int code) override;
    // The chat is in again under the new name: the save is done.
    void OnChatConnected() override;
    bool HandleEvent(const _event& event) override;
    const OrvixMenu* GetShownPageMenu() const override;
    // A missing avatar picture is asked for.
    void SwitchState() override { CheckAvatarList(); }
    void UpdateAnimation() override;
    void Paint() override;
    int State() const override { return STATE_PROFILE; }
    bool IsProcess() const override { return m_subState == Busy; }

    void SetEmailFlag(bool on);
    // The first check that fails shows its error: true when all pass.
    bool CheckProfile();
    // Asks for the first missing avatar picture (101); true when none is.
    bool CheckAvatarList();
    // The avatars' pictures again from the cache, one per avatar of the list.
    void LoadAvatarListFromLocal();
    // The photo library's end: a photo waits when one was stored.
    static void CallBackEndPhotoLibrary();

    int GetSubState() const { return m_subState; }
    const ProfilePicker& Picker() const { return m_picker; }
    int GetCountry() const { return m_country; }
    int GetChosenAvatar() const { return m_chosenAvatar; }
    const char* GetAvatarId() const { return m_avatarId; }
    const char* GetSelectedAvatarId() const { return m_selectedAvatarId; }
    bool GetEmailFlag() const { return m_emailFlag; }
    int GetAvatarImageCount() const { return int(m_avatarImages.size()); }
    CGLImage* GetAvatarImage(int i) const;
    // The avatar drawn k-th on the replace page, or -1: the player's own
    // uploads in list order but the current pick.
    int ReplaceCandidate(int k) const;
    bool IsReplaceCandidate(int avatar) const;

private:
    void Wait(int returnState);
    void ShowBox(int title, const char* text, int returnState);
    void PushEntry(int title, char* buffer, bool password, int maxLength);
    void ClickByPage(int id, bool& handled);
    void ClickAnywhere(int id);
    void OpenPasswordPage(bool open);
    bool HandleMessageBoxEvent(const _event& event);

    // The save chain and the password.
    void Save();
    bool SendChangeUsername();
    bool SendChangeUserInfo();
    bool SendChangeAvatar();
    void SendNextSaveStep();
    void ChangePassword();
    void OnNameChanged();
    void MoveConditionsStamp(const char* oldName, const char* newName);
    void OnAvatarApplied();
    void OnUserInfo();
    static const char* FailureLog(int id);

    // The pickers.
    void SetUpAvatarPage();
    bool HandleEventSelAvatar(const _event& event);
    bool HandleEventSelCountry(const _event& event);
    bool HandleEventReplace(const _event& event);
    bool PressArrows(const _event& event);
    void HoldArrows(const _event& event);
    bool ReleaseArrows();
    void TapAvatar(int slot, int x);
    void UpdatePicker(bool avatars);
    void OnFlightEnded(bool avatars);

    // Avatars.
    void OnAvatarList();
    void OnAvatarPicture(const char* data, int length);
    void AfterDeletion();
    void ConfirmAvatar(bool yes);
    void CheckNewPhoto();
    void UploadPhoto();
    static void DropPhoto();
    bool IsOwnUpload(int avatar) const;
    bool IsPictureLoaded(int avatar) const;
    int CountOwnUploads() const;

    // Drawing.
    void PaintPage(int page);
    void PaintMain();
    void PaintChangePwd();
    void PaintSelAvatar();
    void PaintSelCountry();
    void PaintDelConfirm();
    void PaintReplace();
    void PaintListAvatar(int slot, int x, int y, int w, int h);
    void PaintAvatarCell(int cell);
    void PaintCountryCell(int cell);
    void PaintPickerFrame(int title);
    void PaintPageDots();
    void PaintArrows();
    void PaintFlag(int frame, int x, int y) const;
    void PaintStars(int font, const char* text, int x, int y, int anchor, int maxWidth = 0) const;

    _TouchRect m_avatarFlyTarget{ 28, 18, 0, 0 };
    _TouchRect m_countryFlyTarget{ 28, 18, 0, 0 };
    std::unique_ptr<OrvixMenu> m_mainMenu;
    std::unique_ptr<OrvixMenu> m_passwordMenu;
    std::unique_ptr<OrvixMenu> m_confirmMenu;
    int m_country = 1;
    char m_avatarId[kAvatarIdSize] = {};
    int m_chosenAvatar = -1;
    char m_email[kEmailSize] = {};
    char m_userName[kNameSize] = {};
    bool m_emailFlag = false;
    char m_oldPassword[kNameSize] = {};
    char m_newPassword[kNameSize] = {};
    char m_verifyPassword[kNameSize] = {};
    bool m_backToMainAfterBox = false;
    bool m_nameChanged = false;
    int m_subState = Main;
    int m_returnState = Main;
    ProfilePicker m_picker;
    // One picture per avatar of the list; null while missing.
    std::vector<std::unique_ptr<CGLImage>> m_avatarImages;
    int m_downloadingAvatar = -1;
    bool m_avatarOpPending = false;
    char m_selectedAvatarId[kAvatarIdSize] = {};
    int m_replacePressX = 0;
    int m_replacePressY = 0;
};

} // namespace orvix
