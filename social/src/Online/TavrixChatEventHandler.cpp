/*
 * Traces each message event with its numeric type and the sender's full JID, and changes no state.
 */
#include "Online/TavrixChatEventHandler.h"

#include "Online/PN_API.h"

#include <gloox/jid.h>

namespace orvix {

void TavrixChatEventHandler::handleMessageEvent(const gloox::JID& from, gloox::MessageEventType event)
{
    PN_DEBUG_OUT("[TavrixChatEventHandler] handleMessageEvent %d from %s\n", static_cast<int>(event),
                 from.full().c_str());
}

} // namespace orvix
