#pragma once
// The page shown when the overlay considers its connection to the service
// lost (state 11, always busy): a message box over the screen that was on
// top, drawn beneath it. The first press unwinds the stack to the login
// screen and stops the keep-alives and the chat, so the player can log in
// again; every event is taken.

#include "NEW_STYLE_Game/OrvixState.h"

namespace orvix {

class OrvixStateDisconnect : public OrvixState
{
public:
    // Cancels the pending requests. The text is string 242 when the chat was
    // dropped for a login elsewhere (that flag is then cleared), else 174.
    OrvixStateDisconnect(OrvixStateHandler* handler, OrvixState* underlying);

    // The screen drawn beneath (not owned); the entry object sets the one on
    // top as it pushes this screen.
    void SetUnderlyingState(OrvixState* state) { m_underlying = state; }
    OrvixState* GetUnderlyingState() const { return m_underlying; }

    bool HandleEvent(const _event& event) override;
    void Paint() override;
    void SwitchState() override { }
    int State() const override { return STATE_DISCONNECT; }
    bool IsProcess() const override { return true; }

private:
    OrvixState* m_underlying;
};

} // namespace orvix
