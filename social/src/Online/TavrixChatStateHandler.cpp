/*
 * Writes each chat state to the debug trace, as its number and the sender's full JID.
 */
#include "Online/TavrixChatStateHandler.h"

#include "Online/PN_API.h"

#include <gloox/jid.h>

namespace orvix {

void TavrixChatStateHandler::handleChatState(const gloox::JID& from, gloox::ChatStateType state)
{
    PN_DEBUG_OUT("[TavrixChatStateHandler] handleChatState %d from %s\n", static_cast<int>(state), from.full().c_str());
}

} // namespace orvix
