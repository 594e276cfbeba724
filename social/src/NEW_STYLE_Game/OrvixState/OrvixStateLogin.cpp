// The login screen's pages: construction, the sub-states, the buttons, the
// touch routing, the profile and the request watchdog.
#include "NEW_STYLE_Game/OrvixState/OrvixStateLogin.h"

#include "Core/Logs.h"
#include "NEW_STYLE_Game/COrvix.h"
#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OVQPlatform.h"
#include "NEW_STYLE_Game/OrvixMenu.h"
#include "NEW_STYLE_Game/OrvixSaveFiles.h"
#include "NEW_STYLE_Game/OrvixState/LoginServiceText.h"
#include "NEW_STYLE_Game/OrvixState/OrvixStateEdit.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "Online/TavrixLogin.h"
#include "Online/TavrixUser.h"
#include "System/OrvixEvent.h"
#include "System/StringManager.h"

#include <cstring>

namespace orvix {

namespace {

constexpr int kMessageTitle = 22;
constexpr int kForgotGoTitle = 42;
constexpr int kForgotGoFrame = 84;
// One less than the array sizes, which leaves room for the terminating zero.
constexpr int kNameLength = OrvixStateLogin::kNameSize - 1;
constexpr int kEmailLength = OrvixStateLogin::kEmailSize - 1;

// The input errors of the pages.
constexpr int kUserEmpty = 46;
constexpr int kPasswordEmpty = 47;
constexpr int kEmailEmpty = 54;
constexpr int kEmailInvalid = 55;
constexpr int kPasswordsDiffer = 1000;
constexpr int kInvalidCharacters = 1003;
constexpr int kRegisterPasswordEmpty = 1004;

// Takes the array by reference so that N is its real size; a plain pointer does not compile. The
// whole array is zeroed, not just its first character.
template <size_t N>
void Clear(char (&text)[N])
{
    std::memset(text, 0, N);
}

} // namespace

// The order matters. Entering the login page builds its menu and clears the name and password, so
// the profile is loaded afterwards. The saved password then decides on the automatic login, and
// the remember box is ticked once that decision is made.
OrvixStateLogin::OrvixStateLogin(OrvixStateHandler* handler) : OrvixState(handler, true)
{
    EnableGo(false);
    SetSubState(SUB_LOGIN);
    if (!m_messageBox)
        m_messageBox = new COrvixMessageBox(nullptr, nullptr);
    LoadProfile();
    // A saved password stands for the remembered login. With a saved name but no password the flag
    // is false, so the name is filled in and no request is sent.
    SetRememberMe(m_password[0] != '\0');
    if (m_bAutoLogin && m_user[0]) {
        Wait(SUB_LOGIN);
        SendLogin();
    } else {
        Clear(m_password);
    }
    SetRememberMe(true);
    m_confirmMenu.reset(COrvixMessageBox::GenerateConfirmMenu(this));
    CreateConditionsMenu();
}

OrvixStateLogin::~OrvixStateLogin() = default;

// Gives null for the waiting and message states, which have no page menu, and for a page whose
// menu has not been made yet.
OrvixMenu* OrvixStateLogin::GetPageMenu(int subState) const
{
    switch (subState) {
    case SUB_LOGIN:
        return m_loginMenu.get();
    case SUB_REGISTER:
        return m_registerMenu.get();
    case SUB_FORGOT:
        return m_forgotMenu.get();
    case SUB_CONDITIONS:
        return m_conditionsMenu.get();
    default:
        return nullptr;
    }
}

// Asking for the current sub-state does nothing, so its entry steps are not repeated. For example,
// a failed registration goes from SUB_WAIT to SUB_MESSAGE with SUB_REGISTER kept as the previous
// one. Leaving the message then enters SUB_REGISTER with SUB_MESSAGE as the previous one, which
// keeps the typed texts.
void OrvixStateLogin::SetSubState(int subState)
{
    if (subState == m_subState)
        return;
    // A message after a request returns to the page the request came from.
    if (!(subState == SUB_MESSAGE && m_subState == SUB_WAIT))
        m_previousSubState = m_subState;
    m_subState = subState;
    // Switched off before the entry steps, because the forgotten-password page switches it on
    // again there.
    EnableGo(false);
    EnterSubState(subState);
}

void OrvixStateLogin::EnterSubState(int subState)
{
    switch (subState) {
    // A page's menu is made the first time it shows; a page shown again
    // after its message or request keeps its texts.
    case SUB_LOGIN:
        CreateLoginMenu();
        if (m_previousSubState != SUB_MESSAGE)
            ClearPageTexts(SUB_LOGIN);
        break;
    case SUB_REGISTER:
        CreateRegisterMenu();
        // Arriving from the conditions page gives neither of these, so a new registration starts
        // with an empty form.
        if (m_previousSubState != SUB_MESSAGE && m_previousSubState != SUB_WAIT) {
            ClearPageTexts(SUB_REGISTER);
            SetEmailFlag(false);
        }
        break;
    case SUB_FORGOT: {
        EnableGo(true);
        OrvixMenuItem* go = m_menu->GetItemById(ITEM_GO);
        go->SetPic(0, kForgotGoFrame, 0, 0);
        go->SetSelPic(0, kForgotGoFrame + 1, 0, 0);
        go->SetTitle(GetString(kForgotGoTitle, -1));
        CreateForgotMenu();
        // The login, registration and forgotten-password pages share m_user, so a name typed on
        // another page would otherwise show up here.
        Clear(m_user);
        break;
    }
    case SUB_CONDITIONS:
        // Each visit starts unticked. The flag, the box and the accept button are set together
        // because OnAccept trusts the flag, not the picture.
        m_conditionsTicked = false;
        ShowTickBox(m_conditionsMenu.get(), ITEM_TICK, false);
        EnableAccept(false);
        LayoutConditions();
        break;
    case SUB_MESSAGE:
        m_messageBox->SetTitle(GetString(kMessageTitle, -1));
        // The text comes from m_errorCode, so the code has to be stored before the message state
        // is entered.
        m_messageBox->SetText(GetErrorString(m_errorCode));
        break;
    default:
        break;
    }
}

// The name and password serve several pages, while the repeated password and the email belong to
// registration alone.
void OrvixStateLogin::ClearPageTexts(int subState)
{
    Clear(m_user);
    Clear(m_password);
    if (subState == SUB_REGISTER) {
        Clear(m_verify);
        Clear(m_email);
    }
}

// Starts the watchdog's clock and blocks input until an answer comes. It sets the sub-state
// directly, so no entry steps run and the typed texts stay. The given page is where a message
// after the request will return.
void OrvixStateLogin::Wait(int page)
{
    m_requestTime = OVQGetMSCount();
    m_subState = SUB_WAIT;
    m_previousSubState = page;
    EnableGo(false);
}

const char* OrvixStateLogin::LanguageCode() const
{
    const int slot = GetLanguageSlot();
    // A language slot outside the table falls back to its first entry.
    return LANG_FOR_SERVER[slot >= 0 && slot < 6 ? slot : 0];
}

void OrvixStateLogin::SendLogin()
{
    const char* device = g_pOrvixInstance ? g_pOrvixInstance->GetDeviceText() : nullptr;
    m_gl_login->SendLogin(m_user, m_password, m_stamp, 1, false, device, LanguageCode());
}

// An empty country is replaced in the shared ovq_country itself, so later users of it see the
// fallback as well.
void OrvixStateLogin::SendCreate()
{
    if (!ovq_country[0])
        std::strcpy(ovq_country, "US");
    const char* device = g_pOrvixInstance ? g_pOrvixInstance->GetDeviceText() : nullptr;
    Wait(SUB_REGISTER);
    m_gl_user->sendRegister(m_user, m_password, m_email, ovq_country, m_emailFlag, device, LanguageCode());
}

// Fills the name and password arrays within their sizes. The stamp read with them is sent with the
// login and written back by SaveProfile.
void OrvixStateLogin::LoadProfile()
{
    ReadUserInfo(m_user, kNameSize, m_password, kNameSize, &m_stamp);
}

void OrvixStateLogin::SaveProfile()
{
    SaveUserInfo(m_bAutoLogin, m_user, m_password, m_stamp);
}

// The flag and its tick box change together, so the page always shows what SaveProfile will store.
void OrvixStateLogin::SetRememberMe(bool on)
{
    m_bAutoLogin = on;
    ShowTickBox(m_loginMenu.get(), ITEM_REMEMBER, on);
}

// An unchanged flag returns early, which lets UpdateAnimation and the form call this freely.
void OrvixStateLogin::SetEmailFlag(bool on)
{
    if (on == m_emailFlag)
        return;
    m_emailFlag = on;
    ShowTickBox(m_registerMenu.get(), ITEM_EMAIL_ME, on);
}

// The edit screen gets a pointer to this state's own array, not a copy, so the array must outlive
// it. The length excludes the terminator.
void OrvixStateLogin::PushEdit(int title, char* buffer, bool password, int maxLength)
{
    m_handler->PushOrvixState(
        new OrvixStateEdit(m_handler, GetString(title, -1), buffer, password, unsigned(maxLength), false));
}

// The code is stored first, since entering the message state reads it.
void OrvixStateLogin::ShowInputError(int code)
{
    m_errorCode = code;
    SetSubState(SUB_MESSAGE);
}

void OrvixStateLogin::OnMenuItemClicked(int id)
{
    switch (id) {
    case ITEM_BACK:
        if (m_subState == SUB_REGISTER || m_subState == SUB_FORGOT) {
            SetSubState(SUB_LOGIN);
        } else if (m_subState == SUB_CONDITIONS) {
            m_conditionsChanged = false;
            // Sets the sub-state directly, because entering the login page through SetSubState
            // from here would clear the typed name and password.
            m_subState = SUB_LOGIN;
        } else if (m_subState == SUB_LOGIN) {
            // Ends the overlay. (No spinner: a click arrives outside the
            // frame's drawing, where the 2D layer has no pass to end.)
            OrvixState::OnMenuItemClicked(id);
        }
        break;
    case ITEM_GO:
        if (m_subState != SUB_FORGOT)
            break;
        if (!m_user[0]) {
            ShowInputError(kUserEmpty);
            break;
        }
        // The name is checked before this point, so an empty one leads to the message and no
        // request starts.
        Wait(SUB_FORGOT);
        m_gl_user->sendRetrievalPassword(m_user);
        break;
    case ITEM_LOGIN:
        if (!m_user[0]) {
            ShowInputError(kUserEmpty);
        } else if (!m_password[0]) {
            ShowInputError(kPasswordEmpty);
        } else {
            Wait(SUB_LOGIN);
            SendLogin();
        }
        break;
    case ITEM_FORGOT:
        SetSubState(SUB_FORGOT);
        break;
    case ITEM_REGISTER:
        // Registration begins by asking for the conditions. The login page is the one to return to
        // if that request fails.
        Wait(SUB_LOGIN);
        m_gl_user->sendGetGeneralCondition(LanguageCode());
        break;
    case ITEM_USER:
    case ITEM_FORGOT_USER:
        PushEdit(4, m_user, false, kNameLength);
        break;
    case ITEM_PASSWORD:
        PushEdit(5, m_password, true, kNameLength);
        break;
    case ITEM_REMEMBER:
        SetRememberMe(!m_bAutoLogin);
        break;
    case ITEM_SUBMIT:
        OnSubmit();
        break;
    case ITEM_NEW_USER:
        PushEdit(10, m_user, false, kNameLength);
        break;
    case ITEM_EMAIL:
        PushEdit(11, m_email, false, kEmailLength);
        break;
    case ITEM_NEW_PASSWORD:
        PushEdit(12, m_password, true, kNameLength);
        break;
    case ITEM_VERIFY:
        PushEdit(13, m_verify, true, kNameLength);
        break;
    case ITEM_EMAIL_ME:
        // The box can be ticked only when an address has been entered; without one a click leaves
        // it off or turns it off.
        SetEmailFlag(m_email[0] && !m_emailFlag);
        break;
    case ITEM_TICK:
        OnTickConditions();
        break;
    case ITEM_ACCEPT:
        OnAccept();
        break;
    // Yes and no count just while a registration waits for its confirmation. The flag is cleared
    // first so that the same question cannot be answered twice.
    case COrvixMessageBox::kYesId:
        if (!m_registerConfirm)
            break;
        m_registerConfirm = false;
        Wait(SUB_REGISTER);
        // Logs in with the name and password still held from the registration form.
        SendLogin();
        break;
    case COrvixMessageBox::kNoId:
        if (!m_registerConfirm)
            break;
        m_registerConfirm = false;
        SetSubState(SUB_LOGIN);
        break;
    default:
        break;
    }
}

// Reports the first problem found and sends nothing until every check passes. Invalid characters
// come before empty passwords, and both before the comparison: "abc" and "abd" pass the first two
// and end at kPasswordsDiffer.
void OrvixStateLogin::OnSubmit()
{
    if (!m_user[0])
        ShowInputError(kUserEmpty);
    else if (!CheckInput(m_user) || !CheckInput(m_password) || !CheckInput(m_verify))
        ShowInputError(kInvalidCharacters);
    else if (!m_password[0] || !m_verify[0])
        ShowInputError(kRegisterPasswordEmpty);
    else if (std::strcmp(m_password, m_verify) != 0)
        ShowInputError(kPasswordsDiffer);
    else if (!m_email[0])
        ShowInputError(kEmailEmpty);
    else if (!CheckEmail(m_email))
        ShowInputError(kEmailInvalid);
    else
        SendCreate();
}

void OrvixStateLogin::OnTickConditions()
{
    m_conditionsTicked = !m_conditionsTicked;
    ShowTickBox(m_conditionsMenu.get(), ITEM_TICK, m_conditionsTicked);
    EnableAccept(m_conditionsTicked);
}

// The conditions page has two uses, told apart by m_conditionsChanged. Normally accepting opens
// the registration form. For changed conditions it stores their stamp and sends the next request,
// without going through the form.
void OrvixStateLogin::OnAccept()
{
    if (!m_conditionsTicked)
        return;
    if (!m_conditionsChanged) {
        SetSubState(SUB_REGISTER);
        return;
    }
    m_conditionsChanged = false;
    Wait(SUB_LOGIN);
    SaveConditionsStamp();
    m_gl_user->sendGetAttention();
}

// The page's menu gets the event first, and the common handling sees what it leaves. While a
// request is running the event is refused, so no second request can be started by touch.
bool OrvixStateLogin::HandleEvent(const _event& event)
{
    switch (m_subState) {
    case SUB_LOGIN:
    case SUB_REGISTER:
    case SUB_FORGOT:
        return GetPageMenu(m_subState)->HandleEvent(event) || OrvixState::HandleEvent(event);
    case SUB_CONDITIONS:
        return HandleConditionsEvent(event);
    case SUB_MESSAGE:
        return HandleMessageEvent(event);
    default:
        return false;
    }
}

// A plain message has no buttons and so no menu; any new touch closes it.
const OrvixMenu* OrvixStateLogin::GetShownPageMenu() const
{
    if (m_subState == SUB_MESSAGE)
        return m_registerConfirm ? m_confirmMenu.get() : nullptr;
    return GetPageMenu(m_subState);
}

// The menu goes before scrolling, so a touch on a button does not also move the text. A drag that
// scrolls ends here, while presses and releases still reach the common handling.
bool OrvixStateLogin::HandleConditionsEvent(const _event& event)
{
    if (m_conditionsMenu->HandleEvent(event))
        return true;
    switch (event.type) {
    case _event::TOUCH_BEGAN:
        m_scroll.Press(event.x, event.y);
        break;
    case _event::TOUCH_HELD:
        if (m_scroll.Held(event.x, event.y))
            return true;
        break;
    case _event::TOUCH_ENDED:
        m_scroll.Release();
        break;
    default:
        break;
    }
    return OrvixState::HandleEvent(event);
}

bool OrvixStateLogin::HandleMessageEvent(const _event& event)
{
    // A confirmation has to be answered with its buttons, so a touch elsewhere does not close it.
    if (m_registerConfirm)
        return m_confirmMenu->HandleEvent(event);
    if (m_passwordSentNotice) {
        m_passwordSentNotice = false;
        if (event.type != _event::TOUCH_BEGAN)
            return false;
        SpendTouch();
        // Makes SetSubState record SUB_FORGOT, not SUB_MESSAGE, as the previous sub-state. The
        // login page then clears its texts instead of keeping them as it does after an error.
        m_subState = SUB_FORGOT;
        SetSubState(SUB_LOGIN);
        return true;
    }
    if (event.type != _event::TOUCH_BEGAN)
        return false;
    SpendTouch();
    SetSubState(m_previousSubState);
    return true;
}

void OrvixStateLogin::SwitchState()
{
    SetRememberMe(m_bAutoLogin);
    // On the other pages the arrays may hold a half-typed registration or a name for a forgotten
    // password, which must not replace the saved profile.
    if (m_subState == SUB_LOGIN)
        SaveProfile();
    // A negative time means that no request is being watched.
    m_requestTime = -1;
}

bool OrvixStateLogin::UpdatePageMenus()
{
    // Menus of pages not opened yet are null. The first one that reports something ends the round,
    // and UpdateAnimation then skips the rest of its step.
    for (OrvixMenu* menu : { m_loginMenu.get(), m_registerMenu.get(), m_forgotMenu.get() })
        if (menu && menu->Update())
            return true;
    return false;
}

void OrvixStateLogin::UpdateAnimation()
{
    if (UpdatePageMenus())
        return;
    // The address may have been emptied on the edit screen after the box was ticked, so the rule
    // that the tick needs an address is applied again here.
    if (m_subState == SUB_REGISTER && m_emailFlag && !m_email[0])
        SetEmailFlag(false);
    if (m_registerConfirm)
        m_confirmMenu->Update();
    if (m_subState == SUB_CONDITIONS) {
        m_scroll.Step();
        m_conditionsMenu->Update();
    }
    CheckWatchdog();
    OrvixState::UpdateAnimation();
}

// Fires once the elapsed time exceeds the limit; a request exactly at the limit still waits.
void OrvixStateLogin::CheckWatchdog()
{
    if (m_requestTime < 0 || OVQGetMSCount() - m_requestTime <= kRequestTimeoutMs)
        return;
    Logs::errorf("overlay: the login's requests took more than %lld ms", static_cast<long long>(kRequestTimeoutMs));
    // Without a login object the clock is just stopped, which also keeps the error from being
    // logged on each step.
    if (!m_gl_login) {
        m_requestTime = -1;
        return;
    }
    OnRequestTimeout(0);
    CancelRequest();
}

} // namespace orvix
