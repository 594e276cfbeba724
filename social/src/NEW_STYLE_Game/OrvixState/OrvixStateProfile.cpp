// The profile screen's construction, buttons, touches and frame.
#include "NEW_STYLE_Game/OrvixState/OrvixStateProfile.h"

#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixMenuItem.h"
#include "NEW_STYLE_Game/OrvixState/LoginServiceText.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateEdit.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "Online/TavrixUser.h"
#include "System/CGLImage.h"
#include "System/OrvixEvent.h"
#include "System/StringManager.h"

#include <cstdio>
#include <cstring>

namespace orvix {

namespace {

constexpr int kButtonFont = 5;
constexpr int kCheckFont = 3;
constexpr int kFieldFont = 6;
constexpr int kAnchorLeftMiddle = 6;
constexpr int kAnchorTopLeft = 20;
constexpr int kButtonFrame = 137;
constexpr int kButtonSelectedFrame = 142;
constexpr int kCheckOnFrame = 16;
constexpr int kCheckOffFrame = 17;
constexpr int kCheckSelectedFrame = 18;
constexpr int kFieldFrame = 83;
constexpr int kChangeFrame = 99;
constexpr int kChangeSelectedFrame = 100;
constexpr int kLanguageSlots = 6;

struct ButtonSpec
{
    int id;
    _TouchRect rect;
};

// clang-format off
constexpr ButtonSpec kMainButtons[] = {
    { OrvixStateProfile::ITEM_AVATAR,   { 144, 80, 79, 26 } },
    { OrvixStateProfile::ITEM_COUNTRY,  { 382, 80, 79, 26 } },
    { OrvixStateProfile::ITEM_NAME,     { 382, 139, 79, 26 } },
    { OrvixStateProfile::ITEM_PASSWORD, { 382, 173, 79, 26 } },
    { OrvixStateProfile::ITEM_EMAIL,    { 382, 207, 79, 26 } },
};
constexpr _TouchRect kCheckBox{ 120, 250, 280, 32 };

struct FieldSpec
{
    int id;
    int title;
    _TouchRect rect;
};
constexpr FieldSpec kPasswordFields[] = {
    { OrvixStateProfile::ITEM_OLD_PASSWORD,    48, { 56, 74, 368, 54 } },
    { OrvixStateProfile::ITEM_NEW_PASSWORD,    49, { 56, 130, 368, 54 } },
    { OrvixStateProfile::ITEM_VERIFY_PASSWORD, 50, { 56, 186, 368, 54 } },
};
// clang-format on
constexpr FieldSpec kChangeButton{ OrvixStateProfile::ITEM_CHANGE_PASSWORD, 51, { 368, 277, 113, 38 } };

// Each language has its own button pictures.
int LanguageFrameOffset()
{
    // A slot outside 0 to 5 reads entry 0, so an unexpected language still gets a valid picture
    // offset.
    const int slot = GetLanguageSlot();
    return UNO_LANG_MAP[slot >= 0 && slot < kLanguageSlots ? slot : 0];
}

// Each item has to be added before it is looked up by id, because the result of the lookup is used
// without a null check. The caller owns the returned menu, while its items report to the observer.
std::unique_ptr<OrvixMenu> BuildMainMenu(TavrixObserver* observer)
{
    auto menu = std::make_unique<OrvixMenu>(0, 0);
    const int language = LanguageFrameOffset();
    for (const ButtonSpec& spec : kMainButtons) {
        menu->AddMenuItem(observer, spec.id, nullptr, spec.rect);
        OrvixMenuItem* item = menu->GetItemById(spec.id);
        item->SetPic(0, kButtonFrame + language, spec.rect.x, spec.rect.y);
        // The selected picture starts 7 pixels further left and up than the plain one: the avatar
        // button at 144, 80 draws it at 137, 73.
        item->SetSelPic(0, kButtonSelectedFrame + language, spec.rect.x - 7, spec.rect.y - 7);
        item->SetFont(kButtonFont, -1);
        item->SetTitlePos(25, 13, kAnchorLeftMiddle, 0);
    }
    menu->AddMenuItem(observer, OrvixStateProfile::ITEM_EMAIL_FLAG, GetString(14, -1), kCheckBox);
    OrvixMenuItem* check = menu->GetItemById(OrvixStateProfile::ITEM_EMAIL_FLAG);
    // Starts unticked to match m_emailFlag, which starts false. SetEmailFlag changes the picture
    // only when the flag changes, so a different start here would leave the two out of step.
    check->SetPic(0, kCheckOffFrame, kCheckBox.x, kCheckBox.y);
    check->SetSelPic(0, kCheckSelectedFrame, kCheckBox.x - 5, kCheckBox.y - 5);
    check->SetFont(kCheckFont, -1);
    check->SetTitlePos(30, 13, kAnchorLeftMiddle, 250);
    return menu;
}

std::unique_ptr<OrvixMenu> BuildPasswordMenu(TavrixObserver* observer)
{
    auto menu = std::make_unique<OrvixMenu>(0, 0);
    for (const FieldSpec& spec : kPasswordFields) {
        menu->AddMenuItem(observer, spec.id, GetString(spec.title, -1), spec.rect);
        OrvixMenuItem* item = menu->GetItemById(spec.id);
        // The field's picture begins 22 pixels below the item's top, which leaves the title its
        // own line above it: the old password's item starts at 74 and its field at 96.
        item->SetPic(0, kFieldFrame, spec.rect.x, spec.rect.y + 22);
        item->SetFont(kFieldFont, -1);
        item->SetTitlePos(8, 5, kAnchorTopLeft, 0);
    }
    menu->AddMenuItem(observer, kChangeButton.id, GetString(kChangeButton.title, -1), kChangeButton.rect);
    OrvixMenuItem* change = menu->GetItemById(kChangeButton.id);
    change->SetPic(0, kChangeFrame, 0, 0);
    change->SetSelPic(0, kChangeSelectedFrame, 0, 0);
    change->SetFont(kButtonFont, -1);
    change->SetTitlePos(8, 5, kAnchorTopLeft, 0);
    return menu;
}

// Null gives an empty string, and text too long for the array is cut at size - 1 characters, so
// the result is terminated for any size above zero.
void CopyText(char* out, int size, const char* text)
{
    std::snprintf(out, size_t(size), "%s", text ? text : "");
}

bool IsPress(const _event& event)
{
    return event.type == _event::TOUCH_BEGAN;
}

} // namespace

unsigned char* pPicBuf = nullptr;
int iPicLength = 0;
bool isAvatarChanged = false;

// Fills the screen's copies from the account, so that leaving without saving changes nothing
// there. The main menu has to be built before SetEmailFlag, which looks up the check box in it
// without testing the menu pointer.
OrvixStateProfile::OrvixStateProfile(OrvixStateHandler* handler) : OrvixState(handler, true)
{
    CopyText(m_email, kEmailSize, m_gl_user->getEmail());
    CopyText(m_userName, kNameSize, m_gl_user->getUserName());
    CopyText(m_avatarId, kAvatarIdSize, m_gl_user->getAvatarId());
    m_country = CountryToIndex(m_gl_user->getCountry());
    m_mainMenu = BuildMainMenu(this);
    SetEmailFlag(m_gl_user->getEmailFlag());
    m_passwordMenu = BuildPasswordMenu(this);
    m_confirmMenu.reset(COrvixMessageBox::GenerateConfirmMenu(this));
    for (int id : { ITEM_BACK, ITEM_GO })
        if (OrvixMenuItem* item = m_menu->GetItemById(id))
            item->SetTitle("");
    if (!m_messageBox)
        m_messageBox = new COrvixMessageBox(nullptr, nullptr);
    CopyText(m_selectedAvatarId, kAvatarIdSize, m_gl_user->getAvatarId());
}

OrvixStateProfile::~OrvixStateProfile()
{
    // A photo picked for this screen goes with it.
    DropPhoto();
}

// Null stands both for an index outside the list and for a picture that is still missing, so
// callers need one test for the two cases.
CGLImage* OrvixStateProfile::GetAvatarImage(int i) const
{
    return i >= 0 && i < GetAvatarImageCount() ? m_avatarImages[size_t(i)].get() : nullptr;
}

void OrvixStateProfile::SetEmailFlag(bool on)
{
    if (m_emailFlag == on)
        return;
    if (OrvixMenuItem* check = m_mainMenu->GetItemById(ITEM_EMAIL_FLAG))
        check->SetPic(0, on ? kCheckOnFrame : kCheckOffFrame, kCheckBox.x, kCheckBox.y);
    m_emailFlag = on;
}

// Busy makes HandleEvent swallow touches until an answer moves the screen on. The return state is
// not entered here: it is where the message box of a failed request leads once it is dismissed. A
// save that fails after Wait(Main) thus ends on the main page again.
void OrvixStateProfile::Wait(int returnState)
{
    m_returnState = returnState;
    m_subState = Busy;
}

// The return state is passed by value, so a caller may hand over m_subState itself to come back to
// the page it is on.
void OrvixStateProfile::ShowBox(int title, const char* text, int returnState)
{
    m_messageBox->SetTitle(GetString(title, -1));
    m_messageBox->SetText(text);
    m_returnState = returnState;
    m_subState = MessageBox;
}

// The limit leaves out the terminator: callers pass the array's size less one, 15 characters for a
// name and 127 for an e-mail address. The buffer is this screen's own member, handed over by
// pointer.
void OrvixStateProfile::PushEntry(int title, char* buffer, bool password, int maxLength)
{
    m_handler->PushOrvixState(
        new OrvixStateEdit(m_handler, GetString(title, -1), buffer, password, unsigned(maxLength), false));
}

// Go is off while the page is open, since the page has its own change button, and back carries a
// title only there. Entering and leaving through this method keeps both buttons and the sub-state
// in step.
void OrvixStateProfile::OpenPasswordPage(bool open)
{
    EnableGo(!open);
    if (OrvixMenuItem* back = m_menu->GetItemById(ITEM_BACK))
        back->SetTitle(open ? GetString(0, -1) : "");
    m_subState = open ? PasswordPage : Main;
}

void OrvixStateProfile::OnMenuItemClicked(int id)
{
    bool handled = false;
    ClickByPage(id, handled);
    if (!handled)
        ClickAnywhere(id);
}

// Gives back and go their meaning on the current page. Whatever is left unhandled goes on to
// ClickAnywhere, where the item ids alone decide.
void OrvixStateProfile::ClickByPage(int id, bool& handled)
{
    handled = id == ITEM_BACK || id == ITEM_GO;
    switch (m_subState) {
    case Main:
        if (id == ITEM_GO)
            Save();
        else if (id == ITEM_BACK)
            m_handler->PopOrvixState(true);
        break;
    case AvatarPage:
        if (id == ITEM_GO) {
            // Slot 0 of the grid is the photo cell, so slot 3 is avatar 2 of the list. Only go
            // takes the pick over; back leaves the earlier choice as it was.
            m_chosenAvatar = m_picker.pickedSlot - 1;
            CopyText(m_avatarId, kAvatarIdSize, m_selectedAvatarId);
        }
        if (handled)
            m_subState = Main;
        break;
    case CountryPage:
        // Country slots have no extra cell in front, so the slot is the country index itself.
        if (id == ITEM_GO)
            m_country = m_picker.pickedSlot;
        if (handled)
            m_subState = Main;
        break;
    case PasswordPage:
        // Go stays unhandled on this page and falls through to ClickAnywhere, which ignores it.
        handled = id == ITEM_BACK;
        if (handled)
            OpenPasswordPage(false);
        break;
    default:
        handled = false;
        break;
    }
}

void OrvixStateProfile::ClickAnywhere(int id)
{
    switch (id) {
    case ITEM_AVATAR:
        // The avatar page opens only when the list arrives, in OnAvatarList; until then the screen
        // is busy, and a failure leads back to the main page.
        m_gl_user->sendGetAvatarList();
        Wait(Main);
        break;
    case ITEM_COUNTRY:
        m_picker.SetUpCountries(m_country);
        m_subState = CountryPage;
        break;
    case ITEM_NAME:
        PushEntry(44, m_userName, false, kNameSize - 1);
        break;
    case ITEM_EMAIL:
        PushEntry(43, m_email, false, kEmailSize - 1);
        break;
    case ITEM_PASSWORD:
        // Clears all three entries, so the page opens empty each time and no earlier typing can be
        // sent again.
        std::memset(m_oldPassword, 0, kNameSize);
        std::memset(m_newPassword, 0, kNameSize);
        std::memset(m_verifyPassword, 0, kNameSize);
        OpenPasswordPage(true);
        break;
    case ITEM_EMAIL_FLAG:
        // Without an e-mail address the box can't be ticked: the expression is false whatever the
        // flag was. With an address it toggles.
        SetEmailFlag(m_email[0] != '\0' && !m_emailFlag);
        break;
    case ITEM_OLD_PASSWORD:
        PushEntry(48, m_oldPassword, true, kNameSize - 1);
        break;
    case ITEM_NEW_PASSWORD:
        PushEntry(49, m_newPassword, true, kNameSize - 1);
        break;
    case ITEM_VERIFY_PASSWORD:
        PushEntry(50, m_verifyPassword, true, kNameSize - 1);
        break;
    case ITEM_CHANGE_PASSWORD:
        ChangePassword();
        break;
    case ITEM_YES:
    case ITEM_NO:
        ConfirmAvatar(id == ITEM_YES);
        break;
    default:
        break;
    }
}

// The page's own menu is asked first, and only an event it doesn't take reaches the base with back
// and go. While busy, the default branch reports every event as handled, so nothing can be pressed
// during a request.
bool OrvixStateProfile::HandleEvent(const _event& event)
{
    switch (m_subState) {
    case Main:
        return m_mainMenu->HandleEvent(event) || OrvixState::HandleEvent(event);
    case PasswordPage:
        return m_passwordMenu->HandleEvent(event) || OrvixState::HandleEvent(event);
    case AvatarPage:
        return HandleEventSelAvatar(event);
    case CountryPage:
        return HandleEventSelCountry(event);
    case ReplacePage:
        return HandleEventReplace(event);
    case AvatarConfirm:
        return m_confirmMenu->HandleEvent(event);
    case MessageBox:
        return HandleMessageBoxEvent(event);
    default:
        return true;
    }
}

const OrvixMenu* OrvixStateProfile::GetShownPageMenu() const
{
    switch (m_subState) {
    case Main:
        return m_mainMenu.get();
    case PasswordPage:
        return m_passwordMenu.get();
    case AvatarConfirm:
        return m_confirmMenu.get();
    default:
        return nullptr;
    }
}

// The first press dismisses the box, and the order of the tests decides what follows: a password
// notice closes the password page, a waiting photo is uploaded, and otherwise the stored return
// state is entered. Other events are swallowed.
bool OrvixStateProfile::HandleMessageBoxEvent(const _event& event)
{
    if (!IsPress(event))
        return true;
    SpendTouch();
    if (m_backToMainAfterBox) {
        m_backToMainAfterBox = false;
        OpenPasswordPage(false);
    } else if (isAvatarChanged) {
        UploadPhoto();
    } else {
        m_subState = m_returnState;
    }
    return true;
}

void OrvixStateProfile::UpdateAnimation()
{
    switch (m_subState) {
    case AvatarPage:
        UpdatePicker(true);
        // Polled each frame because the photo library's callback is static and only sets a flag;
        // the photo is picked up once the avatar page is showing.
        CheckNewPhoto();
        break;
    case CountryPage:
        UpdatePicker(false);
        break;
    case Main:
        // The address can be emptied in the entry screen after the box was ticked, so the flag is
        // dropped here to keep it from standing without an address.
        if (m_email[0] == '\0')
            SetEmailFlag(false);
        break;
    case AvatarConfirm:
        m_confirmMenu->Update();
        break;
    default:
        break;
    }
    m_mainMenu->Update();
    m_passwordMenu->Update();
    OrvixState::UpdateAnimation();
}

} // namespace orvix
