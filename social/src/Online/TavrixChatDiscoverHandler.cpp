/*
 * Receives the answers to service-discovery queries and passes each listed item to the chat as a
 * JID and a name. The chat is reached through the client, which outlives it during a poll.
 */
#include "Online/TavrixChatDiscoverHandler.h"

#include "Online/PN_API.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixChatClient.h"

#include <gloox/disco.h>

namespace orvix {

void TavrixChatDiscoverHandler::handleDiscoInfo(const gloox::JID&, const gloox::Disco::Info&, int)
{
    PN_DEBUG_OUT("[TavrixChatDiscoverHandler] handleDiscoInfoResult\n");
}

// Items without a name report an empty one.
void TavrixChatDiscoverHandler::handleDiscoItems(const gloox::JID&, const gloox::Disco::Items& items, int)
{
    PN_DEBUG_OUT("[TavrixChatDiscoverHandler] handleDiscoItemsResult\n");
    for (const gloox::Disco::Item* item : items.items()) {
        // Asked again for each item, because the callback may destroy the chat; the remaining
        // items are then dropped.
        TavrixChat* chat = m_client.Owner();
        if (!chat)
            return;
        chat->OnChatMUCDiscover(item->jid().full().c_str(), item->name().c_str());
    }
}

void TavrixChatDiscoverHandler::handleDiscoError(const gloox::JID&, const gloox::Error*, int)
{
    PN_DEBUG_OUT("[TavrixChatDiscoverHandler] handleDiscoError\n");
}

} // namespace orvix
