#pragma once
// Hands the text of each one-to-one message to the chat, with the sender's
// bare JID; subject and message type are not passed on.

#include <gloox/messagehandler.h>

namespace orvix {

class TavrixChatClient;

class TavrixChatMessageHandler : public gloox::MessageHandler
{
public:
    explicit TavrixChatMessageHandler(TavrixChatClient& client) : m_client(client) { }

    // Messages without a body (chat states, events) reach nobody.
    void handleMessage(const gloox::Message& message, gloox::MessageSession* session) override;

private:
    TavrixChatClient& m_client;
};

} // namespace orvix
