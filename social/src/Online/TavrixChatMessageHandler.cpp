/*
 * Filters one-to-one messages down to those with text and forwards them through the client to the
 * chat, if it still exists.
 */
#include "Online/TavrixChatMessageHandler.h"

#include "Online/PN_API.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixChatClient.h"

#include <gloox/message.h>

namespace orvix {

void TavrixChatMessageHandler::handleMessage(const gloox::Message& message, gloox::MessageSession*)
{
    const std::string& body = message.body();
    if (body.empty())
        return;
    PN_DEBUG_OUT("[TavrixChatMessageHandler] handleMessage type=%d subject=%s message=%s\n",
                 static_cast<int>(message.subtype()), message.subject().c_str(), body.c_str());
    const gloox::JID& from = message.from();
    // Built without the resource: "ann@host/phone" is passed on as "ann@host", so the chat sees
    // one sender whichever device wrote.
    const std::string sender = from.username() + "@" + from.server();
    if (TavrixChat* chat = m_client.Owner())
        chat->OnChatMessageArrived(sender.c_str(), body.c_str());
}

} // namespace orvix
