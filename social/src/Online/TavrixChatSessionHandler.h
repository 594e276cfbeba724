#pragma once
// Receives the one-to-one sessions the library opens for incoming chat
// messages and keeps one record per peer (its bare JID, so every resource
// of a peer shares it): the first session of a peer is announced to the
// chat's observer, a later one quietly replaces the earlier.

#include "Online/TavrixChatSession.h"

#include <gloox/messagesessionhandler.h>

#include <map>
#include <string>

namespace orvix {

class TavrixChatClient;

class TavrixChatSessionHandler : public gloox::MessageSessionHandler
{
public:
    explicit TavrixChatSessionHandler(TavrixChatClient& client);
    // Gives every session back to the library.
    ~TavrixChatSessionHandler() override;
    TavrixChatSessionHandler(const TavrixChatSessionHandler&) = delete;
    TavrixChatSessionHandler& operator=(const TavrixChatSessionHandler&) = delete;

    void handleMessageSession(gloox::MessageSession* session) override;

private:
    TavrixChatSession Attach(gloox::MessageSession* session);

    TavrixChatClient& m_client;
    std::map<std::string, TavrixChatSession> m_sessions;
};

} // namespace orvix
