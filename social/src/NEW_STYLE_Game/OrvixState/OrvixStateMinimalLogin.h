#pragma once
// The login screen's place until the overlay has its login page: state 4 at
// the bottom of the stack, a black screen with only the back button, which
// ends the overlay.

#include "NEW_STYLE_Game/OrvixState.h"

namespace orvix {

class OrvixStateMinimalLogin : public OrvixState
{
public:
    explicit OrvixStateMinimalLogin(OrvixStateHandler* handler);

    void Paint() override;
    void SwitchState() override { }
    int State() const override { return STATE_LOGIN; }
    bool IsProcess() const override { return false; }
};

} // namespace orvix
