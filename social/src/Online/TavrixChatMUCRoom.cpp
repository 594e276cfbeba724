/*
 * Keeps the room and its client linked in both directions: the client lists the room from
 * construction until the room is destroyed or cut off. The library's base class holds a client
 * pointer of its own, so a local leave has to clear both.
 */
#include "Online/TavrixChatMUCRoom.h"

#include "Online/TavrixChatClient.h"

namespace orvix {

TavrixChatMUCRoom::TavrixChatMUCRoom(TavrixChatClient* client, const gloox::JID& occupant,
                                     gloox::MUCRoomHandler* roomHandler, gloox::MUCRoomConfigHandler* configHandler)
    : gloox::MUCRoom(client, occupant, roomHandler, configHandler), m_client(client)
{
    if (m_client)
        m_client->AttachRoom(this);
}

// With its client the library room leaves and unregisters itself.
TavrixChatMUCRoom::~TavrixChatMUCRoom()
{
    if (m_client)
        m_client->DetachRoom(this);
}

void TavrixChatMUCRoom::disconnectLeave(const std::string&)
{
    // Must come before m_client is cleared, while the client can still be reached.
    if (m_client)
        m_client->DetachRoom(this);
    m_client = nullptr;
    m_parent = nullptr;
    m_joined = false;
}

} // namespace orvix
