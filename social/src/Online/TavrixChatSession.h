#pragma once
// The one-to-one session with one peer: the library's session, which owns
// its filters and is given back through the client, and the handlers
// attached to it, which this record owns.

#include "Online/TavrixChatEventHandler.h"
#include "Online/TavrixChatMessageHandler.h"
#include "Online/TavrixChatStateHandler.h"

#include <gloox/messagesession.h>

#include <memory>

namespace orvix {

struct TavrixChatSession
{
    gloox::MessageSession* session = nullptr;
    std::unique_ptr<TavrixChatEventHandler> eventHandler;
    std::unique_ptr<TavrixChatStateHandler> stateHandler;
    std::unique_ptr<TavrixChatMessageHandler> messageHandler;
};

} // namespace orvix
