/*
 * Shows a notice over the screen beneath when the connection is lost, with another text when the
 * account has logged in elsewhere. The first touch anywhere takes the player back: the screens are
 * popped down to the login screen, the login is marked as ended and the chat is logged out. Other
 * events are swallowed, so nothing reaches the screen below.
 */
#include "NEW_STYLE_Game/OrvixState/OrvixStateDisconnect.h"

#include "NEW_STYLE_Game/COrvixMessageBox.h"
#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixLogin.h"
#include "System/OrvixEvent.h"
#include "System/StringManager.h"

namespace orvix {

namespace {

constexpr int kTitleString = 22;
constexpr int kLostString = 174;
constexpr int kLoggedInElsewhereString = 242;

} // namespace

OrvixStateDisconnect::OrvixStateDisconnect(OrvixStateHandler* handler, OrvixState* underlying)
    : OrvixState(handler, true), m_underlying(underlying)
{
    if (!m_messageBox)
        m_messageBox = new COrvixMessageBox(nullptr, nullptr);
    int text = kLostString;
    if (m_bLoginFromOtherPlace) {
        // The flag is shared beyond this screen and is cleared once read, so that a later plain
        // disconnection shows the ordinary text.
        m_bLoginFromOtherPlace = false;
        text = kLoggedInElsewhereString;
    }
    m_messageBox->SetText(GetString(text, -1));
    m_messageBox->SetTitle(GetString(kTitleString, -1));
}

bool OrvixStateDisconnect::HandleEvent(const _event& event)
{
    if (event.type != _event::TOUCH_BEGAN)
        return true;
    SpendTouch();
    // The login screen is the bottom of the stack; an empty stack ends the
    // walk too.
    for (OrvixState* top = m_handler->GetCurState(); top && top->State() != STATE_LOGIN; top = m_handler->GetCurState())
        m_handler->PopOrvixState(false);
    if (m_gl_login)
        m_gl_login->m_loggedIn = false;
    if (m_gl_chat)
        m_gl_chat->Logout();
    return true;
}

void OrvixStateDisconnect::Paint()
{
    if (m_underlying)
        m_underlying->Paint();
    m_messageBox->Repaint(m_handler);
}

} // namespace orvix
