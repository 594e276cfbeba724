#pragma once
// What the overlay's screens implement: the callbacks of the overlay's
// service components (slots 1 to 4, as the game copy's observer), of its
// chat layer and of its own menus. Every body is empty, so a screen
// overrides only what it handles. The texts passed live only during the call.

namespace orvix {

class TavrixObserver
{
public:
    virtual void OnMenuItemClicked(int) { }
    // The exchange failed, or the answer is not of the service's grammar.
    virtual void OnNetworkError() { }
    // A request found no answer in time.
    virtual void OnRequestTimeout(int) { }
    // An "s" answer; the payload is the answer after the "s" token.
    virtual void OnRequestSuccess(int, const char*, int) { }
    // An "e" answer (the service's code) or a client-side failure (TavrixErrorCode).
    virtual void OnRequestFailure(int, int) { }
    virtual void OnChatConnected() { }
    virtual void OnChatDisconnect(int) { }
    virtual void OnChatRoster(const char*, const char*, const char*, int) { }
    virtual void OnChatRosterPresence(const char*, const char*, const char*, int) { }
    virtual void OnChatSession(const char*) { }
    virtual void OnChatMessage(const char*, const char*) { }
    virtual void OnChatAddBuddy(const char*) { }
    virtual void OnChatRemoveBuddy(const char*) { }
    virtual void OnChatBuddyRequest(const char*, const char*) { }
    virtual void OnChatRoomInvitation(const char*, const char*, const char*, const char*) { }
    virtual void OnChatRoomMessage(const char*, const char*, const char*) { }
    virtual void OnChatRoomFound(const char*, const char*) { }
    virtual void OnChatRoomPresence(const char*, const char*, int) { }
    virtual void OnChatRoomInvitationDecline(const char*, const char*, const char*) { }
    virtual void OnChatRoomConfigResult(const char*, bool) { }
    virtual ~TavrixObserver() = default;
};

} // namespace orvix
