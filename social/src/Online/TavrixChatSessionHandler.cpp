/*
 * Turns sessions opened by the library into records that hold the session and the handlers
 * attached to it. A first session is stored and then announced, while a later one for the same
 * peer only swaps the record. Sessions go back through the client while the handlers they call are
 * still alive.
 */
#include "Online/TavrixChatSessionHandler.h"

#include "Online/PN_API.h"
#include "Online/TavrixChat.h"
#include "Online/TavrixChatClient.h"

#include <gloox/chatstatefilter.h>
#include <gloox/messageeventfilter.h>

namespace orvix {

TavrixChatSessionHandler::TavrixChatSessionHandler(TavrixChatClient& client) : m_client(client) { }

TavrixChatSessionHandler::~TavrixChatSessionHandler()
{
    // This has to happen in the body, because m_sessions and the handlers it owns are destroyed
    // only after it.
    for (auto& peer : m_sessions)
        m_client.disposeMessageSession(peer.second.session);
}

void TavrixChatSessionHandler::handleMessageSession(gloox::MessageSession* session)
{
    const gloox::JID& target = session->target();
    // The resource is left out, so a@b/x and a@b/y both give the key a@b.
    const std::string peer = target.username() + "@" + target.server();
    PN_DEBUG_OUT("[TavrixChatSessionHandler] handleMessageSession %s\n", peer.c_str());
    const auto known = m_sessions.find(peer);
    if (known != m_sessions.end()) {
        // The overlay already knows the peer: the old session (and with it
        // the filters that call the old handlers) goes before its handlers.
        m_client.disposeMessageSession(known->second.session);
        known->second = Attach(session);
        return;
    }
    m_sessions.emplace(peer, Attach(session));
    if (TavrixChat* chat = m_client.Owner())
        chat->OnChatSessionCreated(peer.c_str());
}

// The filters belong to the session, which deletes them.
TavrixChatSession TavrixChatSessionHandler::Attach(gloox::MessageSession* session)
{
    // The handlers live on the heap, so the raw pointers registered below stay valid when the
    // record is moved into the map.
    TavrixChatSession record;
    record.session = session;
    record.messageHandler = std::make_unique<TavrixChatMessageHandler>(m_client);
    session->registerMessageHandler(record.messageHandler.get());
    record.eventHandler = std::make_unique<TavrixChatEventHandler>();
    (new gloox::MessageEventFilter(session))->registerMessageEventHandler(record.eventHandler.get());
    record.stateHandler = std::make_unique<TavrixChatStateHandler>();
    (new gloox::ChatStateFilter(session))->registerChatStateHandler(record.stateHandler.get());
    return record;
}

} // namespace orvix
