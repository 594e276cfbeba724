/*
 * Stands in for the invitation pop-up and writes a line to the shared log when it is made, given
 * an invitation, told of another screen below, or deleted. The log is held by reference and
 * written to even in the destructor, so it must outlive the pop-up.
 */
#include "support/OverlaySpyPopup.h"

#include "NEW_STYLE_Game/OrvixStateHandler.h"
#include "System/OrvixEvent.h"

namespace testsupport {

OverlaySpyPopup::OverlaySpyPopup(orvix::OrvixStateHandler* handler, orvix::OrvixState* below, OverlayLog& log)
    : OrvixInvitationPopup(handler), m_below(below), m_log(log)
{
    m_log.push_back("popup over " + OverlaySpyScreen::Describe(below));
}

OverlaySpyPopup::~OverlaySpyPopup()
{
    m_log.push_back("popup deleted");
}

bool OverlaySpyPopup::PushInvitation(const char* room, const char* invitor, const char* reason)
{
    // A null argument becomes empty text but keeps its space, so a null reason leaves the line
    // ending in a space.
    const std::string invitation =
        std::string(room ? room : "") + " " + (invitor ? invitor : "") + " " + (reason ? reason : "");
    m_invitations.push_back(invitation);
    m_log.push_back("popup invitation " + invitation);
    return true;
}

void OverlaySpyPopup::SetLastState(orvix::OrvixState* state)
{
    m_below = state;
    m_log.push_back("popup over " + OverlaySpyScreen::Describe(state));
}

bool OverlaySpyPopup::HandleEvent(const orvix::_event& event)
{
    // Only a press pops the stack; other events do nothing, yet the result is true for them too.
    if (event.type == orvix::_event::TOUCH_BEGAN)
        m_handler->PopOrvixState(true);
    return true;
}

void OverlaySpyPopup::Paint()
{
    if (m_below)
        m_below->Paint();
}

} // namespace testsupport
