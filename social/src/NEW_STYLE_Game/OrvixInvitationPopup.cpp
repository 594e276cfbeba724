/*
 * Keeps the entry object's pending pointer from dangling when the pop-up it names is destroyed.
 */
#include "NEW_STYLE_Game/OrvixInvitationPopup.h"

#include "NEW_STYLE_Game/COrvix.h"

namespace orvix {

OrvixInvitationPopup::~OrvixInvitationPopup()
{
    if (g_pOrvixInstance && g_pOrvixInstance->GetPendingInvitation() == this)
        g_pOrvixInstance->SetPendingInvitation(nullptr);
}

} // namespace orvix
