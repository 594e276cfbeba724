#pragma once
// The chat-invitation pop-up as the screen base and the entry object use it
// (state 10): the base makes one through the screen factory on the first
// room invitation and queues every invitation on it; the entry object keeps
// it as its pending pop-up, tells it the screen it is drawn over after each
// deferred pop, and pushes it when the top screen is idle. The pop-up
// observes the service, but cancels no request, from its construction on.

#include "NEW_STYLE_Game/OrvixState.h"

namespace orvix {

class OrvixInvitationPopup : public OrvixState
{
public:
    explicit OrvixInvitationPopup(OrvixStateHandler* handler) : OrvixState(handler, false) { }
    // The entry object forgets it when it was its pending pop-up.
    ~OrvixInvitationPopup() override;

    // Queues an invitation (the texts are copied); false when it is dropped.
    virtual bool PushInvitation(const char* room, const char* invitor, const char* reason) = 0;
    // The screen drawn beneath the pop-up.
    virtual void SetLastState(OrvixState* state) = 0;

    int State() const override { return STATE_CHAT_INVITATION; }
    bool IsProcess() const override { return false; }
};

} // namespace orvix
