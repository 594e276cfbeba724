/*
 * Turns the calls an overlay screen receives into lines of a log shared between spies, each line
 * starting with the spy's name. Most slots record first and then call the base class, so whatever
 * the base call logs in turn comes after the line that caused it. Paint and UpdateAnimation only
 * raise counters before their base call. The log is held by reference and must outlive the spies,
 * since deletion is recorded too.
 */
#include "support/OverlaySpyScreen.h"

#include "System/OrvixEvent.h"

namespace testsupport {

namespace {

// Building a std::string from a null pointer is undefined, so null gets a visible text of its own,
// distinct from an empty string.
std::string Text(const char* text)
{
    return text ? text : "(null)";
}

} // namespace

OverlaySpyScreen::OverlaySpyScreen(orvix::OrvixStateHandler* handler, std::string name, int state, OverlayLog& log,
                                   bool cancelRequests)
    : OrvixState(handler, cancelRequests), m_name(std::move(name)), m_state(state), m_log(log)
{
}

OverlaySpyScreen::~OverlaySpyScreen()
{
    // The name and the log reference are still usable here, because members are destroyed only
    // after the destructor's body has run.
    Record("deleted");
}

std::string OverlaySpyScreen::Describe(const orvix::OrvixState* state)
{
    if (!state)
        return "null";
    // Only this class has a name to give. Another kind of screen, OverlaySpyPopup included, is
    // described by its state id, such as "state 4".
    if (const auto* spy = dynamic_cast<const OverlaySpyScreen*>(state))
        return spy->name();
    return "state " + std::to_string(state->State());
}

void OverlaySpyScreen::Record(const std::string& line)
{
    m_log.push_back(m_name + " " + line);
}

void OverlaySpyScreen::OnMenuItemClicked(int id)
{
    Record("click " + std::to_string(id));
    OrvixState::OnMenuItemClicked(id);
}

void OverlaySpyScreen::OnNetworkError()
{
    Record("network error");
    OrvixState::OnNetworkError();
}

void OverlaySpyScreen::OnRequestTimeout(int id)
{
    Record("timeout " + std::to_string(id));
    OrvixState::OnRequestTimeout(id);
}

void OverlaySpyScreen::OnRequestSuccess(int id, const char* data, int length)
{
    // The data is taken by its length, so it needs no terminating zero and may contain zeros. With
    // null data the length is ignored and the line ends in a space.
    Record("success " + std::to_string(id) + " " + std::string(data ? data : "", data ? size_t(length) : 0));
    OrvixState::OnRequestSuccess(id, data, length);
}

void OverlaySpyScreen::OnRequestFailure(int id, int code)
{
    Record("failure " + std::to_string(id) + " " + std::to_string(code));
    OrvixState::OnRequestFailure(id, code);
}

void OverlaySpyScreen::OnChatConnected()
{
    // Unlike the other chat slots, this one stops at the record and does not call the base class.
    Record("chat connected");
}

void OverlaySpyScreen::OnChatDisconnect(int reason)
{
    Record("chat disconnect " + std::to_string(reason));
    OrvixState::OnChatDisconnect(reason);
}

void OverlaySpyScreen::OnChatRoomInvitation(const char* room, const char* invitor, const char* reason,
                                            const char* password)
{
    // The password is left out of the line but still handed to the base class.
    Record("invitation " + Text(room) + " " + Text(invitor) + " " + Text(reason));
    OrvixState::OnChatRoomInvitation(room, invitor, reason, password);
}

void OverlaySpyScreen::OnChatRoomMessage(const char* room, const char* nick, const char* body)
{
    Record("room message " + Text(room) + " " + Text(nick) + " " + Text(body));
    OrvixState::OnChatRoomMessage(room, nick, body);
}

void OverlaySpyScreen::OnChatRoomPresence(const char* room, const char* nick, int kind)
{
    Record("room presence " + Text(room) + " " + Text(nick) + " " + std::to_string(kind));
    OrvixState::OnChatRoomPresence(room, nick, kind);
}

bool OverlaySpyScreen::HandleEvent(const orvix::_event& event)
{
    // An event of type "none" leaves no line but still reaches the base class, whose answer is
    // returned.
    if (event.type != orvix::_event::TOUCH_NONE)
        Record("event " + std::to_string(event.type) + " " + std::to_string(event.x) + " " + std::to_string(event.y));
    return OrvixState::HandleEvent(event);
}

void OverlaySpyScreen::SwitchState()
{
    // Recorded only; the base class is not called.
    Record("switch");
}

void OverlaySpyScreen::Paint()
{
    ++paints;
    OrvixState::Paint();
}

void OverlaySpyScreen::UpdateAnimation()
{
    ++frames;
    OrvixState::UpdateAnimation();
}

void OverlaySpyScreen::CancelRequest()
{
    Record("cancel");
    OrvixState::CancelRequest();
}

} // namespace testsupport
