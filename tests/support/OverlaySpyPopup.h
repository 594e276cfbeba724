#pragma once
// A chat-invitation pop-up for tests: it logs the invitations queued on it
// ("popup invitation <room> <invitor> <reason>") and the screen it is told
// it lies over ("popup over <screen>"), keeps them, paints that screen, and
// closes itself (pop with switching) on any press. Made by the factory in
// place of the real pop-up (OverlayHarness::UseSpyPopup).

#include "NEW_STYLE_Game/OrvixInvitationPopup.h"
#include "support/OverlaySpyScreen.h"

#include <string>
#include <vector>

namespace testsupport {

class OverlaySpyPopup : public orvix::OrvixInvitationPopup
{
public:
    OverlaySpyPopup(orvix::OrvixStateHandler* handler, orvix::OrvixState* below, OverlayLog& log);
    ~OverlaySpyPopup() override;

    bool PushInvitation(const char* room, const char* invitor, const char* reason) override;
    void SetLastState(orvix::OrvixState* state) override;
    bool HandleEvent(const orvix::_event& event) override;
    void Paint() override;
    void SwitchState() override { }

    orvix::OrvixState* below() const { return m_below; }
    const std::vector<std::string>& invitations() const { return m_invitations; }

private:
    orvix::OrvixState* m_below;
    OverlayLog& m_log;
    std::vector<std::string> m_invitations;
};

} // namespace testsupport
