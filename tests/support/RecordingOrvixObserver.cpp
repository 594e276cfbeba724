/*
 * Turns each observer callback into one line of text appended to events, so the order of the lines
 * is the order of the callbacks. Most callbacks pass their name and their arguments, made into
 * strings by text and number, to record, which joins them. The request callbacks and the network
 * error use short words in place of the method name.
 */
#include "support/RecordingOrvixObserver.h"

namespace testsupport {

namespace {

std::string text(const char* value)
{
    // Building a std::string from a null pointer is undefined, so null becomes a visible marker,
    // distinct from an empty string.
    return value ? value : "(null)";
}

std::string number(int value)
{
    return std::to_string(value);
}

} // namespace

// Puts one space before each argument, so failure with 7 and 404 gives "failure 7 404" and an
// empty list gives the bare name. Arguments are not quoted: an empty one shows only as its space,
// and one containing spaces looks like several.
void RecordingOrvixObserver::record(const char* name, std::initializer_list<std::string> arguments)
{
    std::string line = name;
    for (const std::string& argument : arguments)
        line += " " + argument;
    events.push_back(line);
}

void RecordingOrvixObserver::OnMenuItemClicked(int item)
{
    record("OnMenuItemClicked", { number(item) });
}
void RecordingOrvixObserver::OnNetworkError()
{
    events.push_back("network");
}
void RecordingOrvixObserver::OnRequestTimeout(int functionId)
{
    record("timeout", { number(functionId) });
}
void RecordingOrvixObserver::OnRequestSuccess(int functionId, const char* payload, int length)
{
    // The payload is taken by its length, not up to a terminator, so embedded zero bytes are kept
    // and the line may contain them.
    record("success", { number(functionId), std::string(payload, static_cast<size_t>(length)) });
}
void RecordingOrvixObserver::OnRequestFailure(int functionId, int code)
{
    record("failure", { number(functionId), number(code) });
}
void RecordingOrvixObserver::OnChatConnected()
{
    record("OnChatConnected", {});
}
void RecordingOrvixObserver::OnChatDisconnect(int reason)
{
    record("OnChatDisconnect", { number(reason) });
}
void RecordingOrvixObserver::OnChatRoster(const char* a, const char* b, const char* c, int d)
{
    record("OnChatRoster", { text(a), text(b), text(c), number(d) });
}
void RecordingOrvixObserver::OnChatRosterPresence(const char* a, const char* b, const char* c, int d)
{
    record("OnChatRosterPresence", { text(a), text(b), text(c), number(d) });
}
void RecordingOrvixObserver::OnChatSession(const char* a)
{
    record("OnChatSession", { text(a) });
}
void RecordingOrvixObserver::OnChatMessage(const char* a, const char* b)
{
    record("OnChatMessage", { text(a), text(b) });
}
void RecordingOrvixObserver::OnChatAddBuddy(const char* a)
{
    record("OnChatAddBuddy", { text(a) });
}
void RecordingOrvixObserver::OnChatRemoveBuddy(const char* a)
{
    record("OnChatRemoveBuddy", { text(a) });
}
void RecordingOrvixObserver::OnChatBuddyRequest(const char* a, const char* b)
{
    record("OnChatBuddyRequest", { text(a), text(b) });
}
void RecordingOrvixObserver::OnChatRoomInvitation(const char* a, const char* b, const char* c, const char* d)
{
    record("OnChatRoomInvitation", { text(a), text(b), text(c), text(d) });
}
void RecordingOrvixObserver::OnChatRoomMessage(const char* a, const char* b, const char* c)
{
    record("OnChatRoomMessage", { text(a), text(b), text(c) });
}
void RecordingOrvixObserver::OnChatRoomFound(const char* a, const char* b)
{
    record("OnChatRoomFound", { text(a), text(b) });
}
void RecordingOrvixObserver::OnChatRoomPresence(const char* a, const char* b, int c)
{
    record("OnChatRoomPresence", { text(a), text(b), number(c) });
}
void RecordingOrvixObserver::OnChatRoomInvitationDecline(const char* a, const char* b, const char* c)
{
    record("OnChatRoomInvitationDecline", { text(a), text(b), text(c) });
}
void RecordingOrvixObserver::OnChatRoomConfigResult(const char* a, bool b)
{
    // The flag is written as a word, unlike the integers, which go through number.
    record("OnChatRoomConfigResult", { text(a), b ? "true" : "false" });
}

} // namespace testsupport
