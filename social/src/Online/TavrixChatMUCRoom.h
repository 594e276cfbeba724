#pragma once
// The library's room with the local leave the chat needs: a room can be left
// without its client, marked not joined and cut from the client without a
// stanza sent, so it outlives the client it was made with. The client cuts
// every room it still holds this way when it is deleted.

#include <gloox/mucroom.h>

#include <string>

namespace orvix {

class TavrixChatClient;

class TavrixChatMUCRoom : public gloox::MUCRoom
{
public:
    // Without a client the room can neither join nor send.
    TavrixChatMUCRoom(TavrixChatClient* client, const gloox::JID& occupant, gloox::MUCRoomHandler* roomHandler,
                      gloox::MUCRoomConfigHandler* configHandler);
    ~TavrixChatMUCRoom() override;
    TavrixChatMUCRoom(const TavrixChatMUCRoom&) = delete;
    TavrixChatMUCRoom& operator=(const TavrixChatMUCRoom&) = delete;

    // Not joined, and without a client from now on; sends nothing. The text
    // is the status a real leave would carry.
    void disconnectLeave(const std::string& status = gloox::EmptyString);

    // Null once the room is cut from its client.
    TavrixChatClient* client() const { return m_client; }
    bool joined() const { return m_joined; }

private:
    TavrixChatClient* m_client;
};

} // namespace orvix
