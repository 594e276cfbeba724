#pragma once
// Turns the items of a service-discovery answer (the rooms of the room
// service, for DiscoverRooms) into one room-found callback each, through the
// chat; information answers and errors are traced only.

#include <gloox/discohandler.h>

namespace orvix {

class TavrixChatClient;

class TavrixChatDiscoverHandler : public gloox::DiscoHandler
{
public:
    explicit TavrixChatDiscoverHandler(TavrixChatClient& client) : m_client(client) { }

    void handleDiscoInfo(const gloox::JID& from, const gloox::Disco::Info& info, int context) override;
    void handleDiscoItems(const gloox::JID& from, const gloox::Disco::Items& items, int context) override;
    void handleDiscoError(const gloox::JID& from, const gloox::Error* error, int context) override;

private:
    TavrixChatClient& m_client;
};

} // namespace orvix
