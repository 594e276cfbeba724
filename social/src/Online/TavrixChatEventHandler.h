#pragma once
// Message events of a one-to-one session: traced only, nothing is answered.

#include <gloox/messageeventhandler.h>

namespace orvix {

class TavrixChatEventHandler : public gloox::MessageEventHandler
{
public:
    void handleMessageEvent(const gloox::JID& from, gloox::MessageEventType event) override;
};

} // namespace orvix
