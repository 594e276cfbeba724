/*
 * Clears the display before the base state paints over it, with the go button disabled from
 * construction on.
 */
#include "NEW_STYLE_Game/OrvixState/OrvixStateMinimalLogin.h"

#include "NEW_STYLE_Game/OrvixStateHandler.h"

namespace orvix {

OrvixStateMinimalLogin::OrvixStateMinimalLogin(OrvixStateHandler* handler) : OrvixState(handler, false)
{
    EnableGo(false);
}

void OrvixStateMinimalLogin::Paint()
{
    m_handler->ClearScreen();
    OrvixState::Paint();
}

} // namespace orvix
