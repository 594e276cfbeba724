#pragma once
// Chat states of a one-to-one session (composing, paused...): traced only.

#include <gloox/chatstatehandler.h>

namespace orvix {

class TavrixChatStateHandler : public gloox::ChatStateHandler
{
public:
    void handleChatState(const gloox::JID& from, gloox::ChatStateType state) override;
};

} // namespace orvix
