#pragma once
// An overlay observer that records every callback as one line. The client
// core's callbacks read as the game copy's recording observer writes them
// ("network", "timeout <id>", "success <id> <payload>", "failure <id>
// <code>"); every other callback is its name followed by its arguments, each
// after one blank, a null text as "(null)".

#include "Online/TavrixObserver.h"

#include <string>
#include <vector>

namespace testsupport {

class RecordingOrvixObserver : public orvix::TavrixObserver
{
public:
    void OnMenuItemClicked(int item) override;
    void OnNetworkError() override;
    void OnRequestTimeout(int functionId) override;
    void OnRequestSuccess(int functionId, const char* payload, int length) override;
    void OnRequestFailure(int functionId, int code) override;
    void OnChatConnected() override;
    void OnChatDisconnect(int reason) override;
    void OnChatRoster(const char* a, const char* b, const char* c, int d) override;
    void OnChatRosterPresence(const char* a, const char* b, const char* c, int d) override;
    void OnChatSession(const char* a) override;
    void OnChatMessage(const char* a, const char* b) override;
    void OnChatAddBuddy(const char* a) override;
    void OnChatRemoveBuddy(const char* a) override;
    void OnChatBuddyRequest(const char* a, const char* b) override;
    void OnChatRoomInvitation(const char* a, const char* b, const char* c, const char* d) override;
    void OnChatRoomMessage(const char* a, const char* b, const char* c) override;
    void OnChatRoomFound(const char* a, const char* b) override;
    void OnChatRoomPresence(const char* a, const char* b, int c) override;
    void OnChatRoomInvitationDecline(const char* a, const char* b, const char* c) override;
    void OnChatRoomConfigResult(const char* a, bool b) override;

    std::vector<std::string> events;

private:
    void record(const char* name, std::initializer_list<std::string> arguments);
};

} // namespace testsupport
